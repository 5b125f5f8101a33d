// The meaning hint on the real level screen: which word it shows, its charge once per level
// (also across a restart), the row mark, the card with the letters hidden, the configured level
// and price with their clamping.
#include "aids/meaning_hint.h"
#include "ads/new_celue.h"
#include "dictionary/dictionary_value.h"
#include "platform/gfx/text.h"
#include "play/controller_test_support.h"
#include "rewards/scjinbi.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

// Level index 9 is the tenth level, the first that offers the hint by default.
std::vector<std::string> levels() {
  std::vector<std::string> l(9, "CAT-CAT;ACT");
  l.push_back("DOGS-DOG;GOD;DOGS");
  l.push_back("SUN-SUN;NUS");
  return l;
}

std::string entry(const std::string& word, const std::string& type, const std::string& mean) {
  return R"({"word": ")" + word + R"(", "meanPart": [{"type": ")" + type +
         R"(", "mean": [{"meanAndex": [")" + mean + R"(", "an example"]}]}]})";
}

class MeaningHintTest : public ControllerTest {
 protected:
  // DOGS has no meaning unless asked for: the hint then takes a three-letter word.
  void definitions(bool dogs) {
    // Appended piece by piece: GCC 12's -O3 misreads `"[" + string` as an overlapping copy.
    std::string json = "[";
    json += entry("DOG", "n.", "a dog is a domestic animal; dogs bark");
    json += ",";
    json += entry("GOD", "n.", "a being worshipped");
    json += ",";
    json += entry("SUN", "n.", "the star at the centre");
    json += ",";
    json += entry("CAT", "n.", "a small feline");
    if (dogs) {
      json += ",";
      json += entry("DOGS", "v.", "follows closely");
    }
    ASSERT_TRUE(DictionaryValue::load(json + "]"));
  }
  Game2Control& play(int level, int coins) {
    content(levels());
    prefs().setInt(ShareClass::FINISHNUM(), level);
    prefs().setInt("TotalCoin", coins);
    ShareClass::level = level;
    Game2Control& c = open();
    run(1.5);
    return c;
  }
  MeaningHint& hint() {
    MeaningHint* h = MeaningHint::single.get();
    EXPECT_NE(h, nullptr);
    return *h;
  }
  std::string label() { return hint().priceText->text(); }
  meaningHintCard* card() { return dynamic_cast<meaningHintCard*>(tanchuang::nowPopup()); }
  void closeCard() {
    ASSERT_NE(card(), nullptr);
    card()->close();
    run(0.6);
  }
};

TEST_F(MeaningHintTest, ChoosesTheLongestOpenWordWithAMeaningInBoardOrder) {
  struct Case {
    bool dogsDefined;
    std::vector<std::string> found;
    std::optional<std::string> chosen;
  };
  const std::vector<std::string> board = {"DOG", "GOD", "DOGS"};
  const Case cases[] = {
      {true, {}, "DOGS"},
      {false, {}, "DOG"},              // the longest has no meaning; ties go by board order
      {false, {"DOG"}, "GOD"},         // a found word is not shown
      {true, {"DOGS"}, "DOG"},
      {false, {"DOG", "GOD"}, std::nullopt},  // only a word without a meaning is open
  };
  for (const Case& k : cases) {
    definitions(k.dogsDefined);
    EXPECT_EQ(MeaningHint::choose(board, k.found), k.chosen)
        << "DOGS defined " << k.dogsDefined << ", found " << k.found.size();
  }
  EXPECT_EQ(MeaningHint::masked("a dog is a Dog; dogs bark, dogged hotdog", "DOG"),
            "a ___ is a ___; ___s bark, ___ged hotdog");
}

