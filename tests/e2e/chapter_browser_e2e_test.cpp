// The chapter browser in the real game: once every level is finished, Play on the home screen
// opens the section list instead of the level screen; a card opens its section's pages, and the
// back key closes the whole browser. The home screen's Bible button opens the list any time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

TEST(ChapterBrowserE2e, PlayAfterTheLastLevelOpensTheSectionListAndACardItsPages) {
  const fs::path work = fs::temp_directory_path() / ("chapters_e2e_" + std::to_string(::getpid()));
  fs::remove_all(work);
  const std::string script =
      "setpref EnglishFinishLevel int 2360\n"
      "setpref EnglishNowLevel int 2359\n"
      // The starting gift was taken long ago: no day panel on arrival.
      "setpref GiftDay1_0 string 12/31/9999\n"
      "wait 1.5\n"
      "expect view main/bible active\n"
      "tap main/playbtn\n"
      "wait 0.8\n"
      "expect screen Start_0\n"
      "expect view MaskPanel/Theme_Bible active\n"
      "tap MaskPanel/Theme_Bible/panel/list/SectionRoot/Section\n"
      "wait 0.8\n"
      "expect view MaskPanel/Theme_Genesis active\n"
      "back\n"
      "wait 0.6\n"
      "expect view MaskPanel inactive\n"
      "expect screen Start_0\n"
      "tap main/bible\n"
      "wait 0.8\n"
      "expect view MaskPanel/Theme_Bible active\n"
      "back\n"
      "wait 0.6\n"
      "expect view MaskPanel inactive\n";
  const GameRunResult r = runGameScript(work, "chapters", script, {"--start", "Start_0"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  fs::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
