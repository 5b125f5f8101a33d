// The hint and the letter hint on the real level screen: what they charge, which cells they
// reveal, the token that flies, completing words and levels, and what a resumed level restores.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "ads/new_celue.h"
#include "aids/hint_order.h"
#include "aids/hintshake_p.h"
#include "aids/mulhint.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "aids/hintyd.h"
#include "play/controller_test_support.h"
#include "rewards/scjinbi.h"
#include "shell/tanchuang.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern::testing {
namespace {

class HintScreenTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    // The first level's swipe guide has been seen: these cases play under no dim layer.
    prefs().setInt("PlayGuide", 1);
  }
  void click(const std::string& path) {
    View* v = screenView(path);
    ASSERT_NE(v, nullptr) << path;
    Button* b = v->getComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    b->click();
    frame();
  }
  int coins() { return prefs().getInt("TotalCoin"); }
  // The cells of word `word` as letters, "." for an empty cell.
  std::string shown(int word) {
    std::string out;
    for (WordParent* cell : controller().valuearr[word]) {
      out += cell->Vtype == 0 ? "." : cell->value.empty() ? "?" : cell->value;
    }
    return out;
  }
  std::vector<int> states(int word) {
    std::vector<int> out;
    for (WordParent* cell : controller().valuearr[word]) out.push_back(cell->Vtype);
    return out;
  }
  int word(const std::string& w) {
    const auto& words = controller().wordStr;
    return static_cast<int>(std::find(words.begin(), words.end(), w) - words.begin());
  }
  View* token() {
    View* hint = screenView("buttons/hint");
    for (const auto& child : hint->children()) {
      if (child->getComponent<ArcMove>() && !child->isDestroyed()) return child.get();
    }
    return nullptr;
  }
};

