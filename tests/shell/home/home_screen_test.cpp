// The home screen "Start_0" from its shipped template on the fake clock: what it shows and when, the
// day's panels on arrival, Play and the level screen loaded behind it, the new-levels notice, the
// banner lift and the back key.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "ads/ad.h"
#include "aids/finish_parent.h"
#include "platform/core/view.h"
#include "platform/device/device.h"
#include "platform/gfx/particle_effect.h"
#include "platform/ui/button.h"
#include "play/controller_test_support.h"
#include "shell/home/theme_hezi_anim.h"
#include "shell/home/theme_start.h"
#include "shell/home_screen.h"
#include "shell/language_service.h"
#include "shell/my_sprite.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "state/share_event.h"
#include "shell/pre_loading.h"
#include "shell/quit_panl.h"
#include "shell/tanchuang.h"
#include "shell/play_sound.h"
#include "shell/tanchuang.h"
#include "shell/theme_setting.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern::testing {
namespace {

// Each test seeds saved numbers, static hooks or ad flags where it needs them, because the screen
// reads them on arrival, and then calls home() to load it and step one frame. From there run()
// moves the clock through animations and delays, while click() and back() act as the player.
// settle() waits for the background work that lets the level screen take over. The four levels
// here have indexes 0 to 3, so a finished count of 4 means every level is done.
const std::vector<std::string> kLevels = {"DOG-GOD;DOG", "RAW-WAR;RAW", "TEN-NET;TEN", "ART-RAT;TAR"};

class HomeScreenTest : public ControllerTest {
 public:
  void SetUp() override {
    ControllerTest::SetUp();
    platform().device = &device_;
    content(kLevels);
  }
  void TearDown() override {
    // The day panels, side buttons and openBible are static and their lambdas capture test locals
    // by reference, so any left here would dangle in the next test. A name may already have been
    // removed by the test itself.
    for (const std::string& name : added_) Theme_start::removeDayPanel(name);
    Theme_start::sideButtons.clear();
    Theme_start::openBible = nullptr;
    ControllerTest::TearDown();
  }

  // A second call loads the screen afresh, so tests take a new reference from it rather than go on
  // using the earlier one.
  Theme_start& home() {
    EXPECT_TRUE(screens_->load("Start_0"));
    frame();
    EXPECT_NE(Theme_start::single.get(), nullptr);
    return *Theme_start::single.get();
  }
  void dayPanel(int order, const std::string& name, std::function<bool()> open) {
    Theme_start::addDayPanel(order, name, std::move(open));
    added_.push_back(name);
  }
  // Presses the button directly instead of sending a touch. A failed ASSERT leaves only this
  // helper, and the calling test carries on.
  void click(const std::string& path) {
    View* v = screenView(path);
    ASSERT_NE(v, nullptr) << path;
    Button* b = v->getComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    b->click();
  }
  // The extra frame lets the key press be handled; tests then run the clock on before looking for
  // the panel it opens or closes.
  void back() {
    input_.backPressed();
    frame();
  }
  // Lets the level screen's background parse end and the switch happen.
  void settle() {
    templates_->waitIdle();
    screens_->waitUntilParsed();
    frame();
    frame();
  }

