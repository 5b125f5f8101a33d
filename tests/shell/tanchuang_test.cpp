#include "shell/tanchuang.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "panel_test_support.h"
#include "platform/anim/easing.h"
#include "platform/store/log.h"

namespace lantern {
namespace {

using testing::PanelTest;
using testing::ProbePanel;

using Names = std::vector<std::string>;

class TanchuangTest : public PanelTest {
 protected:
  TanchuangTest() {
    writePanel("A");
    writePanel("B");
    writePanel("Setting");
  }
};

TEST_F(TanchuangTest, OpeningTheSamePanelTwiceBeforeItClosesMakesOnePanel) {
  View* first = tanchuang::CreatPrefabsForName("Setting", 0, true);
  View* second = tanchuang::CreatPrefabsForName("Setting", 0, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(panelsUnderMask(), 1);
  EXPECT_TRUE(mask_->activeSelf());
  EXPECT_EQ(first->parent(), mask_);
  EXPECT_EQ(tanchuang::tcNamelist(), Names{"Setting"});
  EXPECT_EQ(tanchuang::nowList(), std::vector<tanchuang*>{probe(first)});
  EXPECT_EQ(tanchuang::nowPopup(), probe(first));
  ASSERT_NE(tanchuang::tcName(), nullptr);
  EXPECT_EQ(*tanchuang::tcName(), "Setting");

  // Once it has closed, the name is free again.
  probe(first)->tyback();
  run(0.3);
  EXPECT_TRUE(tanchuang::tcNamelist().empty());
  EXPECT_NE(tanchuang::CreatPrefabsForName("Setting", 0, true), nullptr);
}

TEST_F(TanchuangTest, OpensWithOutBackOverThreeTenthsAndClosesWithTheDefaultEase) {
  View* panel = tanchuang::CreatPrefabsForName("A", 0, true);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(scaleOf(panel), 0.0f);
  EXPECT_EQ(panel->rect().localPosition(), (Vec3{0, 0, 0}));
  run(0.1);
  EXPECT_NEAR(scaleOf(panel), ease(Ease::OutBack, 0.1f / 0.3f), 1e-4);
  run(0.15);
  EXPECT_GT(scaleOf(panel), 1.0f);  // the overshoot of out-back
  run(0.05);
  EXPECT_EQ(scaleOf(panel), 1.0f);

  ProbePanel* p = probe(panel);
  p->backAction(*panel, 0);
  p->backAction(*panel, 0);  // a second tap while closing changes nothing
  run(0.1);
  EXPECT_NEAR(scaleOf(panel), 1.0f - ease(Ease::OutQuad, 0.1f / 0.3f), 1e-4);
  run(0.15);
  EXPECT_EQ(p->callbacks, 0);
  EXPECT_TRUE(mask_->activeSelf());
  run(0.05);
  // The close has ended: callback once, the mask hidden, the panel gone with it.
  EXPECT_EQ(panelsUnderMask(), 0);
  EXPECT_FALSE(mask_->activeSelf());
  EXPECT_TRUE(tanchuang::tcNamelist().empty());
  EXPECT_TRUE(tanchuang::nowList().empty());
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
}

TEST_F(TanchuangTest, TheOpeningDelayHoldsThePanelAtNothing) {
  View* panel = tanchuang::CreatPrefabsForName("A", 0.5, true);
  run(0.5);
  EXPECT_EQ(scaleOf(panel), 0.0f);
  run(0.25);
  EXPECT_GT(scaleOf(panel), 0.0f);
  EXPECT_NE(scaleOf(panel), 1.0f);
  run(0.05);
  EXPECT_EQ(scaleOf(panel), 1.0f);
}

TEST_F(TanchuangTest, ClosingWhileStillGrowingShrinksFromWhereItIs) {
  View* panel = tanchuang::CreatPrefabsForName("A", 0, true);
  run(0.1);
  const float reached = scaleOf(panel);
  probe(panel)->backAction(*panel, 0);
  run(0.25);
  EXPECT_LT(scaleOf(panel), reached);
  EXPECT_EQ(probe(panel)->callbacks, 0);
  run(0.05);
  EXPECT_EQ(panelsUnderMask(), 0);
}

TEST_F(TanchuangTest, WithoutAnimationThePanelIsAtFullSizeAtOnce) {
  View* panel = tanchuang::CreatPrefabsForName("A", 0, false);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(scaleOf(panel), 1.0f);
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_EQ(tanchuang::nowPopup(), probe(panel));
}

TEST_F(TanchuangTest, HidingTheMaskClosesTheWholeStack) {
  View* a = tanchuang::CreatPrefabsForName("A", 0, true);
  View* b = tanchuang::CreatPrefabsForName("B", 0, true);
  run(0.3);
  EXPECT_EQ(tanchuang::tcNamelist(), (Names{"A", "B"}));
  EXPECT_EQ(tanchuang::nowList(), (std::vector<tanchuang*>{probe(a), probe(b)}));
  EXPECT_EQ(tanchuang::getfotName("A"), probe(a));
  EXPECT_EQ(tanchuang::getfotName("B"), probe(b));
  EXPECT_EQ(tanchuang::getfotName("Setting"), nullptr);

  // B is the last panel on the mask: its callback hides the mask, which takes A along.
  probe(b)->tyback();
  run(0.3);
  EXPECT_EQ(panelsUnderMask(), 0);
  EXPECT_TRUE(tanchuang::tcNamelist().empty());
  EXPECT_TRUE(tanchuang::nowList().empty());
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
}

TEST_F(TanchuangTest, APanelThatHidesOnlyItselfLeavesThePanelBelowOnTop) {
  writePanel("Top", R"({"hideMask": false})");
  View* a = tanchuang::CreatPrefabsForName("A", 0, true);
  View* top = tanchuang::CreatPrefabsForName("Top", 0, true);
  run(0.3);
  probe(top)->tyback();
  run(0.3);
  EXPECT_EQ(panelsUnderMask(), 1);
  EXPECT_TRUE(mask_->activeSelf());
  EXPECT_EQ(tanchuang::tcNamelist(), Names{"A"});
  EXPECT_EQ(tanchuang::nowPopup(), probe(a));
}

TEST_F(TanchuangTest, APanelClosingOutOfTurnTakesOnlyItsOwnName) {
  writePanel("Low", R"({"hideMask": false})");
  View* low = tanchuang::CreatPrefabsForName("Low", 0, true);
  View* b = tanchuang::CreatPrefabsForName("B", 0, true);
  run(0.3);
  probe(low)->tyback();
  run(0.3);
  // B is still open and still holds its name: it cannot be opened twice, Low can open again.
  EXPECT_EQ(tanchuang::tcNamelist(), Names{"B"});
  EXPECT_EQ(tanchuang::nowPopup(), probe(b));
  EXPECT_EQ(tanchuang::getfotName("B"), probe(b));
  EXPECT_EQ(tanchuang::CreatPrefabsForName("B", 0, true), nullptr);
  EXPECT_NE(tanchuang::CreatPrefabsForName("Low", 0, true), nullptr);
}

// What a tap lands on: the background beside the panel (the screen), the mask, or the panel.
TEST_F(TanchuangTest, ALastPanelThatFreesTheScreenLetsTapsBesideItThroughFromTheStartOfItsClose) {
  writePanel("Free", R"({"freesScreen": true})");
  // The panels are 800 x 1000 in the middle of the canvas: its corner is beside them.
  const Vec2 centre = canvasCentre(*mask_);
  const Vec2 beside = centre - engine_->root().rect().rectSize() * 0.48f;
  auto hit = [&](Vec2 at) {
    View* v = raycastAt(engine_->root(), at);
    return v ? v->name() : std::string("nothing");
  };
  struct Case {
    const char* what;
    const char* name;
    bool below;  // another panel stays open under it
    const char* besideWhileClosing;
  };
  for (const Case& c : {Case{"frees the screen", "Free", false, "background"},
                        Case{"keeps the mask to its end", "A", false, "MaskPanel"},
                        Case{"frees, but a panel stays below", "Free", true, "MaskPanel"}}) {
    SCOPED_TRACE(c.what);
    if (c.below) {
      ASSERT_NE(tanchuang::CreatPrefabsForName("B", 0, true), nullptr);
    }
    View* panel = tanchuang::CreatPrefabsForName(c.name, 0, true);
    run(0.3);
    EXPECT_EQ(hit(beside), "MaskPanel");
    probe(panel)->backAction(*panel, 0);
    run(0.05);
    EXPECT_EQ(hit(beside), c.besideWhileClosing);
    EXPECT_EQ(hit(centre), std::string("Theme_") + c.name) << "its shrinking picture still catches taps";
    run(0.25);
    EXPECT_EQ(panelsUnderMask(), 0) << "the mask came down, and any panel below with it";
    EXPECT_TRUE(tanchuang::tcNamelist().empty());
    // The mask takes taps again the next time it is up.
    ASSERT_NE(tanchuang::CreatPrefabsForName("A", 0, true), nullptr);
    run(0.3);
    EXPECT_EQ(hit(beside), "MaskPanel");
    ShareEvent::MaskPanelset(false);
    run(0.05);
  }
}

TEST_F(TanchuangTest, APanelOpenedWhileAFreeingPanelClosesStaysUpWithTheMask) {
  writePanel("Free", R"({"freesScreen": true})");
  View* panel = tanchuang::CreatPrefabsForName("Free", 0, true);
  run(0.3);
  probe(panel)->backAction(*panel, 0);
  run(0.1);
  // A tap through the mask opened another panel (the settings from a side button).
  View* b = tanchuang::CreatPrefabsForName("B", 0, true);
  ASSERT_NE(b, nullptr);
  run(0.3);
  EXPECT_TRUE(mask_->activeSelf());
  EXPECT_EQ(tanchuang::tcNamelist(), Names{"B"});
  EXPECT_EQ(tanchuang::nowPopup(), probe(b));
  EXPECT_EQ(raycastAt(engine_->root(), canvasCentre(*mask_) - engine_->root().rect().rectSize() * 0.48f), mask_);
}

TEST_F(TanchuangTest, APanelMarkedForReuseIsOnlyHiddenAndComesBackOnTheStack) {
  // A panel that lives in the screen (like the bonus panel): no name, kept when hidden.
  View& resident = mask_->createChild("resident");
  resident.setActive(false);
  ProbePanel& panel = resident.addComponent<ProbePanel>();
  panel.clearflag = false;
  ShareEvent::MaskPanelset(true);
  resident.setActive(true);
  EXPECT_EQ(tanchuang::nowPopup(), &panel);
  EXPECT_TRUE(tanchuang::tcNamelist().empty());

  panel.tyback();
  run(0.3);
  frame();
  EXPECT_FALSE(mask_->activeSelf());
  EXPECT_EQ(panelsUnderMask(), 1);
  EXPECT_FALSE(resident.isDestroyed());
  EXPECT_TRUE(tanchuang::nowList().empty());

  // Shown again, it is the top panel again and can close again.
  ShareEvent::MaskPanelset(true);
  EXPECT_EQ(tanchuang::nowPopup(), &panel);
  resident.rect().setLocalScale({1, 1, 1});
  panel.tyback();
  run(0.3);
  EXPECT_EQ(panel.callbacks, 2);
}

TEST_F(TanchuangTest, APanelThatCannotBeBuiltLeavesNoNameAndNoMask) {
  // A template that is no panel: nothing on it could close it or take the back key.
  writeFile("Prefabs/theme/Theme_Plain.json", R"({"name": "Theme_Plain", "children": [{"name": "x"}]})");
  writeFile("Prefabs/theme/Theme_Broken.json", R"({"name": "Theme_Broken", "rect": )");
  for (const char* name : {"Nowhere", "Plain", "Broken"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    EXPECT_EQ(tanchuang::CreatPrefabsForName(name, 0, true), nullptr);
    frame();
    EXPECT_EQ(panelsUnderMask(), 0);
    EXPECT_TRUE(tanchuang::tcNamelist().empty());
    EXPECT_FALSE(tanchuang::ishaveNowPopup());
    EXPECT_FALSE(mask_->activeSelf()) << "no mask over no panel";
    EXPECT_TRUE(log.contains(std::string("Theme_") + name) || log.contains(name));
    // The back key reaches the screen again.
    int screenBacks = 0;
    EXPECT_TRUE(tanchuang::BackKey([&] { ++screenBacks; }));
    EXPECT_EQ(screenBacks, 1);
  }

  // Over an open panel the mask stays for that panel, and only the failed name goes.
  View* open = tanchuang::CreatPrefabsForName("A", 0, false);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(tanchuang::CreatPrefabsForName("Plain", 0, true), nullptr);
  frame();
  EXPECT_TRUE(mask_->activeSelf());
  EXPECT_EQ(tanchuang::tcNamelist(), Names{"A"});
  EXPECT_EQ(panelsUnderMask(), 1);
}

struct BannerCase {
  const char* what;
  bool banner;
  float canvasHeight;
  float bannerHeight;
  double delay;
  float scale;  // after the opening
  float y;      // anchored y
};

void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.what; }

class BannerFitTest : public TanchuangTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerFitTest, ThePanelFitsAboveTheBanner) {
  const BannerCase& c = GetParam();
  engine_->root().rect().setSizeDelta({1080, c.canvasHeight});
  tanchuang::bannerShow = [&] { return c.banner; };
  tanchuang::bannerHeight = [&] { return c.bannerHeight; };
  View* panel = tanchuang::CreatPrefabsForName("A", c.delay, true);
  ASSERT_NE(panel, nullptr);
  EXPECT_NEAR(panel->rect().anchoredPosition().y, c.y, 0.01);
  EXPECT_EQ(panel->rect().anchoredPosition().x, 0.0f);
  // With the banner up the delay is not used: the panel is there after 0.3 s either way.
  run(0.3);
  EXPECT_NEAR(scaleOf(panel), c.banner ? c.scale : (c.delay > 0 ? 0.0f : 1.0f), 1e-4) << c.what;
  run(c.delay);
  EXPECT_NEAR(scaleOf(panel), c.scale, 1e-4) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BannerFitTest,
    ::testing::Values(BannerCase{"no banner", false, 1920, 150, 0, 1, 0},
                      BannerCase{"no banner, delayed", false, 1920, 150, 0.5, 1, 0},
                      // The canvas shrinks into the room above the banner: (1920 - 120) / 1920,
                      // raised by half the banner, so its bottom edge meets the banner's top.
                      BannerCase{"a slim banner", true, 1920, 120, 0, 1800.0f / 1920.0f, 60},
                      BannerCase{"a slim banner, delay ignored", true, 1920, 120, 0.5,
                                 1800.0f / 1920.0f, 60},
                      BannerCase{"a phone's banner", true, 1920, 150, 0, 1770.0f / 1920.0f, 75},
                      BannerCase{"a tall banner", true, 1920, 300, 0, 1620.0f / 1920.0f, 150},
                      BannerCase{"a tall phone's canvas", true, 2400, 150, 0, 2250.0f / 2400.0f, 75},
                      // A canvas shorter than the banner: nothing, at half the canvas height.
                      BannerCase{"canvas shorter than the banner", true, 100, 150, 0, 0, 50}));

struct BackCase {
  const char* what;
  bool adCover;
  int panels;          // panels opened before the key
  const char* expect;  // "screen", "panel" or "nothing"
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.what; }

class BackKeyTest : public TanchuangTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, TheBackKeyGoesToTheTopPanelElseToTheScreen) {
  const BackCase& c = GetParam();
  tanchuang::isADcovering = [&] { return c.adCover; };
  std::vector<View*> opened;
  if (c.panels > 0) opened.push_back(tanchuang::CreatPrefabsForName("A", 0, true));
  if (c.panels > 1) opened.push_back(tanchuang::CreatPrefabsForName("B", 0, true));
  run(0.3);
  int screenBacks = 0;
  const bool reached = tanchuang::BackKey([&] { ++screenBacks; });
  const std::string expect = c.expect;
  EXPECT_EQ(reached, expect != "nothing") << c.what;
  EXPECT_EQ(screenBacks, expect == "screen" ? 1 : 0) << c.what;
  for (std::size_t i = 0; i < opened.size(); ++i) {
    const bool isTop = i + 1 == opened.size();
    EXPECT_EQ(probe(opened[i])->tybacks, expect == "panel" && isTop ? 1 : 0) << c.what << " " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BackKeyTest,
                         ::testing::Values(BackCase{"no panel", false, 0, "screen"},
                                           BackCase{"one panel", false, 1, "panel"},
                                           BackCase{"two panels: the top one", false, 2, "panel"},
                                           BackCase{"ad cover, no panel", true, 0, "nothing"},
                                           BackCase{"ad cover, a panel", true, 1, "nothing"}));

// A screen controller as the level and home screens route the key: every frame, when the key
// was pressed, to the top panel or else its own action.
class BackKeyScreen : public Component {
 public:
  int ownBacks = 0;
  void update() override {
    if (platform().input->backKeyDown()) tanchuang::BackKey([this] { ++ownBacks; });
  }
};

TEST_F(TanchuangTest, APressedBackKeyClosesTheOpenPanelFirstThenReachesTheScreen) {
  BackKeyScreen& screen = canvas_->addComponent<BackKeyScreen>();
  View* panel = tanchuang::CreatPrefabsForName("A", 0, true);
  run(0.3);
  input_->backPressed();
  frame();
  EXPECT_EQ(probe(panel)->tybacks, 1);
  EXPECT_EQ(screen.ownBacks, 0);
  run(0.3);
  EXPECT_EQ(panelsUnderMask(), 0);
  input_->backPressed();
  frame();
  EXPECT_EQ(screen.ownBacks, 1);
}

TEST_F(TanchuangTest, AScreenChangeEmptiesBothStacks) {
  writeFile("Screens/Other.json", R"({"name": "Other"})");
  tanchuang::CreatPrefabsForName("A", 0, true);
  tanchuang::CreatPrefabsForName("B", 0, true);
  run(0.3);
  ASSERT_TRUE(screens_->load("Other"));
  frame();
  EXPECT_TRUE(tanchuang::tcNamelist().empty());
  EXPECT_TRUE(tanchuang::nowList().empty());
}

}  // namespace
}  // namespace lantern
