// The hint guides on the real level screen: when each opens, that it lifts its button, that
// pressing the button uses it for free and closes the guide, and that a guide whose button is
// not on screen never opens.
#include <gtest/gtest.h>

#include "aids/hintyd.h"
#include "aids/mulhint.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "play/controller_test_support.h"
#include "play/tishi.h"
#include "shell/tanchuang.h"
#include "state/share_event.h"

namespace lantern::testing {
namespace {

class HintGuideTest : public ControllerTest {
 protected:
  Game2Control& openLevel(int level, const std::string& line, int coinsHeld) {
    content(std::vector<std::string>(40, line));
    prefs().setInt("TotalCoin", coinsHeld);
    prefs().setInt("PlayGuide", 1);
    prefs().setInt("KeyGuide1_0", -1);
    prefs().setInt(ShareClass::FINISHNUM(), level);
    ShareClass::level = level;
    Game2Control& c = open();
    run(1.0);
    return c;
  }
  View* guide() {
    View* v = screenView("MaskPanel/Theme_hintyd");
    return v && v->activeInHierarchy() ? v : nullptr;
  }
  int coins() { return prefs().getInt("TotalCoin"); }
};

TEST_F(HintGuideTest, AMissOpensTheHintGuideOnceTwoLevelsAreDoneAndTheHintIsThenFree) {
  struct Case {
    const char* name;
    int finished;
    bool opens;
  };
  for (const Case& c : {Case{"one level finished", 1, false}, Case{"two levels", 2, true}}) {
    SCOPED_TRACE(c.name);
    prefs().deleteKey("HintGuide1_0");
    Game2Control& g = openLevel(c.finished, "CATS-CAT;CATS;ACT", 100);
    release("TAC");
    run(0.2);
    EXPECT_EQ(guide() != nullptr, c.opens);
    EXPECT_EQ(g.xText->shake().isActive(), !c.opens) << "only the guided miss does not shake";
    if (!c.opens) {
      EXPECT_FALSE(prefs().hasKey("HintGuide1_0"));
      continue;
    }
    EXPECT_EQ(prefs().getInt("HintGuide1_0"), 1);
    // The hint is lifted above the dim layer without its price; the board too.
    View* hint = screenView("MaskPanel/Theme_hintyd/hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->find("price")->activeSelf());
    EXPECT_NE(screenView("MaskPanel/Theme_hintyd/WordPanel"), nullptr);

    hint->getComponent<Button>()->click();
    run(1.0);
    EXPECT_EQ(coins(), 100) << "free while the guide is open";
    EXPECT_EQ(guide(), nullptr);
    EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf());
    ASSERT_NE(screenView("buttons/hint"), nullptr) << "the hint is back in its place";
    EXPECT_TRUE(screenView("buttons/hint/price")->activeSelf());
    ASSERT_NE(screenView("board/WordPanel"), nullptr);
    int revealed = 0;
    for (const auto& word : g.valuearr) {
      for (WordParent* cell : word) revealed += cell->Vtype != 0;
    }
    EXPECT_EQ(revealed, 1);

    // Later misses get their feedback; the guide is not shown again.
    const int requests = hintyd::requests;
    release("TAC");
    EXPECT_TRUE(g.xText->shake().isActive());
    EXPECT_EQ(hintyd::requests, requests);
  }
}

TEST_F(HintGuideTest, AGuideWhoseButtonIsHiddenDoesNotOpenAndTheMissShakes) {
  Game2Control& g = openLevel(2, "CATS-CAT;CATS;ACT", 100);
  screenView("buttons/hint")->setActive(false);
  release("TAC");
  run(0.2);
  EXPECT_EQ(guide(), nullptr);
  EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf()) << "nothing dims the screen";
  EXPECT_TRUE(g.xText->shake().isActive());
  EXPECT_FALSE(prefs().hasKey("HintGuide1_0")) << "still due where it can show";
  // No letter hint on this level: its guide cannot open either.
  EXPECT_FALSE(hintyd::yd(1));
  EXPECT_EQ(guide(), nullptr);
}

TEST_F(HintGuideTest, TheLetterHintGuideNamesItsLetterAndClosesWhenTheButtonIsPressed) {
  prefs().setInt("HintGuide1_0", 1);
  openLevel(30, "TEAMS-MET;TEA;SET;AT", 0);
  ASSERT_NE(guide(), nullptr);
  EXPECT_EQ(hintyd::type, 1);
  View* button = screenView("MaskPanel/Theme_hintyd/multihint");
  ASSERT_NE(button, nullptr);
  auto* text = screenView("MaskPanel/Theme_hintyd/content1/text")->getComponent<Text>();
  EXPECT_NE(text->text().find('E'), std::string::npos) << text->text();
  EXPECT_TRUE(screenView("MaskPanel/Theme_hintyd/content1")->activeSelf());
  EXPECT_FALSE(screenView("MaskPanel/Theme_hintyd/content0")->activeSelf());
  button->getComponent<Button>()->click();
  run(1.0);
  EXPECT_EQ(guide(), nullptr);
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(prefs().getInt("MulHintLevel1_0"), 30);
  EXPECT_NE(screenView("buttons/multihint"), nullptr);
}

}  // namespace
}  // namespace lantern::testing
