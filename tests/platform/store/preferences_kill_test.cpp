// A writer process killed at a random moment loses nothing that its sets had returned.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/store/preferences.h"
#include "platform/store/store_test_dir.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// Child: sets keys without end and reports each number after its set returned.
[[noreturn]] void writeForever(const fs::path& file, int start, int reportFd) {
  auto prefs = Preferences::open(file);
  for (int32_t i = start;; ++i) {
    std::string key = fmt::format("k{}", i);
    bool ok = (i % 3 == 0)   ? prefs->setInt(key, i)
              : (i % 3 == 1) ? prefs->setFloat(key, static_cast<float>(i) + 0.5f)
                             : prefs->setString(key, fmt::format("v{}", i));
    if (!ok) ::_exit(3);
    if (::write(reportFd, &i, sizeof i) != sizeof i) ::_exit(4);
  }
}

std::string integrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  sqlite3_stmt* stmt = nullptr;
  std::string verdict = "no answer";
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return verdict;
}

TEST(PreferencesKillTest, EveryReturnedSetSurvivesSigkill) {
  fs::path dir = testing::freshTestDir("prefs_kill");
  fs::path file = dir / "prefs.db";
  std::mt19937 random(std::random_device{}());
  int next = 0;
  std::vector<int32_t> reported;

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      writeForever(file, next, fds[1]);
    }
    ::close(fds[1]);

    // Kill after a random number of reported writes, at whatever point the child has reached.
    size_t killAfter = std::uniform_int_distribution<size_t>(1, 400)(random);
    size_t seen = 0;
    int32_t value;
    while (seen < killAfter && ::read(fds[0], &value, sizeof value) == sizeof value) {
      reported.push_back(value);
      ++seen;
    }
    ::kill(child, SIGKILL);
    // Reports the child made before it died are promises too.
    while (::read(fds[0], &value, sizeof value) == sizeof value) reported.push_back(value);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    ASSERT_EQ(seen, killAfter);

    EXPECT_EQ(integrityCheck(file), "ok");
    auto prefs = Preferences::open(file);
    ASSERT_TRUE(prefs->movedAside().empty());
    for (int32_t i : reported) {
      std::string key = fmt::format("k{}", i);
      ASSERT_TRUE(prefs->hasKey(key)) << key << " was reported written but is missing";
      if (i % 3 == 0) {
        EXPECT_EQ(prefs->getInt(key), i);
      } else if (i % 3 == 1) {
        EXPECT_EQ(prefs->getFloat(key), static_cast<float>(i) + 0.5f);
      } else {
        EXPECT_EQ(prefs->getString(key), fmt::format("v{}", i));
      }
    }
    next = reported.back() + 2;  // the write in flight may or may not have landed; skip past it
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lantern
