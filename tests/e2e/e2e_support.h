#pragma once
// Runs the game binary headless on a scenario script, as a player's machine would run it: its
// own data folder, no shell between us and it (arguments go to the program as they are), its
// output captured in files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace lantern::testing {

struct GameRunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string readWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes `script` next to the data folder and runs
// lantern-letters --headless --seed 7 --data-dir DATA --script FILE [extra arguments]; unless the
// extra arguments name a --start screen, the run starts on the level screen (--start Game_0), as
// the scripts that play levels expect.
inline GameRunResult runGameScript(const std::filesystem::path& work, const std::string& name,
                                   const std::string& script,
                                   const std::vector<std::string>& extraArgs = {}) {
  namespace fs = std::filesystem;
  fs::create_directories(work);
  const fs::path scriptFile = work / (name + ".txt");
  std::ofstream(scriptFile, std::ios::binary) << script;
  const fs::path outFile = work / (name + ".out");
  const fs::path errFile = work / (name + ".err");

  std::vector<std::string> args = {
      LANTERN_GAME_BINARY,      "--headless", "--seed",           "7", "--data-dir",
      (work / "data").string(), "--script",   scriptFile.string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  if (std::find(extraArgs.begin(), extraArgs.end(), "--start") == extraArgs.end()) {
    args.push_back("--start");
    args.push_back("Game_0");
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  GameRunResult result;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    result.err = "cannot start " + args[0];
    return result;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = readWhole(outFile);
  result.err = readWhole(errFile);
  return result;
}

}  // namespace lantern::testing
