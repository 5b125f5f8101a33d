// Saves that travel, through the real binary: a game played a little, exported, imported into a
// fresh data folder, reads back the same value for every key; a tampered export is refused and
// leaves the folder as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "e2e/shipped_levels.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

// Runs the binary with `args` (no script), its output captured.
GameRunResult runGame(const fs::path& work, const std::vector<std::string>& extra) {
  const fs::path outFile = work / "run.out";
  const fs::path errFile = work / "run.err";
  std::vector<std::string> args = {LANTERN_GAME_BINARY};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  GameRunResult result;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = readWhole(outFile);
  result.err = readWhole(errFile);
  return result;
}

class SaveTransferE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() / ("e2e_saves_" + std::to_string(::getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_ / "fresh");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(work_);
  }
  // `pref KEY` for every key, as a script run on the folder of `work` prints them.
  std::string prefs(const fs::path& work, const std::vector<std::string>& keys) {
    std::string script;
    for (const std::string& k : keys) script += "pref " + k + "\n";
    GameRunResult r = runGameScript(work, "prefs", script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  }

  fs::path work_;
};

TEST_F(SaveTransferE2e, ARoundTripIntoAFreshFolderReadsTheSameAndATamperedExportIsRefused) {
  // A player's folder: the first level played, a setting, a float and a text of their own kinds.
  const fs::path played = work_ / "played";
  const auto first = shippedLevels(1);
  ASSERT_EQ(first.size(), 1u);
  std::string typing;
  for (const std::string& w : first[0].words) typing += "type " + w + "\n";
  GameRunResult p = runGameScript(played, "play",
                                  std::string("setpref PlayGuide int 1\nwait 2\n") + typing + "wait 13\n"
                                  "setpref TapToSelect int 1\nsetpref Ratio float 0.1\n"
                                  "setpref Note string \"É \\\"quoted\\\"\"\n");
  ASSERT_EQ(p.exitCode, 0) << p.err;
  const fs::path file = work_ / "saves.json";
  GameRunResult e = runGame(work_, {"--data-dir", (played / "data").string(), "--export", file.string()});
  ASSERT_EQ(e.exitCode, 0) << e.err;

  std::ifstream in(file, std::ios::binary);
  const nlohmann::json doc = nlohmann::json::parse(in);
  std::vector<std::string> keys;
  for (const auto& [key, value] : doc["values"].items()) keys.push_back(key);
  for (const char* k : {"EnglishFinishLevel", "TotalCoin", "TapToSelect", "Ratio", "Note"}) {
    EXPECT_TRUE(doc["values"].contains(k)) << k;
  }

  GameRunResult i = runGame(work_, {"--data-dir", (work_ / "fresh" / "data").string(), "--import",
                                    file.string()});
  ASSERT_EQ(i.exitCode, 0) << i.out << i.err;
  EXPECT_NE(i.out.find("EnglishFinishLevel: (none) -> 1"), std::string::npos) << i.out;
  // Read before either folder is played again (a start counts itself in "LaunchCount").
  const std::string there = prefs(played, keys);
  const std::string here = prefs(work_ / "fresh", keys);
  EXPECT_EQ(here, there);
  EXPECT_NE(here.find("EnglishFinishLevel=1\n"), std::string::npos) << here;

  // One coin more, by hand: refused, nothing changed.
  std::string text = readWhole(file);
  const std::size_t coins = text.find("\"TotalCoin\"");
  ASSERT_NE(coins, std::string::npos);
  const std::size_t value = text.find("\"value\": ", coins) + 9;
  text.insert(value, 1, '1');
  const fs::path tampered = work_ / "tampered.json";
  std::ofstream(tampered, std::ios::binary) << text;
  const fs::path other = work_ / "other";
  fs::create_directories(other);
  GameRunResult t = runGame(work_, {"--data-dir", (other / "data").string(), "--import",
                                    tampered.string()});
  EXPECT_EQ(t.exitCode, 3);
  EXPECT_NE(t.err.find("SHA-256"), std::string::npos) << t.err;
  EXPECT_NE(t.err.find("nothing changed"), std::string::npos) << t.err;
  GameRunResult after = runGame(work_, {"--data-dir", (other / "data").string(), "--export",
                                        (work_ / "after.json").string()});
  ASSERT_EQ(after.exitCode, 0) << after.err;
  EXPECT_NE(after.out.find("Exported 0 saved values"), std::string::npos) << after.out;
}

}  // namespace
}  // namespace lantern::testing
