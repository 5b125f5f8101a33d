// A data folder the game may only read, as a folder without write permission or a read-only
// mount gives it: the game starts and plays from what is saved there, says once that progress
// cannot be saved, changes nothing in the folder, and a second copy is still refused. Root may
// write anywhere, so under root the game runs as the unprivileged "nobody" (uid 65534).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "platform/store/data_dir.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// The game on `script` with the data folder `data`, as a user to whom a read-only folder is
// read-only.
GameRunResult runUnprivileged(const fs::path& work, const fs::path& data, const std::string& name,
                              const std::string& script) {
  const fs::path scriptFile = work / (name + ".txt");
  std::ofstream(scriptFile) << script;
  ::chmod(scriptFile.c_str(), 0644);
  const fs::path outFile = work / (name + ".out");
  const fs::path errFile = work / (name + ".err");
  std::vector<std::string> args = {LANTERN_GAME_BINARY, "--headless",          "--seed",
                                   "7",                 "--data-dir",          data.string(),
                                   "--script",          scriptFile.string(), "--start",
                                   "Game_0"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  GameRunResult result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(126);
    }
    ::execve(argv[0], argv.data(), environ);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = readWhole(outFile);
  result.err = readWhole(errFile);
  return result;
}

// Every file in the folder with its size and bytes, to see that nothing changed.
std::string listing(const fs::path& dir) {
  std::string out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    out += entry.path().filename().string() + " " + std::to_string(entry.file_size()) + " " +
           readWhole(entry.path()) + "\n";
  }
  return out;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ReadOnlyDataFolder, TheGamePlaysFromWhatItCanReadAndAnotherCopyIsStillRefused) {
  const fs::path work = fs::temp_directory_path() / ("e2e_readonly_" + std::to_string(::getpid()));
  const fs::path data = work / "data";
  fs::remove_all(work);
  fs::create_directories(work);
  ::chmod(work.c_str(), 0755);
  // A player's folder, then made read-only with no lock file in it (a copy restored from a backup,
  // a folder on a read-only mount).
  GameRunResult first = runGameScript(work, "first", "setpref TotalCoin int 77\nlevel\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  fs::remove(data / DataDirLock::kFileName);
  for (const auto& entry : fs::directory_iterator(data)) ::chmod(entry.path().c_str(), 0444);
  ASSERT_EQ(::chmod(data.c_str(), 0555), 0);
  const std::string before = listing(data);

  GameRunResult run = runUnprivileged(work, data, "readonly",
                                      "expect pref TotalCoin == 77\nlevel\nsolve\nwait 3\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out.rfind("level ", 0), 0u) << run.out;
  EXPECT_EQ(count(run.err, "telling the player: Your progress cannot be saved"), 1) << run.err;
  EXPECT_EQ(run.err.find("cannot use the data folder"), std::string::npos) << run.err;
  EXPECT_EQ(listing(data), before) << "nothing in the folder changed";

  // Held by another copy, the read-only folder is refused all the same.
  {
    std::string error;
    auto holder = DataDirLock::acquire(data, &error);
    ASSERT_NE(holder, nullptr) << error;
    GameRunResult second = runUnprivileged(work, data, "second", "level\n");
    EXPECT_EQ(second.exitCode, 3) << second.out << second.err;
    EXPECT_NE(second.err.find("another copy of Lantern Letters"), std::string::npos) << second.err;
  }
  ::chmod(data.c_str(), 0755);
  fs::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
