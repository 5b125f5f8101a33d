// The rules of the hints on their own: the cell order, the discounted price and the letter the
// letter hint picks.
#include "aids/hint_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

// A board of words with every cell empty; a hint marks its cell revealed.
struct Board {
  std::vector<std::string> words;
  std::vector<std::vector<int>> state;
  explicit Board(std::vector<std::string> w) : words(std::move(w)) {
    for (const std::string& word : words) state.emplace_back(word.size(), 0);
  }
  std::vector<int> lengths() const {
    std::vector<int> out;
    for (const std::string& w : words) out.push_back(static_cast<int>(w.size()));
    return out;
  }
  // The letter the next hint shows, or "" when it shows none.
  std::string hint(Point& cursor, int keys) {
    auto cell = nextHintCell(lengths(), keys, cursor, [this](int j, int i) {
      return state[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
    });
    if (!cell) return "";
    state[static_cast<std::size_t>(cell->y)][static_cast<std::size_t>(cell->x)] = 1;
    return std::string(1,
                       words[static_cast<std::size_t>(cell->y)][static_cast<std::size_t>(cell->x)]);
  }
};

TEST(HintOrder, ColumnByColumnOverEveryWordThenNothing) {
  Board board({"CAT", "CATS", "ACT"});
  Point cursor;
  std::string shown;
  for (int i = 0; i < 11; ++i) shown += board.hint(cursor, 4);
  EXPECT_EQ(shown, "CCAAACTTTS") << "first letters, second letters, third letters, then the S";
  EXPECT_EQ(board.hint(cursor, 4), "") << "an eleventh hint finds nothing";
}

TEST(HintOrder, CellsAlreadyShownAreSkippedAndTheCursorNeverGoesBack) {
  Board board({"CAT", "CATS", "ACT"});
  // CATS was swiped: every cell shown; ACT's first letter was hinted before.
  board.state[1] = {2, 2, 2, 2};
  board.state[2][0] = 1;
  Point cursor;
  EXPECT_EQ(board.hint(cursor, 4), "C");
  EXPECT_EQ(cursor, Point(0, 0));
  EXPECT_EQ(board.hint(cursor, 4), "A") << "CAT's second letter: column 0 is done";
  EXPECT_EQ(cursor, Point(1, 0));
  EXPECT_EQ(board.hint(cursor, 4), "C");
  EXPECT_EQ(cursor, Point(1, 2));
  EXPECT_EQ(board.hint(cursor, 4), "T");
  EXPECT_EQ(board.hint(cursor, 4), "T");
  EXPECT_EQ(board.hint(cursor, 4), "");
}

TEST(HintOrder, OnlyLetterPositionsBelowTheKeyCountAreSearched) {
  Board board({"AB", "ABCDE"});
  Point cursor;
  std::string shown;
  for (int i = 0; i < 6; ++i) shown += board.hint(cursor, 3);
  EXPECT_EQ(shown, "AABBC");
}

TEST(HintPrice, DiscountIsSeventyPercentTruncatedForLabelAndChargeAlike) {
  struct Case {
    int price, coins;
  } cases[] = {{60, 42}, {90, 62}, {100, 70}, {170, 118}, {180, 125}, {330, 230}, {0, 0}, {1, 0}};
  for (const Case& c : cases) EXPECT_EQ(discountedHintPrice(c.price), c.coins) << c.price;
}

TEST(LetterHint, KeyLetterSplitsSinglesFromRepeatedLetters) {
  EXPECT_EQ(keyletter("LETTER", false), "LR");
  EXPECT_EQ(keyletter("LETTER", true), "LRET");
  EXPECT_EQ(keyletter("TEAMS", false), "TEAMS");
  EXPECT_EQ(getKeyNumdic('T', {"LETTER", "TET", "AB"}), 4);
}

TEST(LetterHint, PicksAmongSinglesBySecondLargestOrLargestCount) {
  struct Case {
    const char* name;
    std::string wheel;
    std::vector<std::string> words;
    std::string candidates;
  } cases[] = {
      // Counts T 4, E 3, A 2, M 1, S 1: no repeated letter, so the second-largest count (3).
      {"NoRepeatTakesSecondLargest", "TEAMS", {"MET", "TEA", "SET", "AT"}, "E"},
      // Counts T 5, A 5, E 3, ...: equal values count separately, so the second-largest is 5.
      {"EqualCountsCountTwice", "TEAMS", {"TEA", "TEA", "TEA", "AT", "AT"}, "TA"},
      // LETTER repeats E and T; its singles L (3) and R (2): the largest count wins.
      {"RepeatTakesLargest", "LETTER", {"LETTER", "RET", "LET", "TEL"}, "L"},
      // A single in no word is dropped; the lone one left is the letter.
      {"LoneSingle", "LETTER", {"LET", "TEE"}, "L"},
      // TEETER's only single is R: picked when a word holds it, nothing to pick when none does.
      {"OnlySingle", "TEETER", {"TEE", "TEETER"}, "R"},
      {"SingleInNoWord", "TEETER", {"TEE"}, ""},
      {"NoSingleAtAll", "EETT", {"TEE"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(letterHintCandidates(c.wheel, c.words), c.candidates) << c.name;
  }
}

}  // namespace
}  // namespace lantern
