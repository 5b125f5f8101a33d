// Whole levels played through the real binary without a single drag: on the keyboard (letters,
// a take-back, Space to shuffle, Enter to release) and by tapping keys with tap-to-select switched
// on in the pause panel. The saved progress must be what a swiped level leaves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace lantern::testing {
namespace {

// Game seconds from the last word to the level counting as finished, with room to spare.
constexpr double kCompletionWait = 13;

class PlayWithoutDraggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = std::filesystem::temp_directory_path() / ("e2e_nodrag_" + std::to_string(::getpid()));
    std::filesystem::remove_all(work_);
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(work_);
  }

  // The board words of level `index` (0-based) as the running game lists them.
  std::vector<std::string> wordsOf(int index) {
    const std::string script = "setpref EnglishFinishLevel int " + std::to_string(index) +
                               "\nsetpref EnglishNowLevel int " + std::to_string(index) +
                               "\nlevel\n";
    GameRunResult r = runGameScript(work_ / ("words" + std::to_string(index)), "words", script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> words;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
      const std::size_t space = line.find(' ');
      if (space != std::string::npos && line.substr(space) == " open") {
        words.push_back(line.substr(0, space));
      }
    }
    return words;
  }

  // A level from its start: the guides marked seen, then `play`, then the level's books.
  std::string levelScript(int index, const std::string& play) {
    std::string s = "setpref PlayGuide int 1\nsetpref HintGuide1_0 int 1\n";
    s += "setpref EnglishFinishLevel int " + std::to_string(index) + "\n";
    s += "setpref EnglishNowLevel int " + std::to_string(index) + "\n";
    s += "wait 2\n" + play;
    s += "wait " + std::to_string(kCompletionWait) + "\n";
    s += "expect pref EnglishFinishLevel == " + std::to_string(index + 1) + "\n";
    s += "expect pref EnglishFinishWord absent\n";
    s += "expect view MaskPanel/Theme_finishpanl active\n";
    return s;
  }

  std::filesystem::path work_;
};

TEST_F(PlayWithoutDraggingTest, LevelsOneAndTenSolvedOnTheKeyboardOnly) {
  for (int index : {0, 9}) {
    const std::vector<std::string> words = wordsOf(index);
    ASSERT_GE(words.size(), 2u) << "level " << index + 1;
    // Shuffle first; start the first word with a stray second letter and take it back; type
    // the rest as they are (upper and lower case alike).
    std::string play = "key space\nwait 1\n";
    const std::string& w0 = words[0];
    play += "key " + w0.substr(0, 1) + "\nkey " + w0.substr(w0.size() - 1) + "\nkey backspace\n";
    play += "key escape\n";  // drops the half-typed word; the pause panel must not open
    play += "expect view MaskPanel inactive\n";
    for (std::size_t i = 0; i < words.size(); ++i) {
      std::string w = words[i];
      if (i % 2 == 1) {
        for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      play += "type " + w + "\n";
    }
    GameRunResult r = runGameScript(work_ / ("keys" + std::to_string(index)), "keys",
                                    levelScript(index, play));
    EXPECT_EQ(r.exitCode, 0) << "level " << index + 1 << "\n" << r.out << r.err;
  }
}

TEST_F(PlayWithoutDraggingTest, ALevelSolvedByTapsWithTapToSelectSwitchedOnInThePausePanel) {
  const int index = 1;
  const std::vector<std::string> words = wordsOf(index);
  ASSERT_GE(words.size(), 2u);
  std::string play =
      "back\nwait 0.5\n"
      "tap MaskPanel/Theme_Pause/tap/switch\n"
      "expect pref TapToSelect == 1\n"
      "tap MaskPanel/Theme_Pause/guan\nwait 0.5\n"
      "expect view MaskPanel inactive\n";
  for (const std::string& w : words) play += "tapword " + w + "\n";
  GameRunResult r = runGameScript(work_ / "taps", "taps", levelScript(index, play));
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

}  // namespace
}  // namespace lantern::testing
