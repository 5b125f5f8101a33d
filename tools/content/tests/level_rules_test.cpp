/*
 * Checks the rules that shape a level: how letter case carries a special word's star count, how
 * words are ordered and sized on the board, and how Bible verses are shared out as pages over runs
 * of levels. The page tests use made-up verses and levels that carry just letters, so the expected
 * ranges and labels follow from the data in the test.
 */
#include <gtest/gtest.h>

#include "bible_pages.h"
#include "board_layout.h"
#include "level_builder.h"

namespace lantern::content {
namespace {

// In a word of mixed case the lower-case letters are the stars: "GRAce" has 2. A word in a single
// case counts in full, so "GRACE" and "grace" both give 5.
TEST(SpecialWord, StarCountFollowsTheCase) {
  struct Case {
    const char* spelled;
    int stars;
  } cases[] = {{"Grace", 4}, {"GRACE", 5}, {"grace", 5}, {"GRAce", 2}, {"GRACe", 1}};
  for (const auto& c : cases) EXPECT_EQ(starCount(c.spelled), c.stars) << c.spelled;
}

TEST(SpecialWord, SpellingGivesTheWantedStars) {
  // The first (length - stars) letters are upper case: 5 - 4 = 1 gives "Grace". With stars equal
  // to the length, the word comes back in capitals.
  EXPECT_EQ(spellSpecial("GRACE", 4), "Grace");
  EXPECT_EQ(spellSpecial("GRACE", 2), "GRAce");
  EXPECT_EQ(spellSpecial("GRACE", 5), "GRACE");
  for (int stars = 2; stars <= 7; ++stars)
    EXPECT_EQ(starCount(spellSpecial("PROPOSE", stars)), stars);
}

TEST(BoardLayout, ChoosesColumnsAndCellSizeLikeTheBoard) {
  auto five = fitBoard({"CCCCC", "AAA", "BBB", "DDDD", "EEEE"}, 900, 500);
  EXPECT_EQ(five.columns, 2);
  EXPECT_FLOAT_EQ(five.cellSize, 900.0f / 10.1f);
  auto four = fitBoard({"AAA", "BBB", "CCCC", "DDDD"}, 900, 500);
  EXPECT_EQ(four.columns, 1);
  EXPECT_FLOAT_EQ(four.cellSize, 100.0f);
  auto two = fitBoard({"AAA", "BBBB"}, 900, 500);
  EXPECT_FLOAT_EQ(two.cellSize, 500.0f / 3.5f);
  EXPECT_EQ(fitBoard({}).cellSize, 0.0f);
}

TEST(BoardLayout, BoardOrderIsLengthThenAlphabet) {
  std::vector<std::string> w = {"CAT", "AT", "ACT", "TACT"};
  sortBoardOrder(w);
  EXPECT_EQ(w, (std::vector<std::string>{"AT", "ACT", "CAT", "TACT"}));
}

TEST(BiblePages, MaskHidesTheLettersInEitherCase) {
  EXPECT_EQ(maskText("And God said, Let", "AD"), "_n_ Go_ s_i_, Let");
}

std::vector<Verse> sampleVerses() {
  std::vector<Verse> verses;
  for (int v = 1; v <= 40; ++v) {
    // Integer division puts verses 1-19 in chapter 1, 20-39 in chapter 2 and 40 in chapter 3; the
    // verse number runs on across chapters.
    verses.push_back({"Genesis", 1 + v / 20, v, "And God saw the light, that it was good."});
  }
  return verses;
}

std::vector<Level> levelsWith(std::vector<const char*> letters) {
  std::vector<Level> levels;
  for (const char* l : letters) levels.push_back({l, {}, {}, ""});
  return levels;
}

TEST(BiblePages, RangesAreContiguousAndALevelThatAddsNothingStartsAPage) {
  // SAW then AWS: the second reveals nothing new, so it must open the next page.
  auto levels = levelsWith({"CAT", "DOG", "SAW", "AWS", "TIN", "GOD", "HUT"});
  auto pages = buildPages(sampleVerses(), levels);
  int expect = 0;
  bool awsStartsAPage = false;
  for (const Page& p : pages) {
    // A page must begin right after the previous one ended; the check after the loop then shows
    // that the last page reaches the last level.
    EXPECT_EQ(p.first, expect);
    EXPECT_GE(p.last, p.first);
    EXPECT_EQ(p.masked.size(), p.full.size());
    EXPECT_EQ(p.title.rfind("Genesis Chapter ", 0), 0u);
    if (p.first == 3) awsStartsAPage = true;
    expect = p.last + 1;
  }
  EXPECT_EQ(expect, static_cast<int>(levels.size()));
  EXPECT_TRUE(awsStartsAPage);
  EXPECT_EQ(pages[0].label, "Verses 1-2");  // two short verses fit one page
}

TEST(BiblePages, AVerseTooLongForTheCardIsLeftOut) {
  std::vector<Verse> verses = sampleVerses();
  verses[1].text = std::string(kPageMaxChars - 10, 'a') + " and God saw it.";  // 206 characters
  auto pages = buildPages(verses, levelsWith({"CAT", "DOG", "SAW"}));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].label, "Verse 1");
  EXPECT_EQ(pages[1].label, "Verses 3-5");  // verse 2 fits no page, so the reading skips it
  for (const Page& p : pages) EXPECT_LE(p.full.size(), kPageMaxChars);
  EXPECT_EQ(pages[1].first, pages[0].last + 1);
}

TEST(BiblePages, ALevelWithNoLetterOfItsPageIsRefused) {
  // The sample verse has no X, Y or Z, so the second level would uncover nothing on its page.
  EXPECT_THROW(buildPages(sampleVerses(), levelsWith({"CAT", "XYZ"})), std::runtime_error);
}

}  // namespace
}  // namespace lantern::content
