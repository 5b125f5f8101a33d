#include "bible/read_bible.h"

#include "bible/letters.h"
#include "platform/gfx/font.h"
#include "state/share_class.h"
#include "state/state_test_support.h"

namespace lantern {
namespace {

using testing::StateTest;

// Three pages of one chapter and one of the next: levels 0-2, 3-5, 6-9, 10-10.
const char* const kPages =
    "Gen 1#Verse 1#0:2#__ th_ b________#In the beginning\n"
    "\n"
    "Gen 1#Verse 2#3:5#A_d th_ _a_th#And the earth\r\n"
    "Gen 1#Verse 3#6:9#L_t th___ b_ l_ght#Let there be light\n"
    "Gen 2#Verse 1#10:10#Th_s#Thus#ignored sixth field\n";

class ReadBibleTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    ShareClass::MaxEnglishLevel = 11;
    prefs().setInt("MaxEnglishLevels", 11);
  }
  std::string finish() { return prefs().getString(ShareClass::BibleFinish.str()); }
  int line() { return prefs().getInt(ShareClass::BibleLine.str()); }
  BibleReveal complete(int level, std::string_view letters) {
    ShareClass::level = level;
    return ReadBible::RecordLevel(letters);
  }
};

TEST_F(ReadBibleTest, PagesRangesAndProgress) {
  ASSERT_EQ(ReadBible::initFromText(kPages), 4);
  EXPECT_TRUE(ReadBible::problems().empty());
  EXPECT_EQ(ReadBible::GetContent(3).size(), 6u) << "fields after the fifth are kept, unused";
  EXPECT_EQ(ReadBible::GetContent(1)[1], "Verse 2");
  EXPECT_TRUE(ReadBible::GetContent(4).empty());
  EXPECT_TRUE(ReadBible::GetContent(-1).empty());
  EXPECT_EQ(ReadBible::SectionOfLevel, (std::vector<int>{2, 5, 9, 10}));

  struct Case {
    int level, line;
    bool finishes;
    int done, total;
  } cases[] = {
      {0, 0, false, 0, 3}, {1, 0, false, 1, 3}, {2, 0, true, 2, 3},   {3, 1, false, 0, 3},
      {4, 1, false, 1, 3}, {5, 1, true, 2, 3},  {6, 2, false, 0, 4},  {8, 2, false, 2, 4},
      {9, 2, true, 3, 4},  {10, 3, true, 0, 1},
  };
  for (const Case& c : cases) {
    ShareClass::level = c.level;
    EXPECT_EQ(ReadBible::GetLine(c.level), c.line) << c.level;
    EXPECT_EQ(ReadBible::GetLine(-1), c.line) << c.level;
    EXPECT_EQ(ReadBible::FinishBible(), c.finishes) << c.level;
    EXPECT_EQ(ReadBible::GetProgress(), (std::array<int, 2>{c.done, c.total})) << c.level;
    EXPECT_TRUE(ReadBible::covers(c.level));
  }
  // Past the last page the search gives up on the first page, and no verse covers the level.
  EXPECT_EQ(ReadBible::GetLine(11), 0);
  EXPECT_EQ(ReadBible::GetLine(500), 0);
  EXPECT_FALSE(ReadBible::covers(11));

  // Before any level is entered the current page is that of the last finished level.
  ShareClass::level = -1;
  prefs().setInt(ShareClass::FINISHNUM(), 4);
  EXPECT_EQ(ReadBible::GetLine(-1), 1);
  prefs().setInt(ShareClass::FINISHNUM(), 0);
  EXPECT_EQ(ReadBible::GetLine(-1), 0) << "a new player is on the first page";
}

TEST_F(ReadBibleTest, SectionsGroupConsecutivePagesOfOneTitle) {
  ReadBible::initFromText(kPages);
  const auto& sections = ReadBible::SectionDic();
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].first, "Gen 1");
  EXPECT_EQ(sections[1].first, "Gen 2");
  const SectionNode a = ReadBible::GetSectionNode("Gen 1");
  EXPECT_EQ(a.startLine, 0);
  EXPECT_EQ(a.lineCount, 3);
  EXPECT_EQ(a.startLevel, 0);
  EXPECT_EQ(a.endLevel, 9);
  const SectionNode b = ReadBible::GetSectionNode("Gen 2");
  EXPECT_EQ(b.startLine, 3);
  EXPECT_EQ(b.lineCount, 1);
  EXPECT_EQ(b.startLevel, 10);
  EXPECT_EQ(b.endLevel, 10);
  EXPECT_EQ(ReadBible::GetSectionStr(2), "Gen 1");
  EXPECT_EQ(ReadBible::GetSectionStr(9), "");
  EXPECT_EQ(ReadBible::GetSectionNode("Exodus 1").lineCount, 0);
}

