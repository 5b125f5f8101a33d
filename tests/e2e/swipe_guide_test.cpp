// A fresh install plays its first level through the swipe guide, in the real binary: the guide
// dims the screen and only the guided word can be swiped; swiping it fills the row and closes the
// guide for good; the rest of the level and the next level play undimmed, and a restart does not
// bring the guide back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"
#include "e2e/shipped_levels.h"

namespace lantern::testing {
namespace {

TEST(SwipeGuideRun, AFreshInstallPlaysTheFirstLevelThroughTheSwipeGuide) {
  const auto work =
      std::filesystem::temp_directory_path() / ("e2e_swipe_guide_" + std::to_string(::getpid()));
  std::filesystem::remove_all(work);
  // The first level: its two-letter word, guided, then the rest; the full word has a key the
  // guide keeps under the dim layer.
  const auto levels = shippedLevels(2);
  ASSERT_EQ(levels.size(), 2u);
  const std::string guided = levels[0].words.front();
  const std::string full = levels[0].words.back();
  ASSERT_EQ(guided.size(), 2u);
  std::string rest;
  for (std::size_t i = 1; i < levels[0].words.size(); ++i) rest += "swipe " + levels[0].words[i] + "\n";
  const std::string script =
      std::string("wait 0.5\n"
                  "expect view MaskPanel/Theme_huaciYd active\n"
                  "expect pref PlayGuide absent\n"
                  // A key of the full word is under the dim layer: it cannot be swiped while the
                  // guide shows.
                  "swipe ") + full + "\n"
      "wait 1\n"
      "expect view MaskPanel/Theme_huaciYd active\n"
      "level\n"
      // The guided word.
      "swipe " + guided + "\n"
      "wait 1\n"
      "expect view MaskPanel inactive\n"
      "expect pref PlayGuide == 1\n" +
      rest +
      "wait 20\n"
      "expect pref EnglishFinishLevel == 1\n"
      "expect view MaskPanel/Theme_finishpanl active\n"
      "tap MaskPanel/Theme_finishpanl/buttons/nextbtn/next\n"
      "wait 1\n"
      "expect view MaskPanel inactive\n"
      "level\n";
  GameRunResult r = runGameScript(work, "first", script);
  ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
  EXPECT_NE(r.out.find(boardListing(levels[0], {})), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(boardListing(levels[1], {})), std::string::npos) << r.out;
  const std::string guiding = std::string("[huaciYd]: guiding the first word ") + guided + " from " +
                              guided[0] + " to " + guided[1];
  EXPECT_NE(r.err.find(guiding), std::string::npos) << r.err;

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
