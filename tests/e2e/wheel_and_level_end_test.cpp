// The real binary, headless: keys carried to other slots with `hold`, `drag slot N` and
// `press key LETTER`, printed by `wheel` and kept across a restart; and a level end hurried by a
// tap on its panel, after which Next works at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "e2e/e2e_support.h"

namespace lantern::testing {
namespace {

class WheelAndLevelEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = std::filesystem::temp_directory_path() / ("e2e_wheel_" + std::to_string(::getpid()));
    std::filesystem::remove_all(work_);
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(work_);
  }
  // The "wheel" lines of a run's output, without the word itself.
  static std::vector<std::string> wheels(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("wheel ", 0) == 0) lines.push_back(line.substr(6));
    }
    return lines;
  }
  std::filesystem::path work_;
};

TEST_F(WheelAndLevelEndTest, KeysCarriedByHandSwapAndComeBackAfterARestart) {
  const std::string guides = "setpref PlayGuide int 1\nsetpref HintGuide1_0 int 1\nwait 2\n";
  GameRunResult r = runGameScript(work_, "swap",
                                  guides +
                                      "wheel\n"
                                      "hold slot 0 0.7\n"
                                      "drag slot 1\n"
                                      "release\n"
                                      "wait 0.5\n"
                                      "wheel\n"
                                      // A quick press and drag is a swipe, never a carry.
                                      "press slot 0\n"
                                      "drag slot 1\n"
                                      "release\n"
                                      "wait 0.5\n"
                                      "wheel\n"
                                      "expect pref KeyOrder1_0 present\n");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  const auto w = wheels(r.out);
  ASSERT_EQ(w.size(), 3u) << r.out;
  std::istringstream before(w[0]);
  std::string s0, s1;
  before >> s0 >> s1;
  std::string rest;
  std::getline(before, rest);
  EXPECT_EQ(w[1], s1 + " " + s0 + rest) << "slots 0 and 1 swapped";
  EXPECT_EQ(w[2], w[1]);

  // The same seed deals the keys as the first run did; the saved order wins.
  GameRunResult again =
      runGameScript(work_, "again", "wait 2\nwheel\npress key " + s0 + "\nrelease\nwheel\n");
  ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
  const auto w2 = wheels(again.out);
  ASSERT_EQ(w2.size(), 2u);
  EXPECT_EQ(w2[0], w[1]);
  EXPECT_EQ(w2[1], w[1]);

  GameRunResult bad = runGameScript(work_, "bad", "wheel\nhold slot 99 0.5\n");
  EXPECT_EQ(bad.exitCode, 2) << "no such slot is a broken script";
}

TEST_F(WheelAndLevelEndTest, ATapOnTheLevelEndLetsNextWorkWithinASecond) {
  GameRunResult r = runGameScript(work_, "hurry",
                                  "setpref PlayGuide int 1\nwait 2\nsolve\nwait 3\n"
                                  "expect view MaskPanel/Theme_finishpanl active\n"
                                  "tap MaskPanel/Theme_finishpanl/BG\n"
                                  "wait 0.2\n"
                                  "tap MaskPanel/Theme_finishpanl/buttons/nextbtn/next\n"
                                  "wait 0.6\n"
                                  "expect view MaskPanel inactive\n"
                                  "expect pref EnglishFinishLevel == 1\n"
                                  "level\n");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("level 1\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace lantern::testing