  RecordingDeviceServices device_;
  std::vector<std::string> added_;
};

TEST_F(HomeScreenTest, TheLogoAndPlayButtonGrowInThenTheSideButtonsWithPanelsSlideIn) {
  Theme_start::sideButtons["settings"] = [] {};
  Theme_start& h = home();
  EXPECT_EQ(ShareClass::level, -1);
  EXPECT_TRUE(HomeScreen::built);
  EXPECT_FLOAT_EQ(h.Logo->rect().localScale().x, 0);
  EXPECT_FLOAT_EQ(h.playbtn->rect().localScale().x, 0);
  run(0.3);
  EXPECT_GT(h.Logo->rect().localScale().x, 0) << "the logo grows from 0.2 s";
  EXPECT_FLOAT_EQ(h.playbtn->rect().localScale().x, 0) << "the play button waits until 0.4 s";
  run(1.0);
  EXPECT_NEAR(h.Logo->rect().localScale().x, 1, 1e-4);
  EXPECT_NEAR(h.playbtn->rect().localScale().x, 1, 1e-4);
  run(0.4);
  // Only the button whose panel exists is shown; it slid to its place at the right edge.
  ASSERT_EQ(h.UIBtn.size(), 3u);
  // Only "settings" was registered, so the entry at index 2 is the one shown and the other two
  // stay hidden.
  EXPECT_FALSE(h.UIBtn[0]->activeSelf());
  EXPECT_FALSE(h.UIBtn[1]->activeSelf());
  EXPECT_TRUE(h.UIBtn[2]->activeSelf());
  EXPECT_NEAR(h.UIBtn[2]->rect().anchoredPosition().x, -91, 1e-3);
  // The logo box's sparkle played every frame of its collection once.
  auto* anim = screenView("main/Logo/sparkle")->getComponent<Theme_heziAnim>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->heziImgs.size(), 12u);
  EXPECT_EQ(anim->shown, 12);
}

// The play button is a face with its word on it as a label, in the serif of the panels' buttons
// and from the texts, so it reads like every other button and is translated with them; with high
// contrast it takes the panels' white face and black ink, and gives them back.
TEST_F(HomeScreenTest, ThePlayButtonIsAFaceWithTheTextsWordInTheButtonsSerif) {
  Theme_start& h = home();
  run(1.5);
  ASSERT_NE(h.PlayBtnText, nullptr);
  EXPECT_TRUE(h.PlayBtnText->view().activeInHierarchy());
  EXPECT_EQ(h.PlayBtnText->text(), LanguageService::Instance().GetStringByKey("PLAY"));
  ASSERT_NE(h.PlayBtnText->font(), nullptr);
  EXPECT_EQ(h.PlayBtnText->font()->resourcePath(), "Fonts/EBGaramond12-Bold");
  auto* face = h.playbtn->getComponent<Image>();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->sprite(), MySprite::GetLanguesprite("shouye-play0-0"));
  const Color ink = h.PlayBtnText->color();

  prefs().setInt("HighContrast", 1);
  ShareEvent::lookEvent.fire();
  ASSERT_NE(face->sprite(), nullptr);
  EXPECT_NE(face->sprite()->source().resourcePath.find("btn_wide_hc"), std::string::npos);
  EXPECT_EQ(h.PlayBtnText->color(), (Color{0, 0, 0, 1}));
  prefs().setInt("HighContrast", 0);
  ShareEvent::lookEvent.fire();
  EXPECT_EQ(face->sprite(), MySprite::GetLanguesprite("shouye-play0-0"));
  EXPECT_EQ(h.PlayBtnText->color(), ink);
}

// Held down, the play button shows its pressed face, drawn lower in its picture, and the word on
// it sinks with the face by the same amount; let go, both are back. The high-contrast face only
// greys where it is, and the word stays on it.
TEST_F(HomeScreenTest, ThePlayButtonsWordSinksWithItsPressedFace) {
  Theme_start& h = home();
  run(1.5);
  ASSERT_NE(h.PlayBtnText, nullptr);
  auto* button = h.playbtn->getComponent<Button>();
  auto* face = h.playbtn->getComponent<Image>();
  ASSERT_NE(button, nullptr);
  ASSERT_NE(face, nullptr);
  const float unit = h.playbtn->rect().worldScale().y;
  for (const bool contrast : {false, true}) {
    SCOPED_TRACE(contrast ? "high contrast" : "the language's face");
    prefs().setInt("HighContrast", contrast ? 1 : 0);
    ShareEvent::lookEvent.fire();
    frame();
    const Vec3 centre = h.playbtn->rect().worldPosition();
    const auto resting = h.PlayBtnText->view().rect().worldCorners();
    const Sprite* restingFace = face->sprite();

    input_.pointerDown({centre.x, centre.y});
    frame();
    ASSERT_EQ(button->look(), Button::Look::Pressed);
    EXPECT_NE(face->sprite(), restingFace) << "the pressed face shows";
    const auto held = h.PlayBtnText->view().rect().worldCorners();
    // The language's pressed picture draws the face 8 px lower (of its 200).
    const float sink = contrast ? 0.0f : 8.0f * unit;
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(held[i].x, resting[i].x, 1e-3) << "corner " << i;
      EXPECT_NEAR(resting[i].y - held[i].y, sink, 1e-3) << "corner " << i;
    }

    // Slid off the button and let go there (no click, the screen stays): both are back.
    input_.pointerMove({centre.x, centre.y - 400});
    frame();
    input_.pointerUp({centre.x, centre.y - 400});
    frame();
    EXPECT_EQ(face->sprite(), restingFace);
    const auto released = h.PlayBtnText->view().rect().worldCorners();
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(released[i].x, resting[i].x, 1e-3) << "corner " << i;
      EXPECT_NEAR(released[i].y, resting[i].y, 1e-3) << "corner " << i;
    }
  }
  prefs().setInt("HighContrast", 0);
}