TEST_F(MeaningHintTest, ChargesOnceALevelMarksTheRowAndShowsTheSameMeaningAgainForFree) {
  definitions(true);
  Game2Control& c = play(9, 100);
  ASSERT_TRUE(hint().view().activeSelf()) << "offered from the tenth level";
  EXPECT_EQ(label(), "60") << "the label is the charge";
  hint().press();
  run(0.6);
  EXPECT_EQ(prefs().getInt("TotalCoin"), 40);
  EXPECT_EQ(prefs().getString(MeaningHint::kKey), "9;DOGS");
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(card()->pattern->text(), "_ _ _ _") << "the letters stay hidden";
  EXPECT_EQ(card()->partText->text(), "v.");
  EXPECT_EQ(card()->meaningText->text(), "follows closely");
  const int row = static_cast<int>(std::find(c.wordStr.begin(), c.wordStr.end(), "DOGS") -
                                   c.wordStr.begin());
  EXPECT_EQ(hint().markedRow(), row);
  ASSERT_NE(hint().mark(), nullptr);
  EXPECT_TRUE(hint().mark()->activeInHierarchy());
  for (WordParent* cell : c.valuearr[static_cast<std::size_t>(row)]) {
    EXPECT_EQ(cell->Vtype, 0) << "no letter is revealed";
  }
  closeCard();
  EXPECT_EQ(label(), "Free");

  hint().press();
  run(0.6);
  EXPECT_EQ(prefs().getInt("TotalCoin"), 40) << "asked again: free";
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(card()->meaningText->text(), "follows closely");
  closeCard();

  // A restart on the same level: still bought, still marked.
  Game2Control& again = open();
  run(1.5);
  EXPECT_EQ(label(), "Free");
  EXPECT_EQ(hint().markedRow(), row);
  hint().press();
  run(0.6);
  EXPECT_EQ(prefs().getInt("TotalCoin"), 40);
  closeCard();

  // The word found: its mark goes.
  release("DOGS");
  run(2.0);
  EXPECT_FALSE(hint().mark() && hint().mark()->activeInHierarchy());

  // The next level charges again.
  (void)again;
  ShareClass::level = 10;
  prefs().setInt(ShareClass::FINISHNUM(), 10);
  open();
  run(1.5);
  EXPECT_EQ(label(), "60");
  EXPECT_EQ(hint().markedRow(), -1);
}

TEST_F(MeaningHintTest, TooFewCoinsNoMeaningOrAnEarlyLevelChargeNothing) {
  definitions(false);
  play(9, 59);
  hint().press();
  run(0.6);
  EXPECT_EQ(prefs().getInt("TotalCoin"), 59);
  EXPECT_EQ(card(), nullptr);
  EXPECT_FALSE(prefs().hasKey(MeaningHint::kKey));

  play(8, 500);
  EXPECT_FALSE(hint().view().activeSelf()) << "below the configured level";
}

TEST_F(MeaningHintTest, TheConfiguredLevelAndPriceAreReadAndKeptInRange) {
  definitions(true);
  struct Case {
    int price, level;
    int wantPrice, wantLevelIndex;
  };
  const Case cases[] = {
      {25, 3, 25, 2},
      {0, 1, 0, 0},
      {-5, -2, 60, 9},                                       // mistakes: the defaults
      {2000000000, 2000000000, NewCelue::kMaxMeaningHintPrice, NewCelue::kMaxMeaningHintLevel - 1},
  };
  content(levels());
  for (const Case& k : cases) {
    NewCelue::single.Usertype.MeaningHint_Price = k.price;
    NewCelue::single.Usertype.MeaningHint_Level = k.level;
    EXPECT_EQ(NewCelue::single.GetMeaningHintPrice(), k.wantPrice) << k.price;
    EXPECT_EQ(NewCelue::single.GetMeaningHintLevel(), k.wantLevelIndex) << k.level;
  }
  NewCelue::single.Usertype.MeaningHint_Price = 25;
  NewCelue::single.Usertype.MeaningHint_Level = 3;
  prefs().setInt(ShareClass::FINISHNUM(), 2);
  prefs().setInt("TotalCoin", 30);
  ShareClass::level = 2;
  open();
  run(1.5);
  ASSERT_TRUE(hint().view().activeSelf());
  EXPECT_EQ(label(), "25");
  hint().press();
  run(0.6);
  EXPECT_EQ(prefs().getInt("TotalCoin"), 5);
}

}  // namespace
}  // namespace lantern::testing
