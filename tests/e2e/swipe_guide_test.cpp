// A fresh install plays its first level through the swipe guide, in the real binary: the guide
// dims the screen and only the guided word can be swiped; swiping it fills the row and closes the
// guide for good; the rest of the level and the next level play undimmed, and a restart does not
// bring the guide back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

namespace lantern::testing {
namespace {

TEST(SwipeGuideRun, AFreshInstallPlaysTheFirstLevelThroughTheSwipeGuide) {
  const auto work =
      std::filesystem::temp_directory_path() / ("e2e_swipe_guide_" + std::to_string(::getpid()));
  std::filesystem::remove_all(work);
  // The first level: IS, then SIT, on the wheel I, T, S.
  const std::string script =
      "wait 0.5\n"
      "expect view MaskPanel/Theme_huaciYd active\n"
      "expect pref PlayGuide absent\n"
      // T is under the dim layer: SIT cannot be swiped while the guide shows.
      "swipe SIT\n"
      "wait 1\n"
      "expect view MaskPanel/Theme_huaciYd active\n"
      "level\n"
      // The guided word.
      "swipe IS\n"
      "wait 1\n"
      "expect view MaskPanel inactive\n"
      "expect pref PlayGuide == 1\n"
      "swipe SIT\n"
      "wait 20\n"
      "expect pref EnglishFinishLevel == 1\n"
      "expect view MaskPanel/Theme_finishpanl active\n"
      "tap MaskPanel/Theme_finishpanl/buttons/nextbtn/next\n"
      "wait 1\n"
      "expect view MaskPanel inactive\n"
      "level\n";
  GameRunResult r = runGameScript(work, "first", script);
  ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("level 0\nIS open\nSIT open\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("level 1\nRAW open\nWAR open\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("[huaciYd]: guiding the first word IS from I to S"), std::string::npos)
      << r.err;

  // A restart of the same install: the second level, no guide.
  GameRunResult again = runGameScript(work, "again",
                                      "wait 0.5\n"
                                      "expect view MaskPanel inactive\n"
                                      "expect pref PlayGuide == 1\n"
                                      "level\n");
  ASSERT_EQ(again.exitCode, 0) << again.err << again.out;
  EXPECT_NE(again.out.find("level 1\n"), std::string::npos) << again.out;
  EXPECT_EQ(again.err.find("[huaciYd]"), std::string::npos) << again.err;
  std::filesystem::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
