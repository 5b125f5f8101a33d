// Quit from the quit panel ends the game cleanly: the home screen's back key asks, Quit ends the
// run with exit code 0 and its frames stop, the store is left whole on disk (no journal, passes
// integrity_check, holds the switch the player just turned) and the next start opens it at once.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

// "key=value" of one saved key read straight from the file, and the file's integrity_check.
struct StoreOnDisk {
  std::string integrity = "cannot open";
  std::string soundState;
};

StoreOnDisk readStore(const fs::path& file) {
  StoreOnDisk s;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    auto query = [&](const char* sql, std::string* into) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        *into = text ? text : "";
      }
      sqlite3_finalize(stmt);
    };
    query("PRAGMA integrity_check", &s.integrity);
    query("SELECT value FROM prefs WHERE key = 'SoundState'", &s.soundState);
  }
  sqlite3_close(db);
  return s;
}

class QuitE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() / ("quit_e2e_" + std::to_string(::getpid()));
    fs::remove_all(work_);
  }
  void TearDown() override { fs::remove_all(work_); }
  fs::path work_;
};

TEST_F(QuitE2e, QuitFromTheQuitPanelEndsTheRunWithCodeZeroAndLeavesTheStoreWhole) {
  const std::string script =
      // No day panels on arrival: the back key meets the bare home screen.
      "setpref GiftDay1_0 string 12/31/9999\n"
      "setpref SignInDate string 12/31/9999\n"
      "wait screen Start_0 2\n"
      "wait 1.5\n"
      "expect view MaskPanel inactive\n"
      // A switch turned just before quitting must survive it.
      "tap main/settings\n"
      "wait 0.5\n"
      "tap MaskPanel/Theme_Setting/sound/switch\n"
      "back\n"
      "wait 0.6\n"
      "expect view MaskPanel inactive\n"
      "back\n"
      "wait 0.6\n"
      "expect view MaskPanel/Theme_quit active\n"
      "tap MaskPanel/Theme_quit/Yes\n"
      "pref SoundState\n";
  const GameRunResult quit = runGameScript(work_, "quit", script, {"--start", "Splash"});
  ASSERT_EQ(quit.exitCode, 0) << quit.out << quit.err;
  EXPECT_NE(quit.out.find("SoundState=0"), std::string::npos) << quit.out;
  const std::string log = readWhole(work_ / "data" / "lantern-letters.log");
  const std::size_t asked = log.find("[quitPanl]: the player quit");
  ASSERT_NE(asked, std::string::npos) << log;
  EXPECT_NE(log.find("[App]: the game asked to quit", asked), std::string::npos) << log;

  // The store on disk: whole, nothing left half-written beside it, the switch saved.
  const fs::path store = work_ / "data" / "preferences.db";
  for (const char* leftover : {"-journal", "-wal", "-shm"}) {
    EXPECT_FALSE(fs::exists(store.string() + leftover)) << leftover;
  }
  const StoreOnDisk onDisk = readStore(store);
  EXPECT_EQ(onDisk.integrity, "ok");
  EXPECT_EQ(onDisk.soundState, "0");

  // The next start: the folder is free again and the game reads what was saved.
  const GameRunResult again =
      runGameScript(work_, "again", "expect pref SoundState == 0\nwait screen Start_0 2\n", {"--start", "Splash"});
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
}

}  // namespace
}  // namespace lantern::testing
