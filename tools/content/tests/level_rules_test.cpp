/*
 * Pins the rules that turn words and verses into levels: star spelling, board layout, Bible pages,
 * the growth of the letter wheel and the choice of bonus words. The page tests build their input
 * from made-up verses and levels that hold only letters, then turn the page labels back into verse
 * numbers to prove that no verse is lost, repeated or out of order. No input files are needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "bible_pages.h"
#include "board_layout.h"
#include "level_builder.h"

namespace lantern::content {
namespace {

// In mixed case the stars are the lower-case letters, so "GRAce" has 2. A word in a single case
// has one star per letter, which is why "GRACE" and "grace" both give 5.
TEST(SpecialWord, StarCountFollowsTheCase) {
  struct Case {
    const char* spelled;
    int stars;
  } cases[] = {{"Grace", 4}, {"GRACE", 5}, {"grace", 5}, {"GRAce", 2}, {"GRACe", 1}};
  for (const auto& c : cases) EXPECT_EQ(starCount(c.spelled), c.stars) << c.spelled;
}

TEST(SpecialWord, SpellingGivesTheWantedStars) {
  EXPECT_EQ(spellSpecial("GRACE", 4), "Grace");
  EXPECT_EQ(spellSpecial("GRACE", 2), "GRAce");
  EXPECT_EQ(spellSpecial("GRACE", 5), "GRACE");
  // Spelling and counting must be inverse to each other. For the seven letters of PROPOSE, 2 stars
  // leave two lower-case letters at the end, and 7 stars need the single-case spelling.
  for (int stars = 2; stars <= 7; ++stars)
    EXPECT_EQ(starCount(spellSpecial("PROPOSE", stars)), stars);
}

TEST(BoardLayout, ChoosesColumnsAndCellSizeLikeTheBoard) {
  // In the same 900 by 500 area the fifth word brings a second column, and the width then sets the
  // cell: 900 / 10.1 is about 89.1. With two words the height sets it: 500 / 3.5 is about 142.9.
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
  // Each hidden letter becomes one underscore, so the masked text keeps the length and the
  // positions of the full text.
  EXPECT_EQ(maskText("And God said, Let", "AD"), "_n_ Go_ s_i_, Let");
}

// Two short chapters of the same verse.
std::vector<Verse> sampleVerses(int perChapter = 4) {
  std::vector<Verse> verses;
  for (int ch = 1; ch <= 2; ++ch) {
    for (int v = 1; v <= perChapter; ++v)
      verses.push_back({"Genesis", ch, v, "And God saw the light, that it was good."});
  }
  return verses;
}

std::vector<Level> levelsWith(std::vector<const char*> letters) {
  std::vector<Level> levels;
  // Only the wheel letters are filled in; the page tests depend on nothing else in a level.
  for (const char* l : letters) levels.push_back({l, {}, {}, ""});
  return levels;
}

// The verses a run of pages reads, in order, as "chapter:verse" (parts once, at their first).
std::vector<std::string> versesRead(const std::vector<Page>& pages) {
  std::vector<std::string> out;
  for (const Page& p : pages) {
    // The chapter is whatever follows the last space of the title, so "Genesis Chapter 2" gives
    // "2".
    const std::string ch = p.title.substr(p.title.rfind(' ') + 1);
    std::string label = p.label;
    if (label.find('(') != std::string::npos) {
      // Of a split verse only the first part counts: "Verse 2 (1/2)" is cut down to "Verse 2", and
      // "Verse 2 (2/2)" is passed over, so the verse is listed once.
      if (label.find("(1/") == std::string::npos) continue;
      label = label.substr(0, label.find(" ("));
    }
    const std::string nums = label.substr(label.find(' ') + 1);
    const auto dash = nums.find('-');
    // "Verses 1-2" leaves "1-2", so a is 1 and b is 2. Without a dash, `substr` takes the whole
    // string and b equals a.
    const int a = std::stoi(nums.substr(0, dash));
    const int b = dash == std::string::npos ? a : std::stoi(nums.substr(dash + 1));
    for (int v = a; v <= b; ++v) out.push_back(ch + ":" + std::to_string(v));
  }
  return out;
}

TEST(BiblePages, RangesAreContiguousAndALevelThatAddsNothingStartsAPage) {
  // SAW then AWS: the second reveals nothing new, so it must open the next page.
  auto levels = levelsWith({"CAT", "DOG", "SAW", "AWS", "TIN", "GOD", "HUT"});
  auto pages = buildPages(sampleVerses(), levels);
  // The level index the next page must start at. `first` and `last` are both inclusive, so a gap
  // or an overlap between pages shows up as a mismatch, and the final value must equal the number
  // of levels.
  int expect = 0;
  bool awsStartsAPage = false;
  for (const Page& p : pages) {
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

TEST(BiblePages, EveryVerseIsReadInOrderAndTheLastChapterIsFinished) {
  // Different chapter lengths move the page breaks against the chapter end and the end of the
  // level list, so the last chapter has to be completed in each case.
  for (int perChapter : {4, 5, 6, 7}) {
    auto pages = buildPages(sampleVerses(perChapter),
                            levelsWith({"CAT", "DOG", "SAW", "TIN", "GOD", "HUT", "NOW", "LOG"}));
    std::vector<std::string> want;
    const auto read = versesRead(pages);
    ASSERT_FALSE(read.empty());
    // The last entry looks like "2:4", so its first character is the chapter; this works because
    // the sample chapters have one digit. The expected list then runs to the end of that chapter,
    // and stopping halfway through it fails.
    const int chapters = read.back()[0] - '0';
    for (int ch = 1; ch <= chapters; ++ch) {
      for (int v = 1; v <= perChapter; ++v) want.push_back(std::to_string(ch) + ":" + std::to_string(v));
    }
    EXPECT_EQ(read, want) << perChapter << " verses a chapter";
  }
}

TEST(BiblePages, AVerseTooLongForThePageIsSplitIntoPartsThatEachHaveALevel) {
  std::vector<Verse> verses = sampleVerses();
  const std::string clause = "and God saw the light upon the waters of the deep, ";
  verses[1].text = "And it was so; " + clause + clause + clause + clause + "and it was good.";
  // Guards the premise: the 235 characters built above must exceed the page limit, or nothing
  // would be split.
  ASSERT_GT(verses[1].text.size(), kPageMaxChars);
  auto pages = buildPages(verses, levelsWith({"CAT", "DOG", "SAW", "TIN", "GOD", "HUT", "NOW"}));
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(pages[0].label, "Verse 1");
  EXPECT_EQ(pages[1].label, "Verse 2 (1/2)");
  EXPECT_EQ(pages[2].label, "Verse 2 (2/2)");
  // A split removes just the space at the cut, so joining the parts with one space must restore
  // the verse.
  EXPECT_EQ(pages[1].full + " " + pages[2].full, verses[1].text);
  for (const Page& p : pages) {
    EXPECT_LE(p.full.size(), kPageMaxChars) << p.label;
    EXPECT_GE(p.last, p.first) << p.label;
  }
  // The split verse takes one place in the reading order, and the verse after it follows directly.
  EXPECT_EQ(versesRead(pages).at(1), "1:2");
  EXPECT_EQ(versesRead(pages).at(2), "1:3");
}

TEST(BiblePages, LongVersesSplitAtClauseBoundaries) {
  // In the two-comma case the cuts would give 6 and 15 characters or 13 and 8, and the second pair
  // is more even. In the three-part case two parts of 10 and the dropped space cover 21
  // characters, one short of the 22 needed.
  struct Case {
    std::string text;
    std::size_t maxChars;
    std::vector<std::string> parts;
  } cases[] = {
      // The semicolon wins over the commas, though it gives less even parts.
      {"Aa bb, cc dd; ee ff, gg hh ii jj", 20, {"Aa bb, cc dd;", "ee ff, gg hh ii jj"}},
      // Of two commas the one that gives even parts.
      {"Aa bb, cc dd, ee ff gg", 15, {"Aa bb, cc dd,", "ee ff gg"}},
      // Three parts where two cannot hold it.
      {"Aaaa: bbbb: cccc: dddd", 10, {"Aaaa:", "bbbb:", "cccc: dddd"}},
      // A clause longer than a page is cut between words.
      {"Aaa bbb ccc ddd eeee", 12, {"Aaa bbb ccc", "ddd eeee"}},
      {"Short enough.", 20, {"Short enough."}},
  };
  for (const Case& c : cases) {
    const auto parts = splitVerse(c.text, c.maxChars);
    EXPECT_EQ(parts, c.parts) << c.text;
    for (const std::string& p : parts) EXPECT_LE(p.size(), c.maxChars) << c.text;
  }
  // The first word alone is longer than 10 characters and has no space to cut at, so the split
  // must fail rather than break a word.
  EXPECT_THROW(splitVerse("Aaaaaaaaaaaaaaaaaaaaa bb", 10), std::runtime_error);
  EXPECT_EQ(partLabel(26, 1, 2), "Verse 26 (1/2)");
}

TEST(BiblePages, ALevelWithNoLetterOfItsPageIsRefused) {
  // X, Y and Z do not occur in the sample verse. CAT is acceptable although C is absent too,
  // because A and T are there to reveal.
  EXPECT_THROW(buildPages(sampleVerses(), levelsWith({"CAT", "XYZ"})), std::runtime_error);
}

TEST(WheelRamp, WheelsGrowByTheirLevelsWithEasierOnesBetween) {
  struct Deadline {
    int letters, byNumber;
  } deadlines[] = {{4, 8}, {5, 25}, {6, 80}, {7, 250}};
  for (const Deadline& d : deadlines) {
    // `wheelLetters` counts levels from 0 while the deadlines count from 1, hence the `first + 1`
    // below.
    int first = 0;
    while (wheelLetters(first) < d.letters) ++first;
    EXPECT_LE(first + 1, d.byNumber) << d.letters << " letters";
  }
  EXPECT_EQ(wheelLetters(0), 3);
  int climb = 0, longest = 0, maxSoFar = 3;
  for (int i = 1; i < kLevelCount; ++i) {
    const int n = wheelLetters(i);
    EXPECT_LE(n, maxSoFar + 1) << "level " << i;
    EXPECT_GE(n, maxSoFar - 1) << "level " << i;
    // Updated after the two checks: with the new size already included, the limit of one letter
    // above the largest wheel so far could never fail.
    maxSoFar = std::max(maxSoFar, n);
    if (i >= 7) {
      // Counts the levels since the wheel last shrank, equal sizes included: sizes 5, 4, 4, 5 give
      // 0, 1, 2 from the drop on. A limit of 5 therefore forces a smaller wheel at least every
      // sixth level once the opening levels are past.
      climb = n < wheelLetters(i - 1) ? 0 : climb + 1;
      longest = std::max(longest, climb);
    }
  }
  EXPECT_LE(longest, 5);
  // A larger wheel never holds fewer board words than a smaller one at the same level.
  for (int i = 0; i < kLevelCount; ++i) {
    for (int n = 3; n < 7; ++n) EXPECT_LE(targetWords(n, i), targetWords(n + 1, i)) << i;
  }
}

TEST(BonusWords, OnlyTheBoardsLengthsAndNeverABoardWord) {
  const std::vector<std::string> spellable = {"do", "dolt", "dot", "lo", "lot", "old", "told", "to"};
  // Board DOLT, LOT, TOLD: three and four letters; DOT and OLD are bonus words, DO, LO and TO
  // have a length no board word has.
  EXPECT_EQ(bonusWords(spellable, {"LOT", "DOLT", "TOLD"}),
            (std::vector<std::string>{"DOT", "OLD"}));
  // Lengths 2 and 4 are allowed here, so DOT, LOT and OLD drop out for their length, and TO and
  // DOLT because they are on the board.
  EXPECT_EQ(bonusWords(spellable, {"TO", "DOLT"}), (std::vector<std::string>{"DO", "LO", "TOLD"}));
}

}  // namespace
}  // namespace lantern::content
