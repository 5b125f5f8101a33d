// The daily puzzle's completion card and calendar and the statistics panel as a player sees them,
// at a phone's (540 x 960) and a tall phone's (1080 x 2400) size: pictures for docs/screenshots
// ($LANTERN_SCREENSHOT_DIR when set, else the build folder), and the layout check on each panel
// (texts in their boxes, readable and in contrast, controls reachable). The achievement notice
// waits while a guide is open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "daily/daily_calendar.h"
#include "daily/daily_card.h"
#include "daily/daily_puzzle.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/ui/layout_check.h"
#include "play/controller_test_support.h"
#include "shell/tanchuang.h"
#include "state/level_mode.h"
#include "state/play_record.h"
#include "state/share_class.h"
#include "state/wall_clock.h"
#include "stats/achievement_notice.h"
#include "stats/achievements.h"
#include "stats/player_stats.h"
#include "stats/stats_panel.h"

namespace lantern::testing {
namespace {

std::filesystem::path shotDir() {
  if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) return dir;
  const char* build = std::getenv("LANTERN_BUILD_DIR");
  return std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) / "screenshots";
}

// Every level the same seven letters: whatever the date picks, the puzzle is this one.
const char* const kSeven = "LANTERS-ANTLERS;RENTALS;ANTLER;RENTAL;LEARNT;ALTERS;SALTER;SLANT;STERN;SNARE;EARNS";
const char* const kPage =
    "Gen 1#Verse 1#0:40#In th_ b_ginning#In the beginning God created the heaven and the earth.\n";

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{540, 960}, {1080, 2400}};

class Screens : public ControllerTest {
 public:
  void SetUp() override {
    ControllerTest::SetUp();
    WallClock::pin(std::chrono::system_clock::from_time_t(1804075200));  // 2027-03-03
    content(std::vector<std::string>(40, kSeven));
    bible(kPage);
    prefs().setInt("TotalCoin", 500);
    prefs().setInt("PlayGuide", 1);
    prefs().setInt("HintGuide1_0", 1);
    prefs().setInt("MulHintLevel1_0", -1);
    prefs().setInt("KeyGuide1_0", -1);
    prefs().setInt(ShareClass::FINISHNUM(), 12);
    DailyPuzzle::openCard = [] { dailyCard::Open(); };
  }
  void TearDown() override {
    scene_.reset();
    renderer_.reset();
    PlayerStats::stop();
    ControllerTest::TearDown();
    WallClock::reset();
  }
  void screen(Size size) {
    auto offscreen = std::make_unique<OffscreenRenderer>(size.width, size.height);
    ASSERT_TRUE(offscreen->ok());
    renderer_ = std::move(offscreen);
    renderer_->fitToOutput();
    platform().renderer = renderer_.get();
    scene_ = std::make_unique<SceneRenderer>(engine_, *renderer_);
    scene_->setDrawEveryFrame(false);
    input_.setCanvasMapping(renderer_->mapping());
  }
  // The picture, then the layout check's faults of `panel`.
  std::vector<LayoutFault> shootAndCheck(const View& panel, const std::string& name) {
    scene_->fitCanvas();
    DrawList list;
    recordScene(engine_.root(), list);
    renderer_->beginFrame(scene_->clearColor());
    renderer_->submit(list);
    renderer_->endFrame();
    const Vec2 out = renderer_->outputSize();
    std::filesystem::create_directories(shotDir());
    EXPECT_TRUE(renderer_->saveScreenshot(shotDir() / fmt::format("{}_{}x{}.png", name, out.x, out.y)));
    const PixelBuffer backdrop = drawWithoutTexts(*renderer_, list, scene_->clearColor());
    LayoutCheckOptions o;
    o.mapping = renderer_->mapping();
    o.backdrop = &backdrop;
    o.letterPictures = {"Sprite/key/Key_"};
    return checkLayout(panel, engine_.root(), list, o);
  }
  // Today's puzzle on the level screen, every word found: the card is open.
  View* solvedDaily() {
    EXPECT_TRUE(DailyPuzzle::enterMode());
    open();
    run(2.5);
    const std::vector<std::string> words = controller().wordStr;
    for (const std::string& w : words) {
      release(w);
      run(0.6);
    }
    run(6.0);
    tanchuang* top = tanchuang::nowPopup();
    return top ? &top->view() : nullptr;
  }
  View* topPanel() {
    tanchuang* top = tanchuang::nowPopup();
    return top ? &top->view() : nullptr;
  }
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<SceneRenderer> scene_;
};

class OneCase : public Screens {
 public:
  void TestBody() override {}
};

