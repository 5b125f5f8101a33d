/*
 * Follows the screen mask from lookup to notification on a small view tree.
 * ShareClass::MaskPanel() finds a view by name and keeps it, or returns one that was stored
 * through its setter; ShareEvent::MaskPanelset() switches that view and then passes the flag to
 * its subscribers. The last test checks that Engine::resetStatics() returns the static state
 * behind all this to its starting values.
 */
#include <memory>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/wall_clock.h"
#include "state_test_support.h"

namespace lantern {
namespace {

using testing::StateTest;

// Publishes its engine through platform(), and the tests build their views under that engine's
// root. clock_ is declared before engine_, so it outlives the engine that was constructed with it.
class MaskPanelTest : public StateTest {
 public:
  void SetUp() override {
    StateTest::SetUp();
    engine_ = std::make_unique<Engine>(clock_);
    platform().engine = engine_.get();
  }
  void TearDown() override {
    // The shared pointer is cleared before the engine is freed, so it never dangles, and the base
    // fixture is torn down last.
    platform().engine = nullptr;
    engine_.reset();
    StateTest::TearDown();
  }
  FakeClock clock_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(MaskPanelTest, TheMaskIsFoundOnTheScreenAndRemembered) {
  EXPECT_EQ(ShareClass::MaskPanel(), nullptr);  // no screen has one yet
  View& onRoot = engine_->root().createChild("MaskPanel");
  EXPECT_EQ(ShareClass::MaskPanel(), &onRoot);
  // A screen's own canvas is preferred once the stored one is gone.
  View& screen = engine_->root().createChild("Canvas");
  View& onScreen = screen.createChild("MaskPanel");
  EXPECT_EQ(ShareClass::MaskPanel(), &onRoot);  // remembered
  onRoot.destroy();
  engine_->frame();
  EXPECT_EQ(ShareClass::MaskPanel(), &onScreen);
  // A level screen stores its own mask.
  View& levelMask = screen.createChild("LevelMask");
  // This view is not named "MaskPanel", so only the stored pointer can return it, not a search by
  // name.
  ShareClass::MaskPanel(&levelMask);
  EXPECT_EQ(ShareClass::MaskPanel(), &levelMask);
}

TEST_F(MaskPanelTest, ShowingTheMaskTurnsItOnAndThenTellsListeners) {
  View& mask = engine_->root().createChild("MaskPanel");
  mask.setActive(false);
  std::vector<std::pair<bool, bool>> heard;  // (flag, mask active when heard)
  ShareEvent::MaskPanelEvent.subscribe([&](bool flag) {
    // Recording the active state inside the callback pins the order: {true, true} is possible only
    // if the mask was switched on before the event fired.
    heard.push_back({flag, mask.activeSelf()});
  });
  ShareEvent::MaskPanelset(true);
  ShareEvent::MaskPanelset(false);
  EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
}

TEST_F(MaskPanelTest, WithoutAMaskListenersStillHearAndTheLogSaysWhy) {
  std::vector<bool> heard;
  ShareEvent::MaskPanelEvent.subscribe([&](bool flag) { heard.push_back(flag); });
  LogCapture log;
  ShareEvent::MaskPanelset(true);
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_TRUE(log.contains("MaskPanel"));
}

TEST_F(MaskPanelTest, TheEnginesResetClearsEverySavedStateStatic) {
  ShareClass::level = 9;
  ShareClass::isDoubleBonus = true;
  ShareClass::MaskPanel(&engine_->root().createChild("MaskPanel"));
  ShareEvent::changeEvent.subscribe([] {});
  ShareEvent::MaskPanelEvent.subscribe([](bool) {});
  ReadPuzzle::levelword = {"ACT-CAT;ACT"};
  ReadPuzzle::puzzleW = "ACT-CAT;ACT";
  // The clock is frozen at its epoch, a time the running clock does not show, so a different now()
  // after the reset proves that the pin is gone.
  WallClock::pin(WallClock::TimePoint{});
  Engine::resetStatics();
  EXPECT_EQ(ShareClass::level, -1);
  EXPECT_FALSE(ShareClass::isDoubleBonus);
  EXPECT_TRUE(ShareEvent::changeEvent.empty());
  EXPECT_TRUE(ShareEvent::MaskPanelEvent.empty());
  EXPECT_TRUE(ReadPuzzle::levelword.empty());
  EXPECT_EQ(ReadPuzzle::puzzleW, "");
  EXPECT_NE(WallClock::now(), WallClock::TimePoint{});
  // The stored mask is forgotten: the lookup runs again.
  engine_->root().child(0)->setName("Old");
  EXPECT_EQ(ShareClass::MaskPanel(), nullptr);
}

}  // namespace
}  // namespace lantern