TEST_F(HintScreenTest, AHintChargesTheShownPriceAndFliesItsLetterToTheCell) {
  content({"CATS-CAT;CATS;ACT"});
  prefs().setInt("TotalCoin", 500);
  prefs().setInt("HintPrice", 60);
  Game2Control& c = open();
  run(1.0);
  EXPECT_EQ(c.HintPriceText->text(), "60");
  const int cat = word("CAT");

  click("buttons/hint");
  EXPECT_EQ(coins(), 440);
  EXPECT_EQ(scjinbi::single->coin, 440);
  EXPECT_EQ(prefs().getInt("HintGuide1_0"), 1);
  ASSERT_EQ(c.wordStr.front(), "ACT") << "the board lists ACT first";
  EXPECT_EQ(states(0)[0], 3) << "reserved while the token flies";
  View* flying = token();
  ASSERT_NE(flying, nullptr);
  const Vec3 target = c.valuearr[0][0]->view().rect().worldPosition();
  run(0.25);
  EXPECT_GT(flying->rect().localScale().x, 1.0f) << "it grows toward the cell's size";
  EXPECT_NE(flying->rect().worldPosition(), target);
  run(0.35);
  EXPECT_EQ(token(), nullptr) << "landed and gone";
  EXPECT_EQ(states(0), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(shown(0), "A..");
  // The next hint takes the first letter of the next word.
  click("buttons/hint");
  run(0.6);
  EXPECT_EQ(shown(cat), "C..");
  EXPECT_EQ(coins(), 380);
  EXPECT_EQ(prefs().getString(ShareClass::FINISHWORD()), ";A00,C00,0000,");
}

TEST_F(HintScreenTest, WithFewerCoinsThanThePriceNothingChanges) {
  content({"CATS-CAT;CATS;ACT"});
  prefs().setInt("TotalCoin", 59);
  prefs().setInt("HintPrice", 60);
  Game2Control& c = open();
  run(1.0);
  click("buttons/hint");
  run(0.6);
  EXPECT_EQ(coins(), 59);
  EXPECT_EQ(token(), nullptr);
  for (std::size_t w = 0; w < c.valuearr.size(); ++w)
    EXPECT_EQ(shown(static_cast<int>(w)), std::string(c.wordStr[w].size(), '.'));
  EXPECT_FALSE(prefs().hasKey("HintGuide1_0"));
}

TEST_F(HintScreenTest, TheDiscountHoldsOnTheFrontierLevelOnlyAndLabelAndChargeAgree) {
  content({"CATS-CAT;CATS;ACT", "DOG-GOD;DOG", "SUNE-SUN;USE;NUN"});
  prefs().setInt("TotalCoin", 500);
  prefs().setInt("HintPrice", 90);
  prefs().setInt("HintState", 1);
  Game2Control& c = open();
  run(1.0);
  EXPECT_EQ(c.HintPriceText->text(), "62");
  click("buttons/hint");
  EXPECT_EQ(coins(), 438) << "62, as the label says";

  // Replaying level 1 once level 3 is the frontier: full price.
  prefs().setInt(ShareClass::FINISHNUM(), 2);
  ShareClass::level = 0;
  c.sucClear();
  run(1.0);
  EXPECT_EQ(c.HintPriceText->text(), "90");
  click("buttons/hint");
  EXPECT_EQ(coins(), 348);
}

TEST_F(HintScreenTest, HintsThatFillTheLastCellsFindTheWordsAndCompleteTheLevel) {
  content({"DOG-GOD;DOG", "CATS-CAT;CATS;ACT"});
  prefs().setInt("TotalCoin", 100);
  prefs().setInt("HintPrice", 10);
  Game2Control& c = open();
  run(1.0);
  for (int i = 0; i < 4; ++i) click("buttons/hint");
  EXPECT_TRUE(c.vstrF.empty()) << "two columns: no word is complete yet";
  click("buttons/hint");
  EXPECT_EQ(c.vstrF, (std::vector<std::string>{"DOG"})) << "its last letter found it";
  EXPECT_FALSE(c.sucflag);
  click("buttons/hint");
  EXPECT_EQ(c.vstrF.size(), 2u) << "the sixth letter finds the last word";
  EXPECT_TRUE(c.sucflag);
  EXPECT_TRUE(ShareClass::MaskPanel()->activeSelf()) << "input is blocked while it completes";
  EXPECT_EQ(coins(), 40);
  run(4.0);
  EXPECT_EQ(states(0), (std::vector<int>{2, 2, 2})) << "found words show in full";
  EXPECT_EQ(prefs().getInt(ShareClass::FINISHNUM()), 1);
  EXPECT_EQ(prefs().getInt(ShareClass::NOWL()), 1);
  EXPECT_FALSE(prefs().hasKey(ShareClass::FINISHWORD()));
  click("buttons/hint");
  EXPECT_EQ(coins(), 40) << "nothing left to reveal: nothing charged";
}

TEST_F(HintScreenTest, AResumedLevelShowsItsHintedLetters) {
  content({"CATS-CAT;CATS;ACT"});
  prefs().setInt("TotalCoin", 100);
  prefs().setInt("HintPrice", 10);
  open();
  run(1.0);
  click("buttons/hint");
  click("buttons/hint");
  run(0.6);
  const std::string record = prefs().getString(ShareClass::FINISHWORD());
  // Leave and come back: a new screen, the same level.
  open();
  run(1.0);
  EXPECT_EQ(prefs().getString(ShareClass::FINISHWORD()), record);
  EXPECT_EQ(shown(word("ACT")), "A..");
  EXPECT_EQ(shown(word("CAT")), "C..");
  EXPECT_EQ(states(word("ACT"))[0], 1);
  // The cursor starts over but passes the revealed cells.
  click("buttons/hint");
  run(0.6);
  EXPECT_EQ(shown(word("CATS")), "C...");
  EXPECT_EQ(coins(), 70);
}

// ---- the letter hint ----

// Thirty easy levels, then the letter hint's own.
std::vector<std::string> levelsUpTo(const std::string& thirtyFirst) {
  std::vector<std::string> levels(30, "DOG-GOD;DOG");
  levels.push_back(thirtyFirst);
  return levels;
}

class LetterHintTest : public HintScreenTest {
 protected:
  Game2Control& openLevel30(const std::string& line, int coinsHeld) {
    content(levelsUpTo(line));
    prefs().setInt("TotalCoin", coinsHeld);
    prefs().setInt(ShareClass::FINISHNUM(), 30);
    ShareClass::level = 30;
    Game2Control& c = open();
    run(1.0);
    return c;
  }
  View* button() { return screenView("buttons/multihint"); }
  // The text of the label at `path`; a path that is gone or holds no text fails the test with it
  // (and gives a text no label reads, so the comparison after it fails as well).
  std::string label(const std::string& path) {
    View* v = screenView(path);
    if (!v) {
      ADD_FAILURE() << "no view at " << path;
      return "<no view at " + path + ">";
    }
    Text* text = v->getComponent<Text>();
    if (!text) {
      ADD_FAILURE() << "no text on " << path;
      return "<no text on " + path + ">";
    }
    return text->text();
  }
};

TEST_F(LetterHintTest, TheFirstOneIsFreeWithItsTutorialAndRevealsEveryCellOfItsLetter) {
  // TEAMS has no repeated letter: E (3 times) has the second-largest count after T (4).
  openLevel30("TEAMS-MET;TEA;SET;AT", 0);
  // Its guide is open and holds the button above the dim layer.
  const std::string lifted = "MaskPanel/Theme_hintyd/multihint";
  ASSERT_NE(screenView(lifted), nullptr);
  ASSERT_TRUE(screenView(lifted)->activeSelf());
  EXPECT_EQ(label(lifted + "/badge/letter"), "E");
  EXPECT_EQ(label(lifted + "/price"), std::to_string(NewCelue::single.GetLetterHintsCoins(5)));
  EXPECT_EQ(hintyd::lastType, 1) << "the letter hint's tutorial was asked for";
  EXPECT_TRUE(Mulhint::Isyd());
  EXPECT_EQ(prefs().getInt("MulHintLevel1_0"), -1);

  // The press closes the guide and the hint is free.
  click(lifted);
  EXPECT_EQ(label("buttons/multihint/price"), "Free");
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(prefs().getInt("MulHintLevel1_0"), 30);
  run(0.6);
  EXPECT_EQ(shown(word("MET")), ".E.");
  EXPECT_EQ(shown(word("TEA")), ".E.");
  EXPECT_EQ(shown(word("SET")), ".E.");
  EXPECT_EQ(shown(word("AT")), "..");
  run(2.0);
  EXPECT_FALSE(button()->activeSelf()) << "hidden once its highlight has played";
  for (WordParent* cell : controller().valuearr[word("MET")]) {
    EXPECT_EQ(cell->view().rect().localScale().x, 1.0f);
  }
}

// A label looked up where there is none fails the test with its path instead of crashing it.
TEST_F(LetterHintTest, ALabelThatIsNotThereFailsWithItsPath) {
  prefs().setInt("MulHintLevel1_0", -1);
  openLevel30("LETTER-LETTER;RET;LET;TEL", 1000);
  EXPECT_NONFATAL_FAILURE(EXPECT_NE(label("buttons/multihint/no/such/label"), ""),
                          "no view at buttons/multihint/no/such/label");
  EXPECT_NONFATAL_FAILURE(EXPECT_NE(label("buttons/multihint"), ""), "no text on buttons/multihint");
  EXPECT_EQ(label("buttons/multihint/badge/letter"), "L");
}

TEST_F(LetterHintTest, APaidOneChargesByWheelSizeAndIsNotOfferedAgainInTheSameLevel) {
  prefs().setInt("MulHintLevel1_0", -1);
  // LETTER repeats E and T; of its singles L (3) beats R (2).
  openLevel30("LETTER-LETTER;RET;LET;TEL", 1000);
  const int price = NewCelue::single.GetLetterHintsCoins(6);
  ASSERT_TRUE(button()->activeSelf());
  EXPECT_EQ(label("buttons/multihint/badge/letter"), "L");
  EXPECT_FALSE(Mulhint::Isyd());
  click("buttons/multihint");
  EXPECT_EQ(coins(), 1000 - price);
  run(0.6);
  EXPECT_EQ(shown(word("LET")), "L..");
  EXPECT_EQ(shown(word("LETTER")), "L.....");
  click("buttons/multihint");
  EXPECT_EQ(coins(), 1000 - price) << "once per level";

  // Back into the same level: no second offer.
  open();
  run(1.0);
  EXPECT_FALSE(button()->activeSelf());
}

TEST_F(LetterHintTest, CellsShownBeforeAreFramedUnlessTheHintCompletesAWord) {
  struct Case {
    const char* name;
    bool completes;
  } cases[] = {{"NoWordCompleted", false}, {"MetCompleted", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    prefs().setInt("MulHintLevel1_0", -1);
    Game2Control& c = openLevel30("TEAMS-MET;TEA;SET;AT", 1000);
    // SET's E was hinted before; with M and T of MET shown too, the E completes MET.
    WordParent* shownE = c.valuearr[word("SET")][1];
    shownE->setValue("E", 1);
    if (k.completes) {
      c.valuearr[word("MET")][0]->setValue("M", 1);
      c.valuearr[word("MET")][2]->setValue("T", 1);
    }
    click("buttons/multihint");
    ASSERT_NE(shownE->kuang, nullptr);
    EXPECT_EQ(shownE->kuang->view().activeSelf(), !k.completes);
    if (k.completes) {
      EXPECT_EQ(c.vstrF, (std::vector<std::string>{"MET"}));
    }
    run(2.5);
    EXPECT_FALSE(button()->activeSelf()) << "hidden once its highlight has played";
    EXPECT_EQ(shownE->kuang->view().activeSelf(), !k.completes) << "framed until a word fills";
    release("AT");
    EXPECT_FALSE(shownE->kuang->view().activeSelf());
    prefs().deleteKey(ShareClass::FINISHWORD());
  }
}

TEST_F(LetterHintTest, TooFewCoinsOrNoLetterToRevealChangeNothing) {
  prefs().setInt("MulHintLevel1_0", -1);
  openLevel30("TEAMS-MET;TEA;SET;AT", 10);
  click("buttons/multihint");
  run(0.6);
  EXPECT_EQ(coins(), 10);
  EXPECT_EQ(shown(word("MET")), "...");
  EXPECT_TRUE(button()->activeSelf()) << "still offered";

  // TEETH's one single letter, H, is in no word: the button stays hidden.
  ShareClass::level = 30;
  content(levelsUpTo("TEETH-TEE;TET"));
  open();
  run(1.0);
  EXPECT_FALSE(button()->activeSelf());
}

TEST_F(LetterHintTest, BelowLevelThirtyItIsNeverOffered) {
  content(levelsUpTo("TEAMS-MET;TEA;SET;AT"));
  prefs().setInt(ShareClass::FINISHNUM(), 29);
  ShareClass::level = 29;
  open();
  run(1.0);
  EXPECT_FALSE(button()->activeSelf());
  EXPECT_FALSE(prefs().hasKey("MulHintLevel1_0"));
}

// ---- the hint button's attention ----

TEST_F(HintScreenTest, TheLampShakesAfterTwelveIdleSecondsOrFiveMisses) {
  content({"CATS-CAT;CATS;ACT"});
  open();
  View* lamp = screenView("buttons/hint/icon");
  run(10.5);
  EXPECT_EQ(lamp->rect().localRotationZ(), 0.0f);
  run(0.7);
  EXPECT_NE(lamp->rect().localRotationZ(), 0.0f) << "twelve ticks, the first at once";
  run(1.0);
  EXPECT_EQ(lamp->rect().localRotationZ(), 0.0f) << "upright again";
  EXPECT_GE(HintshakeP::timenum, 10);

  // Five unproductive words in a row.
  for (int i = 0; i < 5; ++i) release("XX");
  run(0.1);
  EXPECT_NE(lamp->rect().localRotationZ(), 0.0f);
  EXPECT_EQ(HintshakeP::cuowunum, 0);

  // While the mask is shown the idle count stands still.
  run(1.0);
  ShareEvent::MaskPanelset(true);
  const int before = HintshakeP::timenum;
  run(3.0);
  EXPECT_EQ(HintshakeP::timenum, before);
  ShareEvent::MaskPanelset(false);
}

}  // namespace
}  // namespace lantern::testing