TEST_F(HomeScreenTest, ASideButtonCallsItsPanelAndSetbtnOpensTheSettings) {
  int settings = 0, daily = 0;
  Theme_start::sideButtons["settings"] = [&] { ++settings; };
  Theme_start::sideButtons["daily"] = [&] { ++daily; };
  Theme_start& h = home();
  run(1.5);
  click("main/daily");
  EXPECT_EQ(daily, 1);
  // setbtn() and the click on main/settings end in the same callback, hence a count of 2 below.
  h.setbtn();
  click("main/settings");
  EXPECT_EQ(settings, 2);
  EXPECT_FALSE(screenView("main/bible")->activeSelf()) << "no chapter browser in this build";
}

// The settings button as the game wires it: one click sound for one press, and its panel open.
TEST_F(HomeScreenTest, TheSettingsButtonClicksOnceAndOpensItsPanel) {
  Theme_start::sideButtons["settings"] = [] { theme_Setting::Open(); };
  home();
  run(1.5);
  PlaySound::Psound.played.clear();
  click("main/settings");
  run(0.5);
  EXPECT_NE(dynamic_cast<theme_Setting*>(tanchuang::nowPopup()), nullptr);
  const auto& played = PlaySound::Psound.played;
  EXPECT_EQ(std::count(played.begin(), played.end(), 0), 1) << "clicks heard for one press";
}