TEST_F(ReadBibleTest, ABrokenLineStopsTheReadingWithItsLineNumber) {
  const std::string good = "A#1#0:1#_b#ab\n\nA#2#2:3#_d#cd\n";
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"A#3#4:5#_f", "4 fields"},
      {"A#3#4:5#_f#ef#", "fields"},  // an empty sixth field is still a field: fine
      {"A#3#4-5#_f#ef", "is not two levels"},
      {"A#3#4:x#_f#ef", "is not two levels"},
      {"A#3#4:99999999999#_f#ef", "is not two levels"},
      {"A#3#:5#_f#ef", "is not two levels"},
      {"A#3#5:4#_f#ef", "runs backwards"},
      {"A#3#4:5#_f#eff", "differ in length"},
      {"B#3#4:5#_f#ef\nA#4#6:7#_h#gh", "returns"},
  };
  for (const Case& c : cases) {
    const std::string text = good + c.line + "\nA#9#8:9#_j#ij\n";
    const int kept = ReadBible::initFromText(text, "bible");
    if (std::string_view(c.line) == "A#3#4:5#_f#ef#") {
      EXPECT_EQ(kept, 4) << "six fields are a page";
      continue;
    }
    const bool sectionCase = std::string_view(c.says) == "returns";
    EXPECT_EQ(kept, sectionCase ? 3 : 2) << c.line;
    ASSERT_EQ(ReadBible::problems().size(), 1u) << c.line;
    EXPECT_EQ(ReadBible::problems()[0].line, sectionCase ? 5 : 4) << c.line;
    EXPECT_EQ(ReadBible::problems()[0].file, "bible");
    EXPECT_NE(ReadBible::problems()[0].what.find(c.says), std::string::npos)
        << ReadBible::problems()[0].what;
    // The pages before it still work; the levels after them have no verse.
    ShareClass::level = 1;
    EXPECT_TRUE(ReadBible::FinishBible());
    EXPECT_TRUE(ReadBible::covers(3));
    EXPECT_FALSE(ReadBible::covers(sectionCase ? 6 : 4));
    ShareClass::level = 8;
    EXPECT_FALSE(ReadBible::RecordLevel("IJ").hasPage);
    EXPECT_FALSE(prefs().hasKey(ShareClass::BibleLine.str()));
  }
}

TEST_F(ReadBibleTest, TheAssetIsReadThroughTheZipReader) {
  writeAsset("bible", kPages);
  ReadBible::init();
  EXPECT_EQ(ReadBible::all.size(), 4u);
  EXPECT_TRUE(ReadBible::problems().empty());

  writeAsset("bible", kPages, "not the password");
  ReadBible::init();
  EXPECT_TRUE(ReadBible::all.empty());
  ASSERT_EQ(ReadBible::problems().size(), 1u);
  EXPECT_EQ(ReadBible::problems()[0].line, 0);
  EXPECT_FALSE(ReadBible::covers(0));

  writeAsset("bible", "\n\r\n");
  ReadBible::init();
  EXPECT_EQ(ReadBible::problems().size(), 1u) << "an empty text says so";
}

