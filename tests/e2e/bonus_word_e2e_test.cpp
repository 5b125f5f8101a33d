// Bonus words in the real binary on the shipped content: a level whose wheel spells DOT while its
// board does not hold it (DOLT, TOLD, say). Swiping DOT leaves the board as it was, flies to the
// bonus jar, counts once and is saved as the level's bonus word; a second DOT counts nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"
#include "e2e/shipped_levels.h"

namespace lantern::testing {
namespace {

bool has(const std::vector<std::string>& words, const std::string& w) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

TEST(BonusWordE2e, DotOnAWheelWhoseBoardLacksItCountsAsABonusWord) {
  const auto levels = shippedLevels(2360);
  ASSERT_EQ(levels.size(), 2360u);
  const ShippedLevel* level = nullptr;
  for (const ShippedLevel& lv : levels) {
    if (!has(lv.words, "DOT") && has(lv.bonus, "DOT")) {
      level = &lv;
      break;
    }
  }
  ASSERT_NE(level, nullptr) << "no shipped level has DOT as a bonus word";
  for (char c : std::string("DOT")) ASSERT_NE(level->letters.find(c), std::string::npos);

  const auto work = std::filesystem::temp_directory_path() / ("e2e_bonus_" + std::to_string(::getpid()));
  std::filesystem::remove_all(work);
  // A player at that level, its first-time guides and the rating request behind them.
  const std::string at = std::to_string(level->index);
  GameRunResult setUp = runGameScript(
      work, "setup",
      "setpref PlayGuide int 1\nsetpref HintGuide1_0 int 1\nsetpref MulHintLevel1_0 int -1\n"
      "setpref KeyGuide1_0 int -1\nsetpref rted int 1\n"
      "setpref EnglishFinishLevel int " + at + "\nsetpref EnglishNowLevel int " + at + "\n");
  ASSERT_EQ(setUp.exitCode, 0) << setUp.err << setUp.out;

  GameRunResult r = runGameScript(work, "play",
                                  "wait 1\n"
                                  "expect pref EnglishBonusAcquired absent\n"
                                  "swipe DOT\n"
                                  "wait 2\n"
                                  "expect pref EnglishBonusAcquired == 1\n"
                                  "pref EnglishExtraWord\n"
                                  "level\n"
                                  "swipe DOT\n"
                                  "wait 2\n"
                                  "expect pref EnglishBonusAcquired == 1\n");
  ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("EnglishExtraWord=DOT\n"), std::string::npos) << r.out;
  // The board is untouched: every word still open.
  EXPECT_NE(r.out.find(boardListing(*level, {})), std::string::npos) << r.out;
  std::filesystem::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
