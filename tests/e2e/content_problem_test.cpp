// A game whose level files are gone, through the real binary: the level screen opens on the card
// that tells the player so, and the game goes on running (no crash, a clean exit).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"
#include "state/read_puzzle.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

TEST(ContentProblemE2e, MissingLevelFilesShowTheMessageCard) {
  const fs::path work =
      fs::temp_directory_path() / ("e2e_content_problem_" + std::to_string(::getpid()));
  fs::remove_all(work);
  // The shipped assets without the level content.
  const fs::path shipped = fs::absolute("assets/Resources");
  ASSERT_TRUE(fs::exists(shipped));
  const fs::path resources = work / "assets" / "Resources";
  fs::create_directories(resources);
  for (const auto& item : fs::directory_iterator(shipped)) {
    if (item.path().filename() != "English") {
      fs::create_symlink(item.path(), resources / item.path().filename());
    }
  }
  const char* before = std::getenv("LANTERN_ASSETS");
  const std::string saved = before ? before : "";
  setenv("LANTERN_ASSETS", (work / "assets").c_str(), 1);

  const std::string message(ReadPuzzle::playerMessage(LevelProblem::NoContent));
  GameRunResult r = runGameScript(work, "missing",
                                  "frames 30\n"
                                  "expect text ContentProblem/card/message == \"" +
                                      message +
                                      "\"\n"
                                      "expect view wheel inactive\n"
                                      "expect view buttons/pause active\n"
                                      "tap buttons/pause\n"
                                      "wait 1\n"
                                      "expect view MaskPanel active\n");
  if (before) {
    setenv("LANTERN_ASSETS", saved.c_str(), 1);
  } else {
    unsetenv("LANTERN_ASSETS");
  }
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  if (!HasFailure()) fs::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
