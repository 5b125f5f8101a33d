// Plays the first levels of the shipped content through the real binary: every board word of each
// level swiped on the wheel, the Next panel tapped, and the saved progress checked after each
// level and across a restart in the middle of a level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "state/read_puzzle.h"
#include "state/text_lines.h"

namespace lantern::testing {
namespace {

constexpr int kLevels = 30;
constexpr int kRestartLevel = 15;
// Game seconds from the last word to the Next button working: the fill, the keys vanishing, the
// panel and its button appearing, with room to spare.
constexpr double kCompletionWait = 3.5;
// Game seconds for the panel to close and the next level to be set up.
constexpr double kNextWait = 1.0;

// The level's board words, read the way the game reads them, each once.
std::vector<std::vector<std::string>> shippedLevelWords(int count) {
  auto prefs = Preferences::inMemory();
  Resources resources(defaultResourceRoot());
  platform() = Platform{};
  platform().prefs = prefs.get();
  platform().resources = &resources;
  Engine::resetStatics();
  ReadPuzzle::initLanguage(0);
  std::vector<std::vector<std::string>> levels;
  for (int i = 0; i < count && ReadPuzzle::readGuan(i); ++i) {
    std::vector<std::string> words;
    std::string_view field = secondField(ReadPuzzle::puzzleW);
    std::size_t start = 0;
    while (start <= field.size()) {
      std::size_t end = std::min(field.find(';', start), field.size());
      std::string w(field.substr(start, end - start));
      if (!w.empty() && std::find(words.begin(), words.end(), w) == words.end()) {
        words.push_back(w);
      }
      start = end + 1;
    }
    levels.push_back(words);
  }
  Engine::resetStatics();
  platform() = Platform{};
  return levels;
}

std::string expectPref(const std::string& key, int value) {
  return "expect pref " + key + " == " + std::to_string(value) + "\n";
}

// Swipes the words of one level from `first` on and, when that finishes it, checks the books
// and moves on with the Next button.
std::string finishLevel(int level, const std::vector<std::string>& words, std::size_t first) {
  std::string s = "# level " + std::to_string(level + 1) + "\n";
  for (std::size_t i = first; i < words.size(); ++i) s += "swipe " + words[i] + "\n";
  s += "wait " + std::to_string(kCompletionWait) + "\n";
  s += expectPref("EnglishFinishLevel", level + 1);
  s += expectPref("EnglishNowLevel", level + 1);
  s += "expect pref EnglishFinishWord absent\n";
  s += "expect view MaskPanel/Theme_Next active\n";
  s += "tap MaskPanel/Theme_Next/nextbtn/button\n";
  s += "wait " + std::to_string(kNextWait) + "\n";
  s += "expect view MaskPanel inactive\n";
  s += expectPref("EnglishNowLevel", level + 1);
  return s;
}

class PlayLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = std::filesystem::temp_directory_path() / ("e2e_levels_" + std::to_string(::getpid()));
    std::filesystem::remove_all(work_);
    levels_ = shippedLevelWords(kLevels);
    ASSERT_EQ(levels_.size(), static_cast<std::size_t>(kLevels));
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(work_);
  }

  std::filesystem::path work_;
  std::vector<std::vector<std::string>> levels_;
};

