/*
 * Writes small level, bonus and special tables as game assets, loads them with ReadPuzzle::init()
 * or initLanguage(), and checks what readGuan() then selects into puzzleW, moreW and sW. Tables
 * and selection are static, so content has to be written before loading, and loading has to come
 * before selecting. A line holds the wheel's letters, a dash, and words separated by semicolons;
 * the letters link a level to its bonus or special line. The remaining tests cover saved progress,
 * start-up order, and how damaged content shows up in problems(), problemOf() and the log.
 */
#include "state/read_puzzle.h"

#include <climits>

#include "platform/store/log.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state_test_support.h"

namespace lantern {
namespace {

using testing::StateTest;

class ReadPuzzleTest : public StateTest {
 protected:
  // Writes all three tables together, because an absent archive is reported as a problem of its
  // own and would mix with what a test is checking.
  void writeContent(const std::string& levels, const std::string& bonus,
                    const std::string& special) {
    writeAsset("English/en_level", levels);
    writeAsset("English/en_bonus", bonus);
    writeAsset("English/en_special", special);
  }
};

TEST_F(ReadPuzzleTest, BlankLinesDoNotCountAsLevels) {
  // Mixes bare newlines, CR LF pairs and a stray CR before TEA. DOG stands on the fifth line of
  // the file but is level index 1, and no CR may remain in puzzleW.
  writeContent("\n\nAT-AT;TA\r\n\r\nDOG-GOD;DOG;GO\n\n\rTEA-EAT;TEA;ATE\r\n", "", "");
  ReadPuzzle::init();
  ASSERT_EQ(ReadPuzzle::levelword.size(), 3u);
  struct Case {
    int guan;
    const char* line;
  } cases[] = {{0, "AT-AT;TA"}, {1, "DOG-GOD;DOG;GO"}, {2, "TEA-EAT;TEA;ATE"}};
  for (const Case& c : cases) {
    EXPECT_TRUE(ReadPuzzle::readGuan(c.guan));
    EXPECT_EQ(ReadPuzzle::puzzleW, c.line);
  }
  EXPECT_TRUE(ReadPuzzle::problems().empty());
}

// The part before the first dash is the key, and only the field right after it is used:
// "ACRE-ignored" ends at its dash. The expected values are optionals because "no bonus line" and
// "a bonus line with nothing in it" are different results.
TEST_F(ReadPuzzleTest, BonusAndSpecialWordsAreLookedUpByTheLevelsLetters) {
  writeContent(
      "ACT-CAT;ACT\nDOG-GOD;DOG\nTEA-EAT;TEA\nRACE-CARE;RACE;ACRE-ignored\nEMIT-TIME;ITEM\n",
      // ACT twice: the first line counts.
      "ACT-TAC;CTA\nACT-TACT\nRACE-ACER;CARE-ignored\nEMIT-\n",
      // ACT has bonus words, so its special line is ignored; DOG's second line too.
      "ACT-Cat\nDOG-God\nDOG-dog\nEMIT-Time\n");
  ReadPuzzle::init();
  struct Case {
    int guan;
    std::optional<std::string> moreW;
    std::optional<std::string> sW;
  } cases[] = {
      {0, "TAC;CTA", std::nullopt},     // bonus wins over special
      {1, std::nullopt, "God"},         // first special line of the letters
      {2, std::nullopt, std::nullopt},  // neither
      {3, "ACER;CARE", std::nullopt},   // further fields ignored
      {4, "", std::nullopt},            // an empty bonus field is still a bonus line
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ReadPuzzle::readGuan(c.guan)) << c.guan;
    EXPECT_EQ(ReadPuzzle::moreW, c.moreW) << c.guan;
    EXPECT_EQ(ReadPuzzle::sW, c.sW) << c.guan;
  }
  // The selection left by the loop's last case, index 4, is still in place here.
  EXPECT_EQ(ReadPuzzle::puzzleW, "EMIT-TIME;ITEM");
  EXPECT_EQ(ReadPuzzle::lettersOf(ReadPuzzle::puzzleW), "EMIT");
  // ACT, RACE and EMIT: the repeated ACT line adds no entry.
  EXPECT_EQ(ReadPuzzle::Dic.size(), 3u);
  // Only DOG is left. ACT and EMIT both have a bonus line, even though EMIT's is empty, and the
  // second DOG line is dropped.
  EXPECT_EQ(ReadPuzzle::sDic.size(), 1u);
}

TEST_F(ReadPuzzleTest, SelectingALevelClearsWhatTheLastOneHad) {
  writeContent("ACT-CAT;ACT\nDOG-GOD;DOG\n", "ACT-TAC\n", "DOG-God\n");
  ReadPuzzle::init();
  ASSERT_TRUE(ReadPuzzle::readGuan(0));
  // The first level must really have bonus words, or their absence after the next selection would
  // prove nothing.
  ASSERT_TRUE(ReadPuzzle::moreW);
  ASSERT_TRUE(ReadPuzzle::readGuan(1));
  EXPECT_FALSE(ReadPuzzle::moreW);
  EXPECT_EQ(ReadPuzzle::sW, "God");
  EXPECT_FALSE(ReadPuzzle::readGuan(2));  // beyond the file: nothing selected, no crash
  EXPECT_EQ(ReadPuzzle::puzzleW, "");
  EXPECT_FALSE(ReadPuzzle::sW);
  EXPECT_EQ(ReadPuzzle::problemOf(2), LevelProblem::OutOfRange);
  EXPECT_EQ(ReadPuzzle::problemOf(-1), LevelProblem::OutOfRange);
}

TEST_F(ReadPuzzleTest, LevelNumbersAtTheEndsOfTheIntRangeAreSimplyMissing) {
  writeContent("ACT-CAT;ACT\n", "", "");
  ReadPuzzle::init();
  struct Case {
    // The log shows the index plus one, worked out in a type wider than int: INT_MAX becomes
    // 2147483648, which a 32-bit int cannot hold, and INT_MIN becomes -2147483647.
    int guan;
    const char* logged;
  } cases[] = {
      {INT_MAX, "Level 2147483648 cannot be set up"},
      {INT_MIN, "Level -2147483647 cannot be set up"},
      {1, "Level 2 cannot be set up"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(ReadPuzzle::readGuan(c.guan)) << c.guan;
    EXPECT_EQ(ReadPuzzle::puzzleW, "") << c.guan;
    EXPECT_EQ(ReadPuzzle::problemOf(c.guan), LevelProblem::OutOfRange) << c.guan;
    EXPECT_TRUE(log.contains(c.logged)) << c.guan;
  }
}

// Each lower-case letter counts as one cell, so "GRace" gives 3 for a, c and e. With no lower-case
// letter the whole word counts, so "GRACE" gives 5.
TEST_F(ReadPuzzleTest, TheStarCountFollowsTheCaseOfTheSpecialWord) {
  struct Case {
    const char* word;
    int cells;
  } cases[] = {{"Grace", 4}, {"GRACE", 5}, {"grace", 5}, {"GRace", 3},
               {"LighT", 3}, {"A", 1},     {"a", 1},     {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(ReadPuzzle::specialStarCells(c.word), c.cells) << c.word;
}

// A missing NowLevel takes the value of FinishLevel, or 0 if that is missing too. A NowLevel ahead
// of FinishLevel raises it, as 15 does to 12, but only within the range of the levels. An
// out-of-range NowLevel is itself left as it was saved.
TEST_F(ReadPuzzleTest, ProgressIsSynchronisedBeforeTheContentLoads) {
  struct Case {
    const char* what;
    std::optional<int> finish;
    std::optional<int> now;
    std::optional<int> finishAfter;
    int nowAfter;
  } cases[] = {
      {"NowLevel absent", 12, std::nullopt, 12, 12},
      {"FinishLevel behind", 12, 15, 15, 15},
      {"replaying an old level", 12, 3, 12, 3},
      {"fresh", std::nullopt, std::nullopt, std::nullopt, 0},
      // A level index no level has is damage: it never becomes the player's progress.
      {"NowLevel past the levels", 12, 999999, 12, 999999},
      {"NowLevel negative", 12, -4, 12, -4},
      {"NowLevel at the end", 12, 20, 20, 20},
  };
  std::string levels;
  // Only the number of levels matters here. Valid indexes run from 0 to 19, yet 20 is still
  // accepted as progress because it means that every level is finished.
  for (int i = 0; i < 20; ++i) levels += "ACT-CAT;ACT\n";
  writeContent(levels, "", "");
  for (const Case& c : cases) {
    // Keys left by the previous case would otherwise pass for this player's saved progress.
    prefs().deleteAll();
    if (c.finish) prefs().setInt("EnglishFinishLevel", *c.finish);
    if (c.now) prefs().setInt("EnglishNowLevel", *c.now);
    ReadPuzzle::init();
    EXPECT_EQ(prefs().hasKey("EnglishFinishLevel"), c.finishAfter.has_value()) << c.what;
    if (c.finishAfter) {
      EXPECT_EQ(prefs().getInt("EnglishFinishLevel"), *c.finishAfter) << c.what;
    }
    ASSERT_TRUE(prefs().hasKey("EnglishNowLevel")) << c.what;
    EXPECT_EQ(prefs().getInt("EnglishNowLevel"), c.nowAfter) << c.what;
  }
}

TEST_F(ReadPuzzleTest, ContentThatCannotBeReadLeavesNoLevelAndSaysSo) {
  struct Case {
    const char* what;
    std::function<void(ReadPuzzleTest&)> prepare;
    const char* logged;
  } cases[] = {
      {"missing archives", [](ReadPuzzleTest&) {}, "[ZipUtility.UnzipFile]: English\\en_level"},
      {"wrong password",
       [](ReadPuzzleTest& t) {
         // These archives exist but do not open with the loader's password, so the failure comes
         // at a later stage than a missing file and logs a different message.
         t.writeAsset("English/en_level", "ACT-CAT;ACT\n", "Wrong#Pwd");
         t.writeAsset("English/en_bonus", "ACT-TAC\n", "Wrong#Pwd");
         t.writeAsset("English/en_special", "ACT-Act\n", "Wrong#Pwd");
       },
       "get file faild"},
      {"corrupt archive",
       [](ReadPuzzleTest& t) {
         t.writeAsset("English/en_level", std::string(3000, 'A') + "-CAT");
         auto file = t.dir_ / "Resources/English/en_level.zip";
         // A zip keeps its directory at the end of the file, so cutting off the second half
         // removes it. The special table is not written in this case and therefore counts as
         // missing.
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
         t.writeRawAsset("English/en_bonus", "not an archive at all");
       },
       "[ZipUtility.UnzipFile]: English\\en_level"},
  };
  for (const Case& c : cases) {
    // Archives from the previous case would otherwise still be found.
    std::filesystem::remove_all(dir_ / "Resources/English");
    c.prepare(*this);
    LogCapture log;
    ReadPuzzle::init();
    EXPECT_FALSE(ReadPuzzle::contentLoaded()) << c.what;
    EXPECT_TRUE(ReadPuzzle::Dic.empty()) << c.what;
    EXPECT_TRUE(ReadPuzzle::sDic.empty()) << c.what;
    EXPECT_TRUE(log.contains(c.logged)) << c.what;
    EXPECT_EQ(ReadPuzzle::problemOf(0), LevelProblem::NoContent) << c.what;
    EXPECT_FALSE(ReadPuzzle::readGuan(0)) << c.what;
    EXPECT_EQ(ReadPuzzle::puzzleW, "") << c.what;
    EXPECT_FALSE(ReadPuzzle::playerMessage(LevelProblem::NoContent).empty());
    std::vector<std::string> unreadable;
    for (const ContentProblem& p : ReadPuzzle::problems()) {
      if (p.line == 0) unreadable.push_back(p.file);
    }
    EXPECT_EQ(unreadable, (std::vector<std::string>{"English\\en_level", "English\\en_bonus",
                                                    "English\\en_special"}))
        << c.what;
  }
}

TEST_F(ReadPuzzleTest, LevelsStillPlayWhenOnlyTheBonusFileIsUnreadable) {
  writeAsset("English/en_level", "ACT-CAT;ACT\n");
  // Starts like a zip entry but holds no complete archive, so just this one table fails to load.
  writeRawAsset("English/en_bonus", "PK\x03\x04 damaged");
  writeAsset("English/en_special", "ACT-Cat\n");
  ReadPuzzle::init();
  ASSERT_TRUE(ReadPuzzle::readGuan(0));
  EXPECT_FALSE(ReadPuzzle::moreW);
  EXPECT_EQ(ReadPuzzle::sW, "Cat");  // with no bonus table, nothing overrides the special word
  ASSERT_EQ(ReadPuzzle::problems().size(), 1u);
  EXPECT_EQ(ReadPuzzle::problems()[0].file, "English\\en_bonus");
}

TEST_F(ReadPuzzleTest, ABrokenLevelLineKeepsItsPlaceAndCannotBePlayed) {
  // Seven lines are not blank, so there are seven levels, the broken ones included. Dropping a
  // broken line would shift every later level and with it the meaning of a player's saved level
  // number.
  writeContent("ACT-CAT;ACT\n\nBROKEN\nDOG-GOD;DOG\nEGG-\nTEA-EAT;;TEA\n-OWL\nOWL-LOW;OWL;\n",
               "ACT-TAC\nNODASH\n", "\nDOG God\nDOG-God\n");
  LogCapture log;
  ReadPuzzle::init();
  ASSERT_EQ(ReadPuzzle::levelword.size(), 7u);
  // The bad lines in turn: no dash, no words after the dash, an empty word between two semicolons,
  // no letters before the dash, and an empty word after the last semicolon.
  LevelProblem expected[] = {LevelProblem::None,    LevelProblem::BadLine, LevelProblem::None,
                             LevelProblem::BadLine, LevelProblem::BadLine, LevelProblem::BadLine,
                             LevelProblem::BadLine};
  for (int guan = 0; guan < 7; ++guan) {
    EXPECT_EQ(ReadPuzzle::problemOf(guan), expected[guan]) << guan;
    EXPECT_EQ(ReadPuzzle::readGuan(guan), expected[guan] == LevelProblem::None) << guan;
  }
  // The level after the broken one is still level 3, with its own special word.
  ASSERT_TRUE(ReadPuzzle::readGuan(2));
  EXPECT_EQ(ReadPuzzle::puzzleW, "DOG-GOD;DOG");
  EXPECT_EQ(ReadPuzzle::sW, "God");
  // Logged with file and line (counting the blank line) and the level number the player sees.
  EXPECT_TRUE(log.contains("English\\en_level line 3: level 2 cannot be played"));
  EXPECT_TRUE(log.contains("English\\en_level line 5: level 4 cannot be played"));
  EXPECT_TRUE(log.contains("English\\en_bonus line 2: "));
  EXPECT_TRUE(log.contains("English\\en_special line 2: "));
  // Five level lines, one bonus line and one special line.
  EXPECT_EQ(ReadPuzzle::problems().size(), 7u);
  EXPECT_FALSE(ReadPuzzle::playerMessage(LevelProblem::BadLine).empty());
  EXPECT_EQ(ReadPuzzle::Dic.size(), 1u);
}

// Each letter on the wheel is one key that a word can use once. Letters are compared exactly, so
// neither case nor accents are forgiven: É on the wheel does not supply E.
TEST_F(ReadPuzzleTest, ALineWithAWordTheWheelCannotSpellIsBroken) {
  struct Case {
    const char* line;
    bool playable;
  } cases[] = {
      {"ITS-IS;SIT", true},
      {"TACT-TACT;CAT", true},  // two T keys for two T's
      {"ÉTS-ÉT;TÉS", true},
      {"ITS-is;sit", false},  // the wheel shows I, T, S: no key for i or s
      {"ITS-IS;SIX", false},
      {"ITS-IS;SITS", false},  // one S key, two S's
      {"ÉTS-ET;TÉS", false},
  };
  std::string text;
  for (const Case& c : cases) text += std::string(c.line) + "\n";
  writeContent(text, "", "");
  LogCapture log;
  ReadPuzzle::init();
  ASSERT_EQ(ReadPuzzle::levelword.size(), std::size(cases));
  for (int guan = 0; guan < static_cast<int>(std::size(cases)); ++guan) {
    const Case& c = cases[guan];
    EXPECT_EQ(ReadPuzzle::problemOf(guan),
              c.playable ? LevelProblem::None : LevelProblem::BadLine)
        << c.line;
  }
  // Index 5 is level 6 to the player. IS can be spelled, so the message names SITS as the word at
  // fault.
  EXPECT_TRUE(log.contains("level 6 cannot be played: the word \"SITS\" cannot be spelled from "
                           "the letters \"ITS\""));
}

TEST_F(ReadPuzzleTest, StartUpSetsTheSavedLanguageThenRunsTheLaterStepsInOrder) {
  writeContent("ACT-CAT;ACT\n", "", "");
  std::vector<std::string> order;
  ShareEvent::changeEvent.subscribe([&] { order.push_back("language"); });
  // Looks at contentLoaded() from inside the step, so the recorded text shows whether the levels
  // were already there when the check ran.
  ReadPuzzle::startupSteps.signInCheck = [&] {
    order.push_back(ReadPuzzle::contentLoaded() ? "sign-in after levels" : "sign-in too early");
  };
  ReadPuzzle::startupSteps.dictionary = [&] { order.push_back("dictionary"); };
  ReadPuzzle::startupSteps.bible = [&] { order.push_back("bible"); };
  ReadPuzzle::init();
  // The steps are static and their lambdas refer to the local order vector, so they have to be
  // cleared before this test returns.
  ReadPuzzle::startupSteps = {};
  EXPECT_EQ(order,
            (std::vector<std::string>{"language", "sign-in after levels", "dictionary", "bible"}));
}

TEST_F(ReadPuzzleTest, AnUnknownSavedLanguageFallsBackToEnglish) {
  writeContent("ACT-CAT;ACT\n", "", "");
  // No language has this number. The fallback has to go as far as loading the English tables, not
  // just change the current language.
  prefs().setInt("Language", 7);
  LogCapture log;
  ReadPuzzle::init();
  EXPECT_EQ(ShareClass::languageNow(), English);
  EXPECT_TRUE(ReadPuzzle::contentLoaded());
  EXPECT_TRUE(log.contains("Saved language 7"));
}

TEST_F(ReadPuzzleTest, ReloadingALanguageReplacesTheTables) {
  writeContent("ACT-CAT;ACT\n", "ACT-TAC\n", "");
  ReadPuzzle::init();
  writeContent("DOG-GOD;DOG\nOWL-LOW;OWL\n", "", "OWL-Owl\n");
  // Loading again without init() must start from empty tables: the ACT bonus entry from the first
  // load may not survive, and index 1, which did not exist before, is now OWL.
  ReadPuzzle::initLanguage(English);
  ASSERT_EQ(ReadPuzzle::levelword.size(), 2u);
  EXPECT_TRUE(ReadPuzzle::Dic.empty());
  ASSERT_TRUE(ReadPuzzle::readGuan(1));
  EXPECT_EQ(ReadPuzzle::sW, "Owl");
}

}  // namespace
}  // namespace lantern