TEST_F(ReadBibleTest, BookkeepingOfCompletedLevels) {
  ReadBible::initFromText(kPages);
  // Level 0 on page 0 ("In the beginning": hidden I, E, G, N): its wheel holds N, I and T.
  BibleReveal r = complete(0, "NIT");
  ASSERT_TRUE(r.hasPage);
  EXPECT_EQ(r.line, 0);
  EXPECT_EQ(r.before, U"");
  EXPECT_EQ(r.added, U"NI") << "wheel order; T is not hidden on this page";
  EXPECT_FALSE(r.completesPage);
  EXPECT_EQ(line(), 0);
  EXPECT_EQ(finish(), "NI");

  // Every letter of this wheel is revealed already: nothing changes.
  r = complete(1, "IN");
  EXPECT_EQ(r.before, U"NI");
  EXPECT_EQ(r.added, U"");
  EXPECT_EQ(finish(), "NI");

  // The last level of the page: the page is done, the next one starts with nothing.
  r = complete(2, "BEG");
  EXPECT_EQ(r.added, U"EG");
  EXPECT_TRUE(r.completesPage);
  EXPECT_EQ(finish(), "");
  EXPECT_EQ(line(), 0);

  // The next page starts from nothing, and gathers its letters until its last level.
  r = complete(3, "DAN");
  EXPECT_EQ(r.line, 1);
  EXPECT_EQ(r.before, U"");
  EXPECT_EQ(r.added, U"N");
  EXPECT_EQ(line(), 1);
  EXPECT_EQ(finish(), "N");
  r = complete(4, "RED");
  EXPECT_EQ(r.before, U"N");
  EXPECT_EQ(r.added, U"RE");
  EXPECT_EQ(finish(), "NRE");
  r = complete(5, "TEA");
  EXPECT_TRUE(r.completesPage);
  EXPECT_EQ(finish(), "");

  complete(6, "LIE");
  EXPECT_EQ(line(), 2);
  EXPECT_EQ(finish(), "IE");
  // Replaying a level of an earlier page shows that page from nothing and saves nothing.
  r = complete(1, "NIT");
  EXPECT_TRUE(r.hasPage);
  EXPECT_EQ(r.line, 0);
  EXPECT_EQ(r.before, U"");
  EXPECT_EQ(r.added, U"NI");
  EXPECT_FALSE(r.saved);
  EXPECT_EQ(line(), 2);
  EXPECT_EQ(finish(), "IE");
  r = complete(7, "ERR");
  EXPECT_EQ(r.before, U"IE");
  EXPECT_EQ(r.added, U"R");
  EXPECT_EQ(finish(), "IER");

  // The last level of the game keeps its page's letters.
  r = complete(10, "SUN");
  EXPECT_TRUE(r.completesPage);
  EXPECT_EQ(line(), 3);
  EXPECT_EQ(finish(), "U");
}

TEST_F(ReadBibleTest, SavedLettersOfAnotherPageAreNotCarriedOver) {
  ReadBible::initFromText(kPages);
  prefs().setInt(ShareClass::BibleLine.str(), 0);
  prefs().setString(ShareClass::BibleFinish.str(), "IN");
  BibleReveal r = complete(3, "NAD");
  EXPECT_EQ(r.before, U"");
  EXPECT_EQ(r.added, U"N");
  EXPECT_EQ(finish(), "N");
  // Letters in the store that the page does not hide (an older text, a damaged key) are dropped.
  prefs().setString(ShareClass::BibleFinish.str(), "XNN\xff");
  r = complete(4, "E");
  EXPECT_EQ(r.before, U"N");
  EXPECT_EQ(finish(), "NE");
}

TEST_F(ReadBibleTest, ASavedPageThatDoesNotExistDoesNotStopTheBooks) {
  ReadBible::initFromText(kPages);
  for (int bad : {-5, 4, 2147483647}) {
    prefs().setInt(ShareClass::BibleLine.str(), bad);
    prefs().setString(ShareClass::BibleFinish.str(), "NI");
    BibleReveal r = complete(0, "NIT");
    EXPECT_TRUE(r.saved) << bad;
    EXPECT_EQ(r.before, U"") << bad;
    EXPECT_EQ(line(), 0) << bad;
    EXPECT_EQ(finish(), "NI") << bad;
  }
}

TEST_F(ReadBibleTest, LettersAreComparedByCodePointInUpperCase) {
  // "été": two bytes per hidden letter in the text, one "_" each in the masked text.
  prefs().setInt("MaxEnglishLevels", 1);
  ASSERT_EQ(ReadBible::initFromText("Été#1#0:0#_t_#été\n"), 1);
  EXPECT_EQ(ReadBible::missingLetters(decodeUtf8("_t_"), decodeUtf8("été")), U"É");
  BibleReveal r = complete(0, "TÉ");
  EXPECT_EQ(r.added, U"É");
  EXPECT_EQ(r.masked.size(), 3u);
  EXPECT_EQ(finish(), "É") << "the page is the game's last: its letters stay";

  struct Case {
    char32_t in, out;
  } cases[] = {{U'a', U'A'}, {U'Z', U'Z'}, {U'_', U'_'}, {U'é', U'É'}, {U'ÿ', U'Ÿ'}, {U'÷', U'÷'},
               {U'ß', U'ß'}, {U'ā', U'Ā'}, {U'ł', U'Ł'}, {U'ž', U'Ž'}, 
               {U'я', U'Я'}, {U'ё', U'Ё'}, {U'中', U'中'}};
  for (const Case& c : cases) EXPECT_EQ(upperLetter(c.in), c.out) << static_cast<int>(c.in);
}

}  // namespace
}  // namespace lantern
