/*
 * Tests the content rules from both sides: the committed archives must pass without an error, and
 * copies with one deliberate damage each must raise an error holding a known phrase. The archives
 * are read once and shared as constant texts, so a test that changes them works on its own copy. A
 * reference built from those same texts then exercises the rules on common words and chapter
 * lengths without the Debian data. The last test does need that data: it runs the generator again
 * and compares the archives byte for byte.
 */
#include "content_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include <fstream>
#include <functional>
#include <iterator>

#include "bible_pages.h"
#include "build_config.h"
#include "generator.h"
#include "test_paths.h"

namespace lantern::content {
namespace {

using testing::inputsMissing;

using testing::assetsDir;
using testing::listsDir;

// Read on the first call and kept for the whole run. If readAssets throws, the static stays unset
// and the next caller tries again.
const AssetTexts& committed() {
  static const AssetTexts texts = readAssets(assetsDir(), LANTERN_ASSET_PASSWORD);
  return texts;
}

// Looks for a part of the message, so a case need not spell out the level or line number around
// it.
bool anyErrorContains(const CheckResult& r, const std::string& part) {
  for (const std::string& e : r.errors) {
    if (e.find(part) != std::string::npos) return true;
  }
  return false;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// `index` counts from zero, and at() throws when it is past the last line. The text is rebuilt
// with a newline after each line, the last one included.
std::string replaceLine(const std::string& text, std::size_t index, const std::string& line) {
  auto lines = contentLines(text);
  lines.at(index) = line;
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(ContentCheck, CommittedAssetsKeepEveryRule) {
  // No reference is passed, so the outcome does not depend on the Debian data being installed.
  const CheckResult r = checkContent(committed(), readReviewedLists(listsDir()));
  // Reports every broken rule as a failure of its own instead of stopping at the first.
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  EXPECT_NE(r.report.find("Levels: 2360"), std::string::npos);
}

TEST(ContentCheck, BrokenContentIsCaught) {
  const ReviewedLists lists = readReviewedLists(listsDir());
  const auto levelLines = contentLines(committed().level);
  const auto bibleLines = contentLines(committed().bible);
  // The second level, written as LETTERS-WORD;WORD. Level index 1 lies in the first wheel band, so
  // `letters1` has three letters.
  const std::string level1 = levelLines.at(1);
  const std::string letters1 = level1.substr(0, level1.find('-'));

  // `breakIt` damages a copy of the committed texts, and `expected` is a part of the error that
  // must follow. The lambdas capture this test's locals by reference, so the table must not
  // outlive them.
  struct Case {
    const char* name;
    std::function<void(AssetTexts&)> breakIt;
    const char* expected;
  } cases[] = {
      {"unspellable word",
       [&](AssetTexts& t) {
         t.level =
             replaceLine(t.level, 1, letters1 + "-ZZZ;" + level1.substr(level1.find('-') + 1));
       },
       "cannot be spelled"},
      {"a letter more often than the wheel has it",
       [&](AssetTexts& t) {
         // One letter repeated once more than the wheel has places: letters CAT give CCCC, which
         // no three-letter wheel can hold.
         const std::string word(letters1.size() + 1, letters1[0]);
         t.level = replaceLine(t.level, 1, level1 + ";" + word);
       },
       "cannot be spelled"},
      {"lower-case word",
       [&](AssetTexts& t) { t.level = replaceLine(t.level, 1, level1 + ";" + lower(letters1)); },
       "bad word"},
      {"repeated letters", [&](AssetTexts& t) { t.level = replaceLine(t.level, 2, level1); },
       "repeat"},
      {"missing level", [&](AssetTexts& t) { t.level = replaceLine(t.level, 5, ""); },
       "levels, expected 2360"},
      {"no full-length word",
       [&](AssetTexts& t) {
         // Letters CAT give the board CA;AT. Both words can be spelled, but neither uses all three
         // letters.
         t.level = replaceLine(
             t.level, 1, letters1 + "-" + letters1.substr(0, 2) + ";" + letters1.substr(1, 2));
       },
       "no word uses all"},
      {"first word not two letters",
       [&](AssetTexts& t) {
         const std::string l0 = levelLines.at(0);
         const std::string letters0 = l0.substr(0, l0.find('-'));
         // Board words are ordered with the longest last, so this keeps a full-length word and
         // drops the two-letter word that has to lead the first level.
         std::string full = l0.substr(l0.rfind(';') + 1);
         t.level = replaceLine(t.level, 0, letters0 + "-" + full);
       },
       "swipe guide"},
      {"too many words",
       [&](AssetTexts& t) {
         // Sixteen words in all, while targetWords asks for at most 14 even on a seven-letter
         // wheel. Index 2359 is the last of the 2360 levels.
         std::string line = "ABCDEFG-ABCDEFG";
         for (int k = 0; k < 15; ++k) line += ";ABCDEF";
         t.level = replaceLine(t.level, 2359, line);
       },
       "too small to read"},
      {"blocked bonus word", [&](AssetTexts& t) { t.bonus += letters1 + "-CRAP\n"; },
       "blocked word CRAP"},
      {"special over a bonus line",
       [&](AssetTexts& t) {
         // Takes a level that has a bonus line and gives it a special word as well. Comparing with
         // the "-" included keeps key CAT from matching a wheel CATS.
         const std::string b = contentLines(t.bonus).at(0);
         const std::string key = b.substr(0, b.find('-'));
         for (const std::string& l : levelLines) {
           if (l.rfind(key + "-", 0) == 0)
             t.special += key + "-" + l.substr(l.rfind(';') + 1) + "\n";
         }
       },
       "would be ignored"},
      {"one-star special",
       [&](AssetTexts& t) {
         const std::string s = contentLines(t.special).at(0);
         std::string word = s.substr(s.find('-') + 1);
         // Raises every letter first and then lowers the last one: HOUSe has one lower-case
         // character, so by the rule of starCount it gives one star. Left all upper case it would
         // give five.
         for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         word.back() = static_cast<char>(std::tolower(static_cast<unsigned char>(word.back())));
         t.special = replaceLine(t.special, 0, s.substr(0, s.find('-')) + "-" + word);
       },
       "gives 1 stars"},
      {"gap in page ranges",
       [&](AssetTexts& t) {
         // The fields of a page line are title, verse label, range, masked text and full text.
         // Raising the start of the range by one, say 12:20 to 13:20, leaves a hole after the page
         // before.
         auto f = splitOn(bibleLines.at(3), '#');
         auto r = splitOn(f[2], ':');
         f[2] = std::to_string(std::stoi(r[0]) + 1) + ":" + r[1];
         t.bible =
             replaceLine(t.bible, 3, f[0] + "#" + f[1] + "#" + f[2] + "#" + f[3] + "#" + f[4]);
       },
       "does not follow on"},
      {"letter left visible",
       [&](AssetTexts& t) {
         // Puts the real letter back over the first underscore. Both texts keep their length, so
         // the length rule stays quiet.
         auto f = splitOn(bibleLines.at(0), '#');
         const std::size_t k = f[3].find('_');
         f[3][k] = f[4][k];
         t.bible =
             replaceLine(t.bible, 0, f[0] + "#" + f[1] + "#" + f[2] + "#" + f[3] + "#" + f[4]);
       },
       "masked text wrong"},
      {"one verse too long for the card",
       [&](AssetTexts& t) {
         // Doubles both texts in step, so they stay equal in length and the mask still fits; 100
         // characters become 201, then 403. The label names a single verse, as the case is about
         // one verse that is too long.
         auto f = splitOn(bibleLines.at(0), '#');
         while (f[4].size() <= kPageMaxChars) {
           f[3] += " " + f[3];
           f[4] += " " + f[4];
         }
         t.bible = replaceLine(t.bible, 0, f[0] + "#Verse 1#" + f[2] + "#" + f[3] + "#" + f[4]);
       },
       "characters"},
      {"page line with four fields",
       [&](AssetTexts& t) {
         auto f = splitOn(bibleLines.at(2), '#');
         t.bible = replaceLine(t.bible, 2, f[0] + "#" + f[1] + "#" + f[2] + "#" + f[3]);
       },
       "bible line 3: 4 fields"},
      {"range that is not two numbers",
       [&](AssetTexts& t) {
         auto f = splitOn(bibleLines.at(3), '#');
         t.bible = replaceLine(t.bible, 3, f[0] + "#" + f[1] + "#4:x#" + f[3] + "#" + f[4]);
       },
       "bible line 4: bad range"},
      {"masked text longer than the whole",
       [&](AssetTexts& t) {
         auto f = splitOn(bibleLines.at(0), '#');
         t.bible = replaceLine(t.bible, 0, f[0] + "#" + f[1] + "#" + f[2] + "#" + f[3] + "_#" + f[4]);
       },
       "bible line 1: masked and full text differ in length"},
      {"section title that returns",
       [&](AssetTexts& t) {
         // The first page of the third chapter takes the first chapter's title.
         const std::string first = splitOn(bibleLines.at(0), '#')[0];
         // Stops at the second change of title, so `k` is the first page of the third chapter:
         // titles A A B B C give k = 4. Title A then comes back after B.
         std::size_t k = 0;
         int changes = 0;
         for (std::size_t i = 1; i < bibleLines.size() && changes < 2; ++i) {
           if (splitOn(bibleLines[i], '#')[0] != splitOn(bibleLines[i - 1], '#')[0]) {
             ++changes;
             k = i;
           }
         }
         auto f = splitOn(bibleLines.at(k), '#');
         t.bible = replaceLine(t.bible, k, first + "#" + f[1] + "#" + f[2] + "#" + f[3] + "#" + f[4]);
       },
       "returns"},
      {"board word without definition",
       [&](AssetTexts& t) {
         // Renames the entry in the JSON, CAT to CATX, so the board word no longer finds its
         // definition. A failed ASSERT_NE leaves only this lambda; the loop below still runs its
         // check.
         const std::string w = level1.substr(level1.rfind(';') + 1);
         const std::string key = "{\"word\":\"" + w + "\"";
         const std::size_t at = t.space.find(key);
         ASSERT_NE(at, std::string::npos);
         t.space.replace(at, key.size(), "{\"word\":\"" + w + "X\"");
       },
       "has no definition"},
      {"bonus word of a length no board word has",
       [&](AssetTexts& t) {
         // The last level lies 2110 past the start of the seven-letter band at 249, and 2110 % 4
         // is 2, so it has a full seven-letter wheel. Its board words have at least three letters,
         // which makes a two-letter bonus word wrong.
         const std::string last = levelLines.back();
         t.bonus += last.substr(0, last.find('-')) + "-" + last.substr(0, 2) + "\n";
       },
       "has the length of no board word"},
      {"a verse skipped",
       [&](AssetTexts& t) {
         auto f = splitOn(bibleLines.at(1), '#');
         t.bible = replaceLine(t.bible, 1, f[0] + "#Verse 99#" + f[2] + "#" + f[3] + "#" + f[4]);
       },
       "a verse is skipped or repeated"},
      {"a split verse left unfinished",
       [&](AssetTexts& t) {
         // Finds the first page that opens a split verse and strips the part number from the page
         // after it: "Verse 7 (2/3)" becomes "Verse 7".
         std::size_t k = 0;
         while (k < bibleLines.size() && splitOn(bibleLines[k], '#')[1].find("(1/") == std::string::npos) ++k;
         ASSERT_LT(k + 1, bibleLines.size());
         auto f = splitOn(bibleLines.at(k + 1), '#');
         const std::string verse = f[1].substr(0, f[1].find(" ("));
         t.bible = replaceLine(t.bible, k + 1, f[0] + "#" + verse + "#" + f[2] + "#" + f[3] + "#" + f[4]);
       },
       "should be part 2/"},
      {"a label that names no verse",
       [&](AssetTexts& t) {
         auto f = splitOn(bibleLines.at(0), '#');
         t.bible = replaceLine(t.bible, 0, f[0] + "#Verse one#" + f[2] + "#" + f[3] + "#" + f[4]);
       },
       "is not \"Verse N\""},
      {"the wheel growing too late",
       [&](AssetTexts& t) {
         // buildLevels puts the first four-letter wheel at index 7, which is also the limit
         // rampDeadline(4) gives. With a three-letter level in its place the first one comes at
         // index 8, one level late.
         std::size_t first4 = 0;
         while (splitOn(levelLines.at(first4), '-')[0].size() < 4) ++first4;
         t.level = replaceLine(t.level, first4, levelLines.at(0));
       },
       "the first 4-letter wheel comes at level"},
  };
  for (const Case& c : cases) {
    AssetTexts t = committed();
    c.breakIt(t);
    const CheckResult r = checkContent(t, lists);
    // One damage may break several rules, as a copied level also repeats its letters, so further
    // errors are allowed and only the expected one is required.
    EXPECT_TRUE(anyErrorContains(r, c.expected))
        << c.name << ": no error containing '" << c.expected << "'";
  }
}

TEST(ContentCheck, MeasuredAgainstTheWordListsAndTheChapters) {
  const ReviewedLists lists = readReviewedLists(listsDir());
  // A reference of our own: every board and listed bonus word is common, and every chapter as
  // long as the pages read it.
  ContentReference ref;
  for (const std::string* text : {&committed().level, &committed().bonus}) {
    for (const std::string& line : contentLines(*text)) {
      for (const std::string& w : splitOn(line.substr(line.find('-') + 1), ';')) ref.commonWords.insert(w);
    }
  }
  for (const std::string& line : contentLines(committed().bible)) {
    const auto f = splitOn(line, '#');
    // Cuts a part number and takes the number after the last space or dash: "Verse 3-5" gives 5
    // and "Verse 7 (2/3)" gives 7. Later pages of a chapter overwrite earlier ones, so the last
    // page decides its length.
    const std::string label = f[1].substr(0, f[1].find(" ("));
    ref.chapterVerses[f[0]] = std::stoi(label.substr(label.find_last_of(" -") + 1));
  }
  const CheckResult whole = checkContent(committed(), lists, &ref);
  for (const std::string& e : whole.errors) ADD_FAILURE() << e;
  EXPECT_NE(whole.report.find("bonus coverage of common words"), std::string::npos);
  EXPECT_NE(whole.report.find("chapters read to their last verse"), std::string::npos);

  // The reference still holds the former bonus words as common, but no list offers them now, so
  // the coverage drops below the limit.
  AssetTexts noBonus = committed();
  noBonus.bonus.clear();
  noBonus.special.clear();
  EXPECT_TRUE(anyErrorContains(checkContent(noBonus, lists, &ref), "under 97 %"));

  // Makes one chapter a verse longer than its pages read, so its last page ends too early.
  ContentReference longer = ref;
  longer.chapterVerses.begin()->second += 1;
  EXPECT_TRUE(anyErrorContains(checkContent(committed(), lists, &longer), "ends at verse"));

  // Takes the last board word of the first level out of the common words while the level still
  // uses it.
  ContentReference rarer = ref;
  const std::string first = contentLines(committed().level).at(0);
  rarer.commonWords.erase(first.substr(first.rfind(';') + 1));
  EXPECT_TRUE(anyErrorContains(checkContent(committed(), lists, &rarer), "is not a common word"));
}

void quiet(const std::string&) {}

TEST(ContentGenerator, RerunGivesTheCommittedBytes) {
  const Inputs in;
  if (!missingInput(in).empty()) GTEST_SKIP() << inputsMissing(missingInput(in));
  const AssetTexts texts = generateTexts(in, listsDir(), kDefaultSeed, quiet);
  // The process id keeps runs at the same time out of each other's folder; remove_all clears what
  // an earlier run with the same id may have left.
  const auto dir = std::filesystem::temp_directory_path() / ("lantern_content_rerun-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  writeAssets(texts, dir, LANTERN_ASSET_PASSWORD, kDefaultSeed);
  for (const AssetFile* a :
       {&kLevelAsset, &kBonusAsset, &kSpecialAsset, &kBibleAsset, &kSpaceAsset}) {
    // Compares the raw archives, not the unpacked texts, so a change in how they are packed fails
    // as well. This is why writeAssets must get the same seed as generateTexts.
    auto bytes = [](const std::filesystem::path& p) {
      std::ifstream in(p, std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    EXPECT_EQ(bytes(dir / a->path), bytes(assetsDir() / a->path))
        << a->path << " differs from the committed file";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lantern::content
