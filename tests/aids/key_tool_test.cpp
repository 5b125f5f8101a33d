// The key tool on the real level screen: the count badges as words fill (repeated letters, a
// resumed level, letters revealed by hints), grey keys that refuse a swipe, the price charged once
// per level and never in the tutorial, and the tutorial shown once per install.
#include <gtest/gtest.h>

#include <map>

#include "aids/buy_key_yd.h"
#include "aids/hint_order.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "play/controller_test_support.h"
#include "play/kthemes.h"
#include "play/value_keyarry.h"
#include "rewards/scjinbi.h"
#include "shell/tanchuang.h"
#include "state/share_event.h"

namespace lantern::testing {
namespace {

class KeyToolTest : public ControllerTest {
 protected:
  // Level `level` of a file whose every level is `line`, with the tutorial seen already unless
  // the test says otherwise.
  Game2Control& openLevel(int level, const std::string& line, int coinsHeld,
                          bool tutorialSeen = true) {
    content(std::vector<std::string>(40, line));
    prefs().setInt("TotalCoin", coinsHeld);
    prefs().setInt(ShareClass::FINISHNUM(), level);
    if (tutorialSeen) prefs().setInt(kKeyGuideKey, -1);
    ShareClass::level = level;
    Game2Control& c = open();
    run(1.0);
    return c;
  }
  Button* toolButton() { return screenView("buttons/keytool/buykey")->getComponent<Button>(); }
  void buy() {
    toolButton()->click();
    frame();
  }
  int coins() { return prefs().getInt("TotalCoin"); }
  // Letter -> the badge each of its keys shows: the count while the badge is up, "-" when it is
  // down. Keys of one letter must agree.
  std::map<std::string, std::string> badges() {
    std::map<std::string, std::string> out;
    for (KeyParent* key : controller().keylist) {
      View* badge = key->badge();
      const bool up = badge && badge->activeSelf() && badge->rect().localScale().x > 0.5f;
      const std::string shown = up ? key->NumInGameT->text() : "-";
      auto [it, fresh] = out.emplace(key->tvalue(), shown);
      EXPECT_TRUE(fresh || it->second == shown) << "two keys of " << key->tvalue() << " differ";
    }
    return out;
  }
  KeyParent* keyOf(const std::string& letter) {
    for (KeyParent* key : controller().keylist) {
      if (key->tvalue() == letter) return key;
    }
    return nullptr;
  }
  std::string faceOf(const std::string& letter) {
    KeyParent* key = keyOf(letter);
    auto* image = key ? key->view().find("face")->getComponent<Image>() : nullptr;
    return image && image->sprite() ? image->sprite()->source().resourcePath : "";
  }
  bool grey(const std::string& letter) {
    auto* k = dynamic_cast<Kthemes*>(keyOf(letter));
    return k && k->btn && k->btn->color().r < 0.9f;
  }
  using Badges = std::map<std::string, std::string>;
};

TEST_F(KeyToolTest, BadgesCountRepeatedLettersAndGoDownAsWordsFill) {
  Game2Control& c = openLevel(20, "LETTER-LETTER;RET;LET;TEL", 1000);
  EXPECT_TRUE(toolButton()->isInteractable());
  EXPECT_EQ(c.LetterFrequencyCoinText->text(), "250");
  EXPECT_EQ(badges(), (Badges{{"E", "-"}, {"L", "-"}, {"R", "-"}, {"T", "-"}}));
  EXPECT_FALSE(KeyParent::buykey);

  buy();
  EXPECT_EQ(coins(), 750);
  EXPECT_EQ(prefs().getInt(kKeyToolLevelKey), 20);
  EXPECT_FALSE(toolButton()->isInteractable()) << "locked at once: a double tap buys once";
  run(1.0);
  EXPECT_TRUE(KeyParent::buykey);
  EXPECT_EQ(badges(), (Badges{{"E", "5"}, {"L", "3"}, {"R", "2"}, {"T", "5"}}));
  EXPECT_TRUE(c.zheimobj->activeSelf()) << "the bought tool's button is covered";

  release("RET");
  run(2.0);
  EXPECT_EQ(badges(), (Badges{{"E", "4"}, {"L", "3"}, {"R", "1"}, {"T", "4"}}));
  release("LETTER");
  run(2.0);
  EXPECT_EQ(badges(), (Badges{{"E", "2"}, {"L", "2"}, {"R", "-"}, {"T", "2"}}));
  EXPECT_TRUE(grey("R"));
  EXPECT_FALSE(grey("E"));
  // Grey to look at, not only tinted: the spent key's face is the grey disc.
  EXPECT_NE(faceOf("R").find("key_gray"), std::string::npos) << faceOf("R");
  EXPECT_NE(faceOf("E").find("key_gold"), std::string::npos) << faceOf("E");

  // The grey key is refused in a swipe; the others are taken.
  KeyParent::keys.clear();
  keyOf("R")->panduan();
  EXPECT_TRUE(KeyParent::keys.empty());
  keyOf("L")->panduan();
  EXPECT_EQ(KeyParent::keys.size(), 1u);
  keyOf("L")->clear();
  // With the pointer: L, across the grey R, on to E; the swipe keeps L and E only.
  auto at = [&](const char* letter) { return keyOf(letter)->view().rect().worldPosition().xy(); };
  input_.pointerDown(at("L"));
  frame();
  input_.pointerMove(at("R"));
  frame();
  EXPECT_EQ(KeyParent::keys, (std::vector<KeyParent*>{keyOf("L")}));
  input_.pointerMove(at("E"));
  frame();
  EXPECT_EQ(KeyParent::keys, (std::vector<KeyParent*>{keyOf("L"), keyOf("E")}));
  EXPECT_EQ(*c.xText->str, "LE");
  input_.pointerUp(at("E"));
  frame();
  run(1.0);

  // Pressing the locked button again charges nothing.
  buy();
  c.buykeybtn();  // even a press that got through while locked
  EXPECT_EQ(coins(), 750);
}

TEST_F(KeyToolTest, ThePurchaseHoldsWhenTheLevelIsResumedAndEndsWithIt) {
  openLevel(20, "LETTER-LETTER;RET;LET;TEL", 1000);
  buy();
  run(1.0);
  release("RET");
  run(2.0);
  const Badges afterRet{{"E", "4"}, {"L", "3"}, {"R", "1"}, {"T", "4"}};
  ASSERT_EQ(badges(), afterRet);

  // Leaving and coming back: the badges are there at once (no pop), nothing charged again.
  ASSERT_TRUE(screens_->load("Game_0"));
  ShareClass::level = 20;
  frame();
  EXPECT_TRUE(KeyParent::buykey);
  EXPECT_EQ(badges(), afterRet);
  EXPECT_EQ(coins(), 750);
  EXPECT_FALSE(toolButton()->isInteractable());

  // The next level: the tool is offered again and not active.
  ShareClass::level = 21;
  ASSERT_TRUE(screens_->load("Game_0"));
  frame();
  run(1.0);
  EXPECT_FALSE(KeyParent::buykey);
  EXPECT_FALSE(prefs().hasKey(kKeyToolLevelKey));
  EXPECT_TRUE(toolButton()->isInteractable());
  EXPECT_EQ(badges(), (Badges{{"E", "-"}, {"L", "-"}, {"R", "-"}, {"T", "-"}}));
  for (const char* letter : {"E", "L", "R", "T"}) EXPECT_FALSE(grey(letter)) << letter;
}

TEST_F(KeyToolTest, WhereTheToolIsNotForSaleOrTooDearNothingIsBought) {
  struct Case {
    const char* name;
    int level;
    int coins;
    int guideLevel;  // "KeyGuide1_0"
    bool offered;
  };
  const Case cases[] = {
      {"level index 15", 15, 1000, -1, false},
      {"before the tutorial's level", 22, 1000, 25, false},
      {"249 coins", 20, 249, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    content(std::vector<std::string>(40, "CAT-CAT;ACT;AT"));
    prefs().setInt("TotalCoin", c.coins);
    prefs().setInt(ShareClass::FINISHNUM(), c.level);
    prefs().setInt(kKeyGuideKey, c.guideLevel);
    ShareClass::level = c.level;
    Game2Control& g = open();
    run(1.0);
    EXPECT_EQ(toolButton()->isInteractable(), c.offered);
    EXPECT_EQ(g.keybuyTextobj->activeSelf(), c.level >= 16);
    g.buykeybtn();  // straight at the controller, past the locked button
    run(1.0);
    EXPECT_EQ(coins(), c.coins - (c.offered && c.coins >= 250 ? 250 : 0));
    EXPECT_FALSE(KeyParent::buykey);
    EXPECT_EQ(toolButton()->isInteractable(), c.offered) << "a refused purchase gives it back";
    prefs().deleteKey(kKeyToolLevelKey);
  }
}

TEST_F(KeyToolTest, LettersRevealedByHintsCountUntilTheirWordIsComplete) {
  Game2Control& c = openLevel(20, "CAT-AT;CAT;ACT", 5000);
  buy();
  run(1.0);
  const Badges start{{"A", "3"}, {"C", "2"}, {"T", "3"}};
  ASSERT_EQ(badges(), start);
  // Hints until AT is complete; before that the revealed letters change no count.
  for (int i = 0; i < 9 && std::find(c.vstrF.begin(), c.vstrF.end(), "AT") == c.vstrF.end(); ++i) {
    EXPECT_EQ(badges(), start) << "after " << i << " hints";
    c.hintbtn();
    run(1.0);
  }
  ASSERT_EQ(c.vstrF, std::vector<std::string>{"AT"}) << "the hints completed AT first";
  run(1.0);
  // CAT's first letter is on the board by a hint, and C still counts 2.
  const int cat = static_cast<int>(std::find(c.wordStr.begin(), c.wordStr.end(), "CAT") -
                                   c.wordStr.begin());
  EXPECT_EQ(c.valuearr[cat][0]->Vtype, 1);
  EXPECT_EQ(badges(), (Badges{{"A", "2"}, {"C", "2"}, {"T", "2"}}));
}

TEST_F(KeyToolTest, TheTutorialIsDueOnceFromItsSavedLevel) {
  struct Case {
    const char* name;
    std::optional<int> saved;
    int level;
    bool due;
    int after;
  };
  const Case cases[] = {
      {"first level start ever, at index 3", std::nullopt, 3, false, 16},
      {"first level start ever, at index 20", std::nullopt, 20, false, 25},
      {"below its level", 16, 15, false, 16},
      {"at its level", 16, 16, true, -1},
      {"past its level", 25, 40, true, -1},
      {"shown already", -1, 40, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.saved) {
      prefs().setInt(kKeyGuideKey, *c.saved);
    } else {
      prefs().deleteKey(kKeyGuideKey);
    }
    ShareClass::level = c.level;
    EXPECT_EQ(buyKeyYd::isYd(), c.due);
    EXPECT_EQ(prefs().getInt(kKeyGuideKey), c.after);
  }
}

TEST_F(KeyToolTest, TheTutorialGivesOneFreeUseThenCloses) {
  prefs().setInt(kKeyGuideKey, 16);
  Game2Control& c = openLevel(16, "LETTER-LETTER;RET;LET;TEL", 0, false);
  View* panel = screenView("MaskPanel/Theme_buyKeyYd");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_TRUE(buyKeyYd::flag);
  EXPECT_EQ(prefs().getInt(kKeyGuideKey), -1);
  // The tool's button is lifted above the dim layer, wearing the free badge.
  View* lifted = screenView("MaskPanel/Theme_buyKeyYd/keytool/buykey");
  ASSERT_NE(lifted, nullptr);
  Button* b = lifted->getComponent<Button>();
  ASSERT_TRUE(b->isInteractable());
  // The back key does nothing before the demonstration is over.
  tanchuang::nowPopup()->tyback();
  EXPECT_TRUE(panel->activeInHierarchy());

  b->click();
  frame();
  EXPECT_EQ(coins(), 0) << "free in the tutorial";
  EXPECT_EQ(prefs().getInt(kKeyToolLevelKey), 16);
  run(1.5);
  EXPECT_TRUE(KeyParent::buykey);
  EXPECT_EQ(badges(), (Badges{{"E", "5"}, {"L", "3"}, {"R", "2"}, {"T", "5"}}));
  auto* yd = buyKeyYd::single.get();
  ASSERT_NE(yd, nullptr);
  ASSERT_NE(yd->liftedKey(), nullptr);
  EXPECT_EQ(yd->liftedKey(), c.keylist.front());
  EXPECT_TRUE(c.keylist.front()->yinimage->view().activeSelf());
  const std::string letter = c.keylist.front()->tvalue();
  EXPECT_NE(yd->content->text().find(letter), std::string::npos) << yd->content->text();
  EXPECT_NE(screenView("buttons/keytool/buykey"), nullptr) << "the button is back in its place";

  tanchuang::nowPopup()->tyback();
  run(0.5);
  EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf());
  EXPECT_FALSE(c.keylist.front()->yinimage->view().activeSelf());
  EXPECT_EQ(c.keylist.front()->view().parent(), valueKeyarry::single->KeyPanel);

  // The next start of this level: no tutorial again, the tool still active.
  ASSERT_TRUE(screens_->load("Game_0"));
  frame();
  EXPECT_EQ(screenView("MaskPanel/Theme_buyKeyYd"), nullptr);
  EXPECT_TRUE(KeyParent::buykey);
  EXPECT_EQ(coins(), 0);
}

}  // namespace
}  // namespace lantern::testing
