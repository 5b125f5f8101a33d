// The hint guides on the real level screen: when each opens, that it lifts its button, that
// pressing the button uses it for free and closes the guide, and that a guide whose button is
// not on screen never opens.
#include <gtest/gtest.h>

#include <functional>

#include "aids/buy_key_yd.h"
#include "aids/huaci_yd.h"
#include "aids/hintyd.h"
#include "aids/mulhint.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "play/controller_test_support.h"
#include "play/tishi.h"
#include "play/value_keyarry.h"
#include "shell/tanchuang.h"
#include "state/share_event.h"

namespace lantern::testing {
namespace {

class HintGuideTest : public ControllerTest {
 public:
  // With the swipe guide seen, and the key tool's tutorial seen unless it is due at `keyGuide`.
  Game2Control& openLevel(int level, const std::string& line, int coinsHeld, int keyGuide = -1) {
    content(std::vector<std::string>(40, line));
    prefs().setInt("TotalCoin", coinsHeld);
    prefs().setInt("PlayGuide", 1);
    prefs().setInt("KeyGuide1_0", keyGuide);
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
  // `word` swiped with the pointer across its keys on the wheel, each key used once.
  void swipe(const std::string& word) {
    std::vector<KeyParent*> used;
    std::vector<Vec2> points;
    for (char letter : word) {
      for (KeyParent* key : controller().keylist) {
        if (key->tvalue() != std::string(1, letter) ||
            std::find(used.begin(), used.end(), key) != used.end())
          continue;
        used.push_back(key);
        points.push_back(key->view().rect().worldPosition().xy());
        break;
      }
    }
    ASSERT_EQ(points.size(), word.size()) << word;
    input_.pointerDown(points.front());
    frame();
    for (std::size_t i = 1; i < points.size(); ++i) {
      input_.pointerMove(points[i]);
      frame();
    }
    input_.pointerUp(points.back());
    frame();
  }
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

// The letter hint's guide dismissed with the back key: the free use went with it, so the button
// shows the price and a press costs that price. Before the press the guide invites; nothing is
// lit yet.
TEST_F(HintGuideTest, TheLetterHintGuideDismissedWithBackLeavesThePriceItShows) {
  prefs().setInt("HintGuide1_0", 1);
  openLevel(30, "TEAMS-MET;TEA;SET;AT", 1000);
  ASSERT_NE(guide(), nullptr);
  const std::string said =
      screenView("MaskPanel/Theme_hintyd/content1/text")->getComponent<Text>()->text();
  EXPECT_EQ(said.find("is lit up"), std::string::npos) << said;
  EXPECT_NE(said.find('E'), std::string::npos) << said;
  tanchuang::BackKey([] {});
  run(1.0);
  ASSERT_EQ(guide(), nullptr);
  Mulhint* m = Mulhint::single.get();
  ASSERT_NE(m, nullptr);
  ASSERT_GT(m->coinnum, 0);
  EXPECT_EQ(m->coinText->text(), std::to_string(m->coinnum));
  screenView("buttons/multihint")->getComponent<Button>()->click();
  run(1.0);
  EXPECT_EQ(coins(), 1000 - m->coinnum) << "the label and the charge agree";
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

  // Once per install: the letter hint offered on the next level comes without its guide.
  const int requests = hintyd::requests;
  prefs().setInt(ShareClass::FINISHNUM(), 31);
  ShareClass::level = 31;
  ASSERT_TRUE(screens_->load("Game_0"));
  frame();
  run(1.0);
  ASSERT_TRUE(screenView("buttons/multihint")->activeSelf()) << "offered again";
  EXPECT_EQ(guide(), nullptr);
  EXPECT_EQ(hintyd::requests, requests);
  EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf());
}


// Hiding the mask closes every panel at once (tanchuang); a guide closed that way must give the
// screen back what it lifted before its view is destroyed, or the board, the wheel or a button
// would go with it (and the aids that hold them would touch freed views).
TEST_F(HintGuideTest, EveryGuideClosedWithTheWholeStackGivesItsLiftedViewsBack) {
  struct Case {
    const char* name;
    const char* panel;
    std::function<void(HintGuideTest&)> open;
  };
  const Case cases[] = {
      {"hint guide", "MaskPanel/Theme_hintyd",
       [](HintGuideTest& t) {
         t.prefs().deleteKey("HintGuide1_0");
         t.openLevel(2, "CATS-CAT;CATS;ACT", 100);
         t.release("TAC");
         t.run(0.2);
       }},
      {"letter-hint guide", "MaskPanel/Theme_hintyd",
       [](HintGuideTest& t) {
         t.prefs().setInt("HintGuide1_0", 1);
         t.openLevel(30, "TEAMS-MET;TEA;SET;AT", 0);
       }},
      {"key tool tutorial, before its free use", "MaskPanel/Theme_buyKeyYd",
       [](HintGuideTest& t) {
         t.prefs().setInt("HintGuide1_0", 1);
         t.openLevel(16, "LETTER-LETTER;RET;LET;TEL", 0, 16);
       }},
      {"key tool tutorial, showing a key", "MaskPanel/Theme_buyKeyYd",
       [](HintGuideTest& t) {
         t.prefs().setInt("HintGuide1_0", 1);
         t.openLevel(16, "LETTER-LETTER;RET;LET;TEL", 0, 16);
         t.screenView("MaskPanel/Theme_buyKeyYd/keytool/buykey")->getComponent<Button>()->click();
         t.run(1.5);
       }},
      {"swipe guide", "MaskPanel/Theme_huaciYd",
       [](HintGuideTest& t) {
         t.content(std::vector<std::string>(3, "SAT-AT;SAT"));
         ShareClass::level = 0;
         t.open();
         t.run(1.0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs().deleteAll();
    c.open(*this);
    View* panel = screenView(c.panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy());
    Game2Control& g = controller();

    ShareEvent::MaskPanelset(false);
    run(0.5);
    EXPECT_EQ(screenView(c.panel), nullptr) << "the guide is gone";
    EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf());
    EXPECT_FALSE(huaciYd::syd);
    // Everything it lifted is back in its place, alive and shown.
    for (const char* path : {"board/WordPanel", "wheel/KeyPanel", "buttons/hint", "buttons/hint/price",
                             "buttons/keytool/buykey", "buttons/multihint"}) {
      View* v = screenView(path);
      ASSERT_NE(v, nullptr) << path;
      EXPECT_FALSE(v->isDestroyed()) << path;
    }
    EXPECT_TRUE(screenView("buttons/hint/price")->activeSelf());
    EXPECT_TRUE(screenView("buttons/keytool/coin")->activeSelf() || ShareClass::level < 16);
    for (KeyParent* key : g.keylist) {
      EXPECT_EQ(key->view().parent(), valueKeyarry::single->KeyPanel) << key->tvalue();
      EXPECT_FALSE(key->huacflag);
      EXPECT_FALSE(key->yinimage && key->yinimage->view().activeSelf()) << "no halo left on";
    }
    for (const auto& word : g.valuearr) {
      for (WordParent* cell : word) EXPECT_EQ(cell->view().parent(), valueKeyarry::single->WordPanel);
    }
    // The level plays on: the last word swiped on the wheel (the real pointer) fills its row.
    const std::string last = g.wordStr.back();
    swipe(last);
    run(2.0);
    EXPECT_NE(std::find(g.vstrF.begin(), g.vstrF.end(), last), g.vstrF.end()) << last;
    ASSERT_TRUE(screens_->load("Game_0"));
    frame();
  }
}

}  // namespace
}  // namespace lantern::testing
