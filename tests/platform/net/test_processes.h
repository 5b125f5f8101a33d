// Helper processes for the network tests: a test server or openssl started quietly (its output to
// /dev/null, optionally in a folder of its own), and the throw-away certificate they serve.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace lantern::nettest {

// Starts `args` (looked up on PATH) with no input and its output thrown away; -1 when it cannot.
inline pid_t spawnQuiet(const std::filesystem::path& dir, std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Runs `args` to its end: true when it exited with 0.
inline bool succeeds(std::vector<std::string> args) {
  pid_t pid = spawnQuiet({}, std::move(args));
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// A self-signed certificate for 127.0.0.1, valid for a day; false without the openssl program.
inline bool makeCertificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
  return succeeds({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   key.string(), "-out", cert.string()});
}

}  // namespace lantern::nettest