TEST(DailyAndStatsScreens, TheCardTheCalendarAndTheStatisticsFitAtBothSizes) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
    {
      OneCase t;
      t.SetUp();
      t.screen(size);
      // February 28 and March 2 solved (March 1 missed), so the streak and the calendar have
      // something to show.
      DailyPuzzle::recordSolved(DailyPuzzle::today() - 3, 0);
      DailyPuzzle::recordSolved(DailyPuzzle::today() - 1, 0);
      View* card = t.solvedDaily();
      ASSERT_NE(card, nullptr);
      ASSERT_NE(card->getComponent<dailyCard>(), nullptr);
      EXPECT_EQ(card->getComponent<dailyCard>()->paid(), 25) << "the solve's coins counted in";
      EXPECT_EQ(t.prefs().getInt("TotalCoin"), 525);
      EXPECT_TRUE(DailyPuzzle::solvedOn(DailyPuzzle::today()));
      EXPECT_EQ(DailyPuzzle::streakOn(DailyPuzzle::today()), 2) << "the day missed broke the streak";
      EXPECT_EQ(DailyPuzzle::best(), 2);
      const auto faults = t.shootAndCheck(*card, "daily_card");
      EXPECT_TRUE(faults.empty()) << describe(faults);
      card->getComponent<dailyCard>()->calendar();
      t.run(1.0);
      View* calendar = t.topPanel();
      ASSERT_NE(calendar, nullptr);
      auto* c = calendar->getComponent<dailyCalendar>();
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->month(), 3);
      // Today and the day before carry a lantern; the rest of the month none.
      for (int d = 1; d <= 31; ++d) {
        View* cell = c->grid->find(fmt::format("d{}/lantern", c->cellOf(d)));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->activeSelf(), d == 2 || d == 3) << "March " << d;
      }
      EXPECT_TRUE(c->canPrev()) << "the first day played was in February";
      EXPECT_FALSE(c->canNext());
      const auto calendarFaults = t.shootAndCheck(*calendar, "daily_calendar");
      EXPECT_TRUE(calendarFaults.empty()) << describe(calendarFaults);
      c->prev();
      t.run(0.2);
      EXPECT_EQ(c->month(), 2);
      EXPECT_FALSE(c->canPrev()) << "no month before the first day played";
      View* feb28 = c->grid->find(fmt::format("d{}/lantern", c->cellOf(28)));
      ASSERT_NE(feb28, nullptr);
      EXPECT_TRUE(feb28->activeSelf());
      t.TearDown();
    }
    {
      OneCase t;
      t.SetUp();
      t.screen(size);
      t.open();
      t.run(2.5);
      PlayerStats::start();
      t.release("SLANT");
      t.run(1.0);
      ASSERT_NE(statsPanl::Open(), nullptr);
      t.run(1.0);
      View* panel = t.topPanel();
      ASSERT_NE(panel, nullptr);
      panel->getComponent<statsPanl>()->showDetail("first_word");
      const auto faults = t.shootAndCheck(*panel, "stats_panel");
      EXPECT_TRUE(faults.empty()) << describe(faults);
      t.TearDown();
    }
  }
}

TEST_F(Screens, TheAchievementNoticeWaitsWhileAGuideIsOpenThenShowsOnce) {
  // Below ten levels: the first word's is the only achievement to earn.
  prefs().setInt(ShareClass::FINISHNUM(), 3);
  screen(kSizes[0]);
  View& host = engine_.root().createChild("AchievementNotices");
  host.setPersistent(true);
  auto& notice = host.addComponent<achievementNotice>();
  open();
  run(2.5);
  // A guide's panel is up (the swipe guide's name): an achievement earned now waits.
  ASSERT_NE(tanchuang::CreatPrefabsForName("huaciYd", 0, false), nullptr);
  run(0.5);
  PlayerStats::start();
  PlayRecord::wordFound.fire();
  run(1.0);
  EXPECT_EQ(notice.showing(), nullptr);
  EXPECT_EQ(Achievements::pendingNotices().size(), 1u);
  tanchuang::BackKey([] {});
  if (tanchuang* top = tanchuang::nowPopup()) top->tyback();
  run(1.0);
  ASSERT_EQ(tanchuang::getfotName("huaciYd"), nullptr) << "the guide closed";
  run(0.1);
  ASSERT_NE(notice.showing(), nullptr);
  EXPECT_TRUE(Achievements::pendingNotices().empty());
  run(achievementNotice::kShowSeconds + 0.5);
  EXPECT_EQ(notice.showing(), nullptr) << "it goes after its time";
}

}  // namespace
}  // namespace lantern::testing
