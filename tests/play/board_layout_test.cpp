// The board's word order, column choice and placement, on the numbers the layout rules give.
#include "play/board_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "play_test_support.h"
#include "state/generalfunction.h"

namespace lantern {
namespace {

struct ColumnCase {
  const char* name;
  std::vector<int> lengths;
  float panx, pany;
  int columns;
  float size;
};

class ColumnChoiceTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnChoiceTest, PicksTheCountWithTheLargestCells) {
  const ColumnCase& c = GetParam();
  ColumnChoice choice = chooseColumns(c.lengths, c.panx, c.pany);
  EXPECT_EQ(choice.count, c.columns);
  EXPECT_NEAR(choice.size, c.size, 1e-3f);
  EXPECT_LE(choice.size, c.pany / 3.5f + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ColumnChoiceTest,
    ::testing::Values(
        // Two columns of 3 rows; the wider column holds 4- and 5-letter words: w = 4.3 + 5.4 + 0.4.
        ColumnCase{"FiveWordsTwoColumns", {3, 3, 4, 4, 5}, 900, 500, 2, 900 / 10.1f},
        // Below five words only one column is tried; the height decides: u = 5.
        ColumnCase{"FourWordsOneColumn", {3, 3, 4, 4}, 900, 500, 1, 100},
        // Two words would make cells of 500 / 2.6; the cap keeps them at pany / 3.5.
        ColumnCase{"TwoWordsCapped", {3, 4}, 900, 500, 1, 500 / 3.5f},
        // A narrow board: one column of long words is limited by the width.
        ColumnCase{"WidthLimited", {7, 7, 7}, 300, 900, 1, 300 / 7.6f},
        // Seven words on a wide board: two columns of 4 rows (u = 5) beat three (w = 15.9).
        ColumnCase{"SevenWords", {3, 3, 3, 4, 4, 5, 6}, 1500, 500, 2, 100},
        ColumnCase{"NoWords", {}, 900, 500, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardUnits, HeightAndWidthUnits) {
  // rows 3, u = 4/5 + 3.
  EXPECT_FLOAT_EQ(boardHeightUnit(5, 2), 3.8f);
  EXPECT_FLOAT_EQ(boardHeightUnit(5, 1), 6.2f);
  EXPECT_EQ(boardRows(7, 3), 3);
  // Four columns over five words: the last column repeats the longest word.
  EXPECT_FLOAT_EQ(boardWidthUnit({3, 3, 4, 4, 5}, 4), 3.2f + 4.3f + 5.4f + 5.4f + 1.2f);
}

TEST(BoardPlacement, TwoWordsSitAtThirdsOfTheHeight) {
  const std::vector<int> lengths{3, 4};
  ColumnChoice choice = chooseColumns(lengths, 900, 500);
  auto places = placeWords(lengths, choice, 900, 500);
  ASSERT_EQ(places.size(), 2u);
  EXPECT_NEAR(places[0].first.y, -500.0f / 3 - 60, 1e-3);
  EXPECT_NEAR(places[1].first.y, -2 * 500.0f / 3 - 60, 1e-3);
  const float s = 500 / 3.5f;
  EXPECT_NEAR(places[0].first.x, s / 2 + (900 - s * 3.2f) / 2 + 60, 1e-3);
  EXPECT_NEAR(places[1].first.x, s / 2 + (900 - s * 4.3f) / 2 + 60, 1e-3);
}

TEST(BoardPlacement, OneColumnRowsStepByTheRowUnit) {
  const std::vector<int> lengths{3, 3, 4, 4};
  ColumnChoice choice = chooseColumns(lengths, 900, 500);
  auto places = placeWords(lengths, choice, 900, 500);
  const float h = 100;  // pany / u(1) = 500 / 5
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(places[i].first.y, -1.2f * h * i - (0.7f * h + 60), 1e-3) << i;
  }
}

TEST(BoardPlacement, ColumnsAreCentredAndAdvanceByTheirLastWord) {
  const std::vector<int> lengths{3, 3, 4, 4, 5};
  ColumnChoice choice = chooseColumns(lengths, 900, 500);
  auto places = placeWords(lengths, choice, 900, 500);
  const float s = 900 / 10.1f;
  const float h = 500 / 3.8f;
  const float top = 0.7f * h + 60;
  const float x0 = s / 2 + (900 - s * 10.1f) / 2 + 60;
  const float x1 = x0 + 0.3f * s + 1.1f * s * 4;  // the first column ends with a 4-letter word
  const Vec2 expected[] = {
      {x0, -top}, {x0, -1.2f * h - top}, {x0, -2.4f * h - top}, {x1, -top}, {x1, -1.2f * h - top}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(places[i].first.x, expected[i].x, 1e-3) << i;
    EXPECT_NEAR(places[i].first.y, expected[i].y, 1e-3) << i;
  }
}

TEST(BoardPlacement, NoColumnIsLeftWithoutWords) {
  for (int n = 1; n <= 14; ++n) {
    for (int first = 3; first <= 5; ++first) {
      std::vector<int> lengths;
      for (int i = 0; i < n; ++i) lengths.push_back(first + i * 4 / n);
      ColumnChoice choice = chooseColumns(lengths, 972, 1000);
      EXPECT_LE((choice.count - 1) * boardRows(n, choice.count), n - 1) << n;
    }
  }
}

struct SortCase {
  const char* name;
  std::vector<std::string> in, out;
};

class WordOrderTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(WordOrderTest, ShortestFirstThenAlphabetical) {
  std::vector<std::string> words = GetParam().in;
  Generalfunction::cipaixu(words);
  EXPECT_EQ(words, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WordOrderTest,
    ::testing::Values(
        SortCase{"ByLength", {"TACT", "CAT", "ACT"}, {"ACT", "CAT", "TACT"}},
        SortCase{
            "EqualLengthAlphabetical", {"TEA", "EAT", "ATE", "ETA"}, {"ATE", "EAT", "ETA", "TEA"}},
        SortCase{"DuplicatesKeepTogether", {"CAT", "ACT", "CAT"}, {"ACT", "CAT", "CAT"}},
        SortCase{"CaseDoesNotBeatLetters", {"bad", "Bad", "Abc"}, {"Abc", "bad", "Bad"}},
        SortCase{"Single", {"GO"}, {"GO"}}, SortCase{"Empty", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardArea, SetPanVKeepsAMarginOf110) {
  Engine::resetStatics();
  Generalfunction::setPanV({1015.2f, 900});
  EXPECT_FLOAT_EQ(Generalfunction::panx, 905.2f);
  EXPECT_FLOAT_EQ(Generalfunction::pany, 790);
  Engine::resetStatics();
  EXPECT_EQ(Generalfunction::panx, 0);
}

}  // namespace
}  // namespace lantern

namespace lantern::testing {
namespace {

struct FinishCase {
  int finishLevel, nowLevel;
  bool finished;
};

class FinishPlayTest : public PlayTest, public ::testing::WithParamInterface<FinishCase> {};

// With ten playable levels: finished once "FinishLevel" reaches 10 and "NowLevel" the last index.
TEST_P(FinishPlayTest, EveryPlayableLevelFinished) {
  ShareClass::MaxEnglishLevel = 10;
  prefs_->setInt("MaxEnglishLevels", 10);
  prefs_->setInt(ShareClass::FINISHNUM(), GetParam().finishLevel);
  prefs_->setInt(ShareClass::NOWL(), GetParam().nowLevel);
  EXPECT_EQ(Generalfunction::isFinishPlay(), GetParam().finished);
}

INSTANTIATE_TEST_SUITE_P(Progress, FinishPlayTest,
                         ::testing::Values(FinishCase{10, 9, true}, FinishCase{10, 10, true},
                                           FinishCase{9, 9, false}, FinishCase{10, 8, false},
                                           FinishCase{0, 0, false}));

}  // namespace
}  // namespace lantern::testing