TEST_F(PlayLevelsTest, FirstThirtyLevelsWithARestartInTheMiddleOfALevel) {
  // First run: a new player starts at level 1 and plays up to the middle of the restart level.
  std::string first = "level\n";
  first += expectPref("EnglishNowLevel", 0);
  for (int i = 0; i < kRestartLevel; ++i) first += finishLevel(i, levels_[i], 0);
  const std::vector<std::string>& mid = levels_[kRestartLevel];
  const std::size_t half = mid.size() / 2;
  ASSERT_GT(half, 0u);
  for (std::size_t i = 0; i < half; ++i) first += "swipe " + mid[i] + "\n";
  first += "wait 2\n";
  first += expectPref("EnglishNowLevel", kRestartLevel);
  first += expectPref("EnglishFinishLevel", kRestartLevel);
  first += "expect pref EnglishFinishWord present\n";
  first += "pref EnglishFinishWord\n";

  GameRunResult a = runGameScript(work_, "first", first);
  ASSERT_EQ(a.exitCode, 0) << a.err;
  EXPECT_NE(a.out.find("level 0\n"), std::string::npos) << a.out;
  const std::string recordLine = a.out.substr(a.out.rfind("EnglishFinishWord="));
  // The found words lead the record, in the order found.
  std::string found;
  for (std::size_t i = 0; i < half; ++i) found += (i ? "," : "") + mid[i];
  EXPECT_EQ(recordLine.rfind("EnglishFinishWord=" + found + ";", 0), 0u) << recordLine;

  // Second run on the same data: the same level, with the same words found, then on to the end.
  std::string second = "level\n";
  second += expectPref("EnglishNowLevel", kRestartLevel);
  second += "pref EnglishFinishWord\n";
  second += finishLevel(kRestartLevel, mid, half);
  for (int i = kRestartLevel + 1; i < kLevels; ++i) second += finishLevel(i, levels_[i], 0);
  second += "level\n";

  GameRunResult b = runGameScript(work_, "second", second);
  ASSERT_EQ(b.exitCode, 0) << b.err;
  std::istringstream out(b.out);
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line, "level " + std::to_string(kRestartLevel));
  std::set<std::string> shownFound;
  while (std::getline(out, line) && line.rfind("English", 0) != 0) {
    if (line.size() > 6 && line.substr(line.size() - 6) == " found") {
      shownFound.insert(line.substr(0, line.size() - 6));
    }
  }
  EXPECT_EQ(shownFound, std::set<std::string>(mid.begin(), mid.begin() + half));
  EXPECT_EQ(line, recordLine.substr(0, recordLine.find('\n'))) << "the record survived the restart";
  EXPECT_NE(b.out.find("level " + std::to_string(kLevels) + "\n"), std::string::npos) << b.out;
}

}  // namespace
}  // namespace lantern::testing

namespace lantern::testing {
namespace {

TEST(ScenarioPlayCommands, ALetterWithoutAFreeKeyIsABrokenScript) {
  const auto work =
      std::filesystem::temp_directory_path() / ("e2e_swipe_" + std::to_string(::getpid()));
  std::filesystem::remove_all(work);
  // The first level's wheel is I, T, S: a second S has no key, nor has Q.
  for (const char* word : {"SITS", "QI"}) {
    GameRunResult r = runGameScript(work, "bad", std::string("swipe ") + word + "\n");
    EXPECT_EQ(r.exitCode, 2) << word;
    EXPECT_NE(r.err.find("no free key for the letter"), std::string::npos) << r.err;
  }
  GameRunResult ok = runGameScript(work, "good", "swipe SIT\nwait 1\nlevel\n");
  EXPECT_EQ(ok.exitCode, 0) << ok.err << ok.out;
  EXPECT_NE(ok.out.find("level 0\nIS open\nSIT found\n"), std::string::npos) << ok.out;
  std::filesystem::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing

namespace lantern::testing {
namespace {

// The level screen's buttons and the back key: pause opens and closes, the back key pauses when
// no panel is open, shuffle keeps the wheel playable, and once the Next button has appeared the
// back key moves on like it.
TEST(LevelScreenButtons, PauseShuffleAndTheBackKey) {
  const auto work =
      std::filesystem::temp_directory_path() / ("e2e_buttons_" + std::to_string(::getpid()));
  std::filesystem::remove_all(work);
  const std::string script =
      "level\n"
      "tap buttons/pause\nwait 0.5\nexpect view MaskPanel/Theme_Pause active\n"
      "back\nwait 0.5\nexpect view MaskPanel inactive\n"
      "back\nwait 0.5\nexpect view MaskPanel/Theme_Pause active\n"
      "back\nwait 0.5\nexpect view MaskPanel inactive\n"
      "tap buttons/shuffle\nwait 1\n"
      "swipe SIT\nswipe IS\nwait 3.5\n"
      "expect view MaskPanel/Theme_Next active\n"
      "back\nwait 1\n"
      "expect view MaskPanel inactive\n"
      "expect pref EnglishNowLevel == 1\n"
      "level\n";
  GameRunResult r = runGameScript(work, "buttons", script);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("level 1\nRAW open\nWAR open\n"), std::string::npos) << r.out;
  std::filesystem::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