TEST_F(HomeScreenTest, DayPanelsAreTriedInOrderUntilOneOpens) {
  std::vector<std::string> tried;
  // Registered in reverse on purpose: 50 goes in before 10, so the tried list proves that the
  // order number decides, not the order of registration. Returning false passes the turn on;
  // returning true ends the search.
  dayPanel(50, "second", [&] {
    tried.push_back("second");
    return true;
  });
  dayPanel(10, "first", [&] {
    tried.push_back("first");
    return false;
  });
  // Must be set before home(), since the arrival panels are tried while the screen loads. It stays
  // true through the first visit because "second" opened ahead of the notice.
  finishparent::levelCflag = true;
  Theme_start& h = home();
  EXPECT_EQ(tried, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(h.arrivalPanel(), "second");
  EXPECT_TRUE(finishparent::levelCflag) << "the notice after it was not tried";

  // Without the panel that opened, the level-complete notice comes next.
  Theme_start::removeDayPanel("second");
  // "first" is still registered and declines again, so the search reaches the notice, which clears
  // the flag as it opens.
  Theme_start& again = home();
  EXPECT_EQ(again.arrivalPanel(), "finishtishi");
  EXPECT_FALSE(finishparent::levelCflag);
  run(0.5);
  EXPECT_NE(tanchuang::getfotName("finishtishi"), nullptr);
}

TEST_F(HomeScreenTest, WithoutTheCompletionFlagNoPanelOpensOnArrival) {
  Theme_start& h = home();
  EXPECT_EQ(h.arrivalPanel(), "");
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
}

TEST_F(HomeScreenTest, PlaySwitchesToTheLevelLoadedBehindTheHomeScreen) {
  prefs().setInt(ShareClass::FINISHNUM(), 1);
  prefs().setInt(ShareClass::NOWL(), 1);
  Theme_start& h = home();
  // The background load starts 0.02 s after the first frame, so 0.05 s is enough to see it under
  // way.
  run(0.05);
  EXPECT_TRUE(h.preloadStarted()) << "0.02 s after the first frame";
  EXPECT_TRUE(screens_->isLoading());
  run(1.2);
  EXPECT_EQ(screens_->currentScreen(), "Start_0") << "held until Play";
  click("main/playbtn");
  settle();
  EXPECT_EQ(screens_->currentScreen(), "Game_0");
  EXPECT_EQ(ShareClass::level, 1) << "the saved level resumes";
}

TEST_F(HomeScreenTest, PlayInTheFirstMomentsStillOpensTheLevel) {
  Theme_start& h = home();
  // Calling play() directly avoids waiting for the button to grow in. The request has to be
  // remembered until the load begins, which the 0.05 s below allows.
  h.play();  // before the background load has begun
  EXPECT_FALSE(h.preloadStarted());
  run(0.05);
  settle();
  EXPECT_EQ(screens_->currentScreen(), "Game_0");
}

TEST_F(HomeScreenTest, PlayWhilePanelsLoadShowsTheLoadingPictureForAtLeastASecond) {
  Theme_start& h = home();
  run(0.1);
  // The level screen finishes loading first, so the panel queued next is the only thing Play still
  // has to wait for.
  settle();
  PreLoading* preloader = PreLoading::instance();
  ASSERT_NE(preloader, nullptr);
  preloader->GlobalandTimeAdd("Pause");
  ASSERT_FALSE(preloader->isLoadOver());
  h.play();
  EXPECT_TRUE(h.loadingImg->activeSelf());
  EXPECT_FALSE(h.specialLiziPs->view().activeSelf());
  // The clock reaches 0.9 s after Play in two steps, with the template work finished in between.
  // Loading is then over and only the one-second minimum holds the switch; the later 0.2 s brings
  // the total to 1.1 s and releases it.
  run(0.5);
  templates_->waitIdle();
  run(0.4);
  EXPECT_TRUE(preloader->isLoadOver());
  EXPECT_EQ(screens_->currentScreen(), "Start_0") << "not before a second";
  run(0.2);
  settle();
  EXPECT_EQ(screens_->currentScreen(), "Game_0");
}

TEST_F(HomeScreenTest, PlayAfterTheLastLevelOpensTheChapterBrowserWhenThereIsOne) {
  // All four levels are finished and the current index is 3, the last one, so Play has no further
  // level to go to. openBible returning true means the browser took over, and the home screen
  // stays.
  prefs().setInt(ShareClass::FINISHNUM(), 4);
  prefs().setInt(ShareClass::NOWL(), 3);
  int browser = 0;
  Theme_start::openBible = [&] {
    ++browser;
    return true;
  };
  Theme_start& h = home();
  run(1.2);
  h.play();
  run(0.2);
  settle();
  EXPECT_EQ(browser, 1);
  EXPECT_EQ(screens_->currentScreen(), "Start_0");
  // Without one, Play opens the level screen on the last level.
  Theme_start::openBible = nullptr;
  Theme_start& again = home();
  run(0.1);
  again.play();
  settle();
  EXPECT_EQ(screens_->currentScreen(), "Game_0");
}

TEST_F(HomeScreenTest, NewlyReleasedLevelsAreAnnouncedOnceAndPlayTheFirstOfThem) {
  // Two levels were out and finished; four are out now.
  prefs().setInt("BeforeExtandMaxEnglishLevels", 2);
  prefs().setInt("MaxEnglishLevels", 4);
  prefs().setInt(ShareClass::FINISHNUM(), 2);
  prefs().setInt(ShareClass::NOWL(), 1);
  Theme_start& h = home();
  EXPECT_TRUE(h.newLevels->activeSelf());
  // The key is written when the notice appears, not when its Play is pressed, so a player who
  // ignores it is not told again.
  EXPECT_TRUE(prefs().hasKey("NewLevelsNoticed"));
  run(1.2);
  click("main/newLevels/play");
  // Checked before settle(): the click itself moves the saved level from 1 to 2, the first new
  // index.
  EXPECT_EQ(prefs().getInt(ShareClass::NOWL()), 2);
  settle();
  EXPECT_EQ(screens_->currentScreen(), "Game_0");
  EXPECT_EQ(ShareClass::level, 2) << "the first new level";

  Theme_start& again = home();
  EXPECT_FALSE(again.newLevels->activeSelf()) << "announced once";
}

TEST_F(HomeScreenTest, NoNoticeForAPlayerWhoHasNotReachedTheNewLevels) {
  prefs().setInt("BeforeExtandMaxEnglishLevels", 3);
  prefs().setInt("MaxEnglishLevels", 4);
  // One finished level is short of the 3 that were out before, so nothing is due and the key stays
  // unwritten.
  prefs().setInt(ShareClass::FINISHNUM(), 1);
  EXPECT_FALSE(Theme_start::newLevelsDue());
  Theme_start& h = home();
  EXPECT_FALSE(h.newLevels->activeSelf());
  EXPECT_FALSE(prefs().hasKey("NewLevelsNoticed"));
}

TEST_F(HomeScreenTest, WithTheBannerUpTheLayoutIsLiftedAtOnce) {
  // Both values are set before the load, and home() steps a single frame, so the lift to 150
  // cannot come from a later animation.
  AD::bannerShow = true;
  AD::BannerHeight = 150;
  Theme_start& h = home();
  EXPECT_FLOAT_EQ(h.panel->rect().offsetMin().y, 150);
}

TEST_F(HomeScreenTest, EarlyPlayersGetNoBannerFromTheHomeScreen) {
  prefs().setInt("PlayGuide", 1);
  prefs().setInt(ShareClass::NOWL(), 3);
  Theme_start& h = home();
  // Half a second gives the screen time to ask for a banner; the panel's bottom edge must still be
  // at 0.
  run(0.5);
  EXPECT_FALSE(AD::bannerShow);
  EXPECT_FLOAT_EQ(h.panel->rect().offsetMin().y, 0);
}

TEST_F(HomeScreenTest, TheBackKeyAsksBeforeQuittingAndClosesThePanelFirst) {
  home();
  run(1.2);
  back();
  run(0.5);
  ASSERT_NE(tanchuang::getfotName(quitPanl::kTemplateName), nullptr);
  // The back key on the open panel closes it; the game goes on.
  back();
  run(0.5);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  EXPECT_FALSE(screenView("MaskPanel")->activeSelf());
  EXPECT_EQ(device_.quitCount, 0);
  // Opened again, Quit ends the app.
  back();
  run(0.5);
  click("MaskPanel/Theme_quit/Yes");
  EXPECT_EQ(device_.quitCount, 1);
}

TEST_F(HomeScreenTest, TheBackKeyDoesNothingWhileAnAdCoversTheScreen) {
  home();
  run(1.2);
  AD::isADcovering = true;
  back();
  run(0.5);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  // This flag is static, so it is put back for the tests that follow.
  AD::isADcovering = false;
}

TEST_F(HomeScreenTest, NoOnTheQuitPanelKeepsTheGameGoing) {
  home();
  run(1.2);
  back();
  run(0.5);
  ASSERT_NE(tanchuang::getfotName(quitPanl::kTemplateName), nullptr);
  // NO must leave the same state as the back key: no popup, the mask hidden and no quit recorded.
  click("MaskPanel/Theme_quit/NO");
  run(0.5);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  EXPECT_EQ(device_.quitCount, 0);
  EXPECT_FALSE(screenView("MaskPanel")->activeSelf());
}

}  // namespace
}  // namespace lantern::testing
