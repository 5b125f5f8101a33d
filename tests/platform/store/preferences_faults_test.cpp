// The store under a failing disk, a damaged file, odd rows and a lock held elsewhere: the file is
// moved only when it is really damaged, what can be read is kept, writes that fail are kept and
// written later, and the player is told once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <climits>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/store/faulty_disk.h"
#include "platform/store/log.h"
#include "platform/store/preferences.h"
#include "platform/store/store_test_dir.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;
using testing::DiskFault;
using testing::FaultyDisk;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytesAt(const fs::path& p, std::size_t at, const std::string& bytes) {
  std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(at));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file through a connection of the test's own.
void exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string queryOne(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  std::string out = "<error>";
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    out = text ? text : "";
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

class PreferencesFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::freshTestDir("prefs_faults");
    file_ = dir_ / "prefs.db";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A store a player has been using, closed cleanly.
  void playerStore() {
    auto prefs = Preferences::open(file_);
    prefs->setInt("TotalCoin", 480);
    prefs->setInt("EnglishFinishLevel", 37);
    prefs->setInt("EnglishNowLevel", 37);
    prefs->setString("EnglishFinishWord", "GOD,;,0O0,");
    prefs->setFloat("CurrentVersion", 1.9f);
  }

  void expectPlayerValues(Preferences& prefs) {
    EXPECT_EQ(prefs.getInt("TotalCoin"), 480);
    EXPECT_EQ(prefs.getInt("EnglishFinishLevel"), 37);
    EXPECT_EQ(prefs.getInt("EnglishNowLevel"), 37);
    EXPECT_EQ(prefs.getString("EnglishFinishWord"), "GOD,;,0O0,");
    EXPECT_EQ(prefs.getFloat("CurrentVersion"), 1.9f);
  }

  fs::path dir_;
  fs::path file_;
};

// A full disk, a read-only file, a read-only folder: the file stays where and as it is, the game
// plays from it, and what it saves meanwhile reaches the file once the disk works again.
TEST_F(PreferencesFaultTest, DiskFailuresAtStartKeepTheFileAndSaveLater) {
  for (DiskFault fault : {DiskFault::Full, DiskFault::ReadOnly}) {
    SCOPED_TRACE(fault == DiskFault::Full ? "full disk" : "read-only");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    playerStore();
    const std::string before = readFile(file_);

    FaultyDisk disk;
    disk.fail(fault);
    LogCapture log;
    auto prefs = Preferences::open(file_);
    EXPECT_TRUE(prefs->movedAside().empty());
    EXPECT_TRUE(prefs->failing());
    expectPlayerValues(*prefs);
    EXPECT_EQ(prefs->takeNotice(), StoreNotice::CannotSave);
    EXPECT_TRUE(log.contains(spdlog::level::err, file_.string()));
    EXPECT_FALSE(prefs->setInt("TotalCoin", 500));
    EXPECT_TRUE(prefs->deleteKey("EnglishFinishWord") == false);
    EXPECT_EQ(prefs->getInt("TotalCoin"), 500);
    EXPECT_FALSE(prefs->retryNow()) << "still failing";
    EXPECT_EQ(readFile(file_), before) << "nothing touched the file";

    disk.fail(DiskFault::None);
    EXPECT_TRUE(prefs->retryNow());
    EXPECT_FALSE(prefs->failing());
    EXPECT_TRUE(prefs->setInt("EnglishNowLevel", 38));
    prefs.reset();

    auto again = Preferences::open(file_);
    EXPECT_TRUE(again->movedAside().empty());
    EXPECT_EQ(again->getInt("TotalCoin"), 500);
    EXPECT_FALSE(again->hasKey("EnglishFinishWord"));
    EXPECT_EQ(again->getInt("EnglishNowLevel"), 38);
    EXPECT_EQ(again->getInt("EnglishFinishLevel"), 37);
  }
}

TEST_F(PreferencesFaultTest, AFolderThatCannotHoldANewFileIsRetriedUntilItCan) {
  FaultyDisk disk;
  disk.fail(DiskFault::NoCreate);
  auto prefs = Preferences::open(file_);
  EXPECT_TRUE(prefs->failing());
  EXPECT_FALSE(prefs->setInt("TotalCoin", 5));
  EXPECT_FALSE(fs::exists(file_));
  disk.fail(DiskFault::None);
  // The store's own thread retries every second.
  for (int i = 0; i < 50 && prefs->failing(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_FALSE(prefs->failing());
  prefs.reset();
  EXPECT_EQ(Preferences::open(file_)->getInt("TotalCoin"), 5);
}

// In the browser nothing runs beside the game: the retry is a step of the main loop, taken a
// second after the failure, and a step before that second writes nothing.
TEST_F(PreferencesFaultTest, SteppedRetriesWriteInAMainLoopStepAfterTheirDelay) {
  FaultyDisk disk;
  disk.fail(DiskFault::NoCreate);
  auto prefs = Preferences::open(file_, SyncLevel::Process, BackgroundMode::Stepped);
  EXPECT_TRUE(prefs->failing());
  EXPECT_FALSE(prefs->setInt("TotalCoin", 5));
  disk.fail(DiskFault::None);
  runBackgroundSteps(60);
  EXPECT_TRUE(prefs->failing()) << "not a second yet";
  std::this_thread::sleep_for(std::chrono::milliseconds(Preferences::kRetryMillis + 100));
  EXPECT_TRUE(prefs->failing()) << "no step, no retry";
  EXPECT_EQ(runBackgroundSteps(60), 1u);
  EXPECT_FALSE(prefs->failing());
  EXPECT_EQ(runBackgroundSteps(60), 0u) << "no more retries once it works";
  prefs.reset();
  EXPECT_EQ(Preferences::open(file_)->getInt("TotalCoin"), 5);
}

TEST_F(PreferencesFaultTest, FailingWritesOnARunningStoreAreKeptAndWrittenLater) {
  FaultyDisk disk;
  auto prefs = Preferences::open(file_);
  EXPECT_TRUE(prefs->setInt("TotalCoin", 1));
  disk.fail(DiskFault::Full);
  LogCapture log;
  EXPECT_FALSE(prefs->setInt("TotalCoin", 2));
  EXPECT_FALSE(prefs->setString("EnglishFinishWord", "SIT,;"));
  EXPECT_EQ(prefs->takeNotice(), StoreNotice::CannotSave);
  const std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("progress cannot be saved") != std::string::npos;
                          }),
            1)
      << "one line, not one per set";
  disk.fail(DiskFault::None);
  EXPECT_TRUE(prefs->retryNow());
  prefs.reset();
  auto again = Preferences::open(file_);
  EXPECT_EQ(again->getInt("TotalCoin"), 2);
  EXPECT_EQ(again->getString("EnglishFinishWord"), "SIT,;");
}

// Another program holding the write lock costs a set a few milliseconds, not seconds; the value
// is written once the lock is gone.
TEST_F(PreferencesFaultTest, ALockHeldElsewhereNeverHoldsASetUp) {
  auto prefs = Preferences::open(file_);
  prefs->setInt("TotalCoin", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  auto start = std::chrono::steady_clock::now();
  for (int i = 2; i <= 11; ++i) EXPECT_FALSE(prefs->setInt("TotalCoin", i));
  auto spent = std::chrono::steady_clock::now() - start;
  // Ten sets against the lock; each used to wait two seconds.
  EXPECT_LT(spent, std::chrono::milliseconds(500));
  EXPECT_EQ(prefs->getInt("TotalCoin"), 11);
  EXPECT_EQ(prefs->takeNotice(), StoreNotice::CannotSave);

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  for (int i = 0; i < 50 && prefs->failing(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_FALSE(prefs->failing());
  EXPECT_EQ(queryOne(file_, "SELECT value FROM prefs WHERE key = 'TotalCoin'"), "11");
}

// A key stored as a blob passes integrity_check, yet a set by text would add a second row. The
// text row is what the game wrote last; the store repairs the file when it opens.
TEST_F(PreferencesFaultTest, KeysStoredWithAnotherTypeAreMatchedByTheirText) {
  playerStore();
  exec(file_,
       "INSERT INTO prefs(key, type, value) VALUES(CAST('TotalCoin' AS BLOB), 0, 3);"
       "INSERT INTO prefs(key, type, value) VALUES(CAST('EnglishBibleLine' AS BLOB), 0, 12);"
       "INSERT INTO prefs(key, type, value) VALUES(CAST('rted' AS BLOB), 0, 1);");
  ASSERT_EQ(queryOne(file_, "PRAGMA integrity_check"), "ok");
  {
    auto prefs = Preferences::open(file_);
    EXPECT_EQ(prefs->getInt("TotalCoin"), 480) << "the text row wins";
    EXPECT_EQ(prefs->getInt("EnglishBibleLine"), 12);
    EXPECT_TRUE(prefs->hasKey("rted"));
    EXPECT_TRUE(prefs->setInt("EnglishBibleLine", 13));
    EXPECT_TRUE(prefs->deleteKey("rted"));
  }
  EXPECT_EQ(queryOne(file_, "SELECT count(*) FROM prefs WHERE typeof(key) <> 'text'"), "0");
  auto prefs = Preferences::open(file_);
  EXPECT_EQ(prefs->getInt("TotalCoin"), 480);
  EXPECT_EQ(prefs->getInt("EnglishBibleLine"), 13);
  EXPECT_FALSE(prefs->hasKey("rted"));
}

// Rows no version of the game wrote: present (a flag still counts), but they read as defaults
// and nothing else is lost.
TEST_F(PreferencesFaultTest, ValuesThatFitNoTypeReadAsTheirDefault) {
  playerStore();
  exec(file_,
       "INSERT INTO prefs(key, type, value) VALUES('huge', 0, 1099511627776);"
       "INSERT INTO prefs(key, type, value) VALUES('textInt', 0, 'twelve');"
       "INSERT INTO prefs(key, type, value) VALUES('realInt', 0, 3.5);"
       "INSERT INTO prefs(key, type, value) VALUES('blobFloat', 1, x'00ff');"
       "INSERT INTO prefs(key, type, value) VALUES('infinite', 1, 1e300);"
       "INSERT INTO prefs(key, type, value) VALUES('strange', 9, 5);"
       "INSERT INTO prefs(key, type, value) VALUES('nullString', 2, NULL);"
       "INSERT INTO prefs(key, type, value) VALUES('numberString', 2, 42);");
  LogCapture log;
  auto prefs = Preferences::open(file_);
  EXPECT_TRUE(prefs->movedAside().empty());
  expectPlayerValues(*prefs);
  for (const char* key : {"huge", "textInt", "realInt", "strange"}) {
    EXPECT_TRUE(prefs->hasKey(key)) << key;
    EXPECT_EQ(prefs->getInt(key, -1), -1) << key;
    EXPECT_TRUE(log.contains(spdlog::level::warn, std::string("key \"") + key + "\" holds")) << key;
  }
  EXPECT_EQ(prefs->getFloat("blobFloat", 2.5f), 2.5f);
  EXPECT_EQ(prefs->getFloat("infinite", 2.5f), 2.5f);
  EXPECT_EQ(prefs->getString("nullString", "x"), "");
  EXPECT_EQ(prefs->getString("numberString"), "42");
  // Setting a key replaces what was there.
  EXPECT_TRUE(prefs->setInt("huge", 7));
  EXPECT_EQ(prefs->getInt("huge"), 7);
}

// A damaged header hides every intact row from SQLite; the rows are recovered into a fresh file,
// the damaged one is kept, and the player hears of it once.
TEST_F(PreferencesFaultTest, ADamagedHeaderLosesNoRow) {
  struct Case {
    const char* what;
    std::size_t at;
    std::string bytes;
  } cases[] = {
      {"magic overwritten", 0, std::string(16, 'x')},
      {"page size nonsense", 16, std::string("\x00\x03", 2)},
      {"whole header zeroed", 0, std::string(100, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    playerStore();
    writeBytesAt(file_, c.at, c.bytes);
    const std::string damaged = readFile(file_);

    LogCapture log;
    auto prefs = Preferences::open(file_);
    ASSERT_FALSE(prefs->movedAside().empty());
    EXPECT_EQ(readFile(prefs->movedAside()), damaged);
    EXPECT_EQ(prefs->recoveredRows(), 5);
    expectPlayerValues(*prefs);
    EXPECT_EQ(prefs->takeNotice(), StoreNotice::Recovered);
    EXPECT_EQ(prefs->takeNotice(), std::nullopt);
    EXPECT_TRUE(log.contains(spdlog::level::err, "was damaged"));
    EXPECT_TRUE(log.contains(prefs->movedAside().string()));
    prefs.reset();

    auto again = Preferences::open(file_);
    EXPECT_TRUE(again->movedAside().empty());
    expectPlayerValues(*again);
    EXPECT_EQ(again->takeNotice(), std::nullopt);
  }
}

// One page of many gone: the rows on either side of it are recovered.
TEST_F(PreferencesFaultTest, ADamagedPageLosesOnlyItsOwnRows) {
  const std::string kValue(120, 'v');
  {
    auto prefs = Preferences::open(file_);
    for (int i = 0; i < 400; ++i) prefs->setString("key" + std::to_string(1000 + i), kValue);
  }
  const std::size_t pageSize = std::stoul(queryOne(file_, "PRAGMA page_size"));
  const std::size_t pages = fs::file_size(file_) / pageSize;
  ASSERT_GT(pages, 8u);
  // A leaf in the middle of the table, filled with garbage.
  writeBytesAt(file_, pageSize * (pages / 2), std::string(pageSize, '\x5a'));

  auto prefs = Preferences::open(file_);
  ASSERT_FALSE(prefs->movedAside().empty());
  EXPECT_GT(prefs->recoveredRows(), 300);
  EXPECT_LT(prefs->recoveredRows(), 400);
  EXPECT_EQ(prefs->getString("key1000"), kValue);
  EXPECT_EQ(prefs->getString("key1399"), kValue);
  EXPECT_EQ(prefs->takeNotice(), StoreNotice::Recovered);
}

// The sets of a batch reach the file together: a kill inside the batch leaves none of them.
TEST_F(PreferencesFaultTest, ABatchIsAllOrNothingAcrossAKill) {
  {
    auto prefs = Preferences::open(file_);
    prefs->setString("EnglishFinishWord", "SIT;,");
    prefs->setInt("EnglishNowLevel", 0);
  }
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto prefs = Preferences::open(file_);
    Preferences::Batch batch(*prefs);
    prefs->setString("EnglishFinishWord", "SIT,IS;,,");
    prefs->setInt("EnglishNowLevel", 1);
    prefs->deleteKey("EnglishFinishWord");
    ::raise(SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  {
    auto prefs = Preferences::open(file_);
    EXPECT_EQ(prefs->getString("EnglishFinishWord"), "SIT;,");
    EXPECT_EQ(prefs->getInt("EnglishNowLevel"), 0);
    Preferences::Batch batch(*prefs);
    prefs->setInt("EnglishNowLevel", 1);
    EXPECT_TRUE(prefs->deleteKey("EnglishFinishWord"));
  }
  auto prefs = Preferences::open(file_);
  EXPECT_FALSE(prefs->hasKey("EnglishFinishWord"));
  EXPECT_EQ(prefs->getInt("EnglishNowLevel"), 1);
}

}  // namespace
}  // namespace lantern

namespace lantern {
namespace {

std::string checkVerdict(const fs::path& file, const char* pragma) {
  return queryOne(file, pragma);
}

// A store of many pages and the single-bit flips in its key bytes that break the order of the
// table's rows while quick_check still passes: the damage the store must find at open.
class FlippedIndexTest : public PreferencesFaultTest {
 protected:
  static constexpr int kKeys = 400;
  static std::string key(int i) { return "key" + std::to_string(1000 + i); }
  static std::string oldValue(int i) { return "old" + std::to_string(i) + std::string(100, 'o'); }
  static std::string newValue(int i) { return "new" + std::to_string(i); }

  // Writes the store and returns its bytes, closed cleanly (no WAL left).
  std::string makeStore() {
    {
      auto prefs = Preferences::open(file_);
      for (int i = 0; i < kKeys; ++i) prefs->setString(key(i), oldValue(i));
    }
    EXPECT_FALSE(fs::exists(file_.string() + "-wal"));
    return readFile(file_);
  }

  // Up to `most` copies of `clean` with one bit of a key flipped, each passing quick_check and
  // failing integrity_check.
  std::vector<std::string> orderFlips(const std::string& clean, std::size_t most) {
    std::vector<std::string> found;
    const fs::path probe = dir_ / "probe.db";
    for (int i = 0; i < kKeys && found.size() < most; i += 7) {
      const std::string k = key(i);
      for (std::size_t at = clean.find(k); at != std::string::npos && found.size() < most;
           at = clean.find(k, at + 1)) {
        for (std::size_t byte = at + 3; byte < at + k.size() && found.size() < most; ++byte) {
          for (int bit = 0; bit < 8 && found.size() < most; ++bit) {
            std::string flipped = clean;
            flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
            std::ofstream(probe, std::ios::binary | std::ios::trunc) << flipped;
            if (checkVerdict(probe, "PRAGMA quick_check") == "ok" &&
                checkVerdict(probe, "PRAGMA integrity_check") != "ok") {
              found.push_back(flipped);
            }
          }
        }
      }
    }
    fs::remove(probe);
    return found;
  }
};

// A flipped bit that puts a row out of order passes quick_check; the store finds it with
// integrity_check at open, rebuilds the file from its rows, keeps the damaged one and says so.
// Every value saved afterwards is read back at the next start.
TEST_F(FlippedIndexTest, AnOutOfOrderRowIsFoundAtOpenAndNoLaterSetIsLost) {
  const std::string clean = makeStore();
  const std::vector<std::string> flips = orderFlips(clean, 6);
  ASSERT_FALSE(flips.empty()) << "no flip of a key bit breaks only the row order";
  for (std::size_t f = 0; f < flips.size(); ++f) {
    SCOPED_TRACE("flip " + std::to_string(f));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(file_, std::ios::binary) << flips[f];
    {
      auto prefs = Preferences::open(file_);
      EXPECT_FALSE(prefs->movedAside().empty()) << "the damage is found";
      if (!prefs->movedAside().empty()) {
        EXPECT_EQ(readFile(prefs->movedAside()), flips[f]);
      }
      EXPECT_EQ(prefs->takeNotice(), StoreNotice::Recovered);
      for (int i = 0; i < kKeys; ++i) ASSERT_TRUE(prefs->setString(key(i), newValue(i)));
    }
    EXPECT_EQ(checkVerdict(file_, "PRAGMA integrity_check"), "ok");
    auto again = Preferences::open(file_);
    int lost = 0;
    for (int i = 0; i < kKeys; ++i) lost += again->getString(key(i)) != newValue(i);
    EXPECT_EQ(lost, 0) << "values saved after the damage read back otherwise";
    EXPECT_TRUE(again->movedAside().empty());
  }
}

// Damage that a running store writes through leaves a key with two rows; rebuilt from its rows,
// the store keeps the one written last.
TEST_F(FlippedIndexTest, WhenAKeyHasTwoRowsTheNewerOneWins) {
  const std::string clean = makeStore();
  const std::vector<std::string> flips = orderFlips(clean, 6);
  ASSERT_FALSE(flips.empty());
  int doubled = 0;
  for (std::size_t f = 0; f < flips.size(); ++f) {
    SCOPED_TRACE("flip " + std::to_string(f));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(file_, std::ios::binary) << flips[f];
    // What an earlier run wrote through the damage, as the store writes every set.
    std::string sql = "BEGIN;";
    for (int i = 0; i < kKeys; ++i) {
      sql += "INSERT INTO prefs(key, type, value, seq) VALUES('" + key(i) + "', 2, '" +
             newValue(i) + "', (SELECT max(seq) + 1 FROM prefs)) ON CONFLICT(key) DO UPDATE SET " +
             "type = excluded.type, value = excluded.value, seq = excluded.seq;";
    }
    exec(file_, sql + "COMMIT;");
    const int rows = std::stoi(queryOne(file_, "SELECT count(*) FROM prefs"));
    doubled += rows > kKeys;
    auto prefs = Preferences::open(file_);
    EXPECT_FALSE(prefs->movedAside().empty());
    int lost = 0;
    for (int i = 0; i < kKeys; ++i) lost += prefs->getString(key(i)) != newValue(i);
    EXPECT_EQ(lost, 0);
  }
  EXPECT_GT(doubled, 0) << "no flip made a second row for a key";
}

}  // namespace
}  // namespace lantern

namespace lantern {
namespace {

// A store written before rows carried their write count opens as it was, gains the count, and
// every later set reads back.
TEST_F(PreferencesFaultTest, AStoreFromBeforeTheWriteCountKeepsItsValues) {
  exec(file_,
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
       "WITHOUT ROWID;"
       "INSERT INTO prefs VALUES('TotalCoin', 0, 480);"
       "INSERT INTO prefs VALUES('EnglishFinishWord', 2, 'GOD,;,0O0,');");
  {
    auto prefs = Preferences::open(file_);
    EXPECT_TRUE(prefs->movedAside().empty());
    EXPECT_EQ(prefs->getInt("TotalCoin"), 480);
    EXPECT_EQ(prefs->getString("EnglishFinishWord"), "GOD,;,0O0,");
    EXPECT_TRUE(prefs->setInt("TotalCoin", 500));
  }
  EXPECT_EQ(queryOne(file_, "SELECT seq > 0 FROM prefs WHERE key = 'TotalCoin'"), "1");
  auto prefs = Preferences::open(file_);
  EXPECT_EQ(prefs->getInt("TotalCoin"), 500);
  EXPECT_FALSE(prefs->failing());
}

}  // namespace
}  // namespace lantern

namespace lantern {
namespace {

// Damage that leaves not one readable row is no recovery: the player is told progress is lost.
TEST_F(PreferencesFaultTest, AFileWithNothingReadableSaysProgressIsLost) {
  playerStore();
  const std::size_t size = fs::file_size(file_);
  writeBytesAt(file_, 0, std::string(size, '\x5a'));
  auto prefs = Preferences::open(file_);
  ASSERT_FALSE(prefs->movedAside().empty());
  EXPECT_EQ(prefs->recoveredRows(), 0);
  EXPECT_EQ(prefs->takeNotice(), StoreNotice::Lost);
  EXPECT_EQ(prefs->takeNotice(), std::nullopt);
  EXPECT_TRUE(prefs->setInt("TotalCoin", 5));
}

}  // namespace
}  // namespace lantern

namespace lantern {
namespace {

constexpr uid_t kNobody = 65534;

// Runs `body` in a child process as a user for whom file modes count (root ignores them), and
// returns its exit status; `whileRunning` runs in this process meanwhile.
int asUnprivileged(const std::function<int()>& body, const std::function<void()>& whileRunning) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(126);
    }
    ::_exit(body());
  }
  whileRunning();
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// A preferences.db that may only be read at start and becomes writable during the run: the store
// gets through to it, and every change of the run is on disk when the run ends. A run killed while
// the file was read-only leaves nothing behind that stops the next one.
TEST_F(PreferencesFaultTest, AReadOnlyFileThatBecomesWritableGetsEveryChangeOfTheRun) {
  ::chmod(dir_.c_str(), 0777);
  playerStore();
  // Under root the run is made as "nobody", who must own the file to be given its write back.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(file_.c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);

  const int status = asUnprivileged(
      [&] {
        auto prefs = Preferences::open(file_);
        if (!prefs->failing()) return 2;  // it should not be able to write yet
        for (int i = 0; i < 30; ++i) {
          prefs->setInt("TotalCoin", 1000 + i);
          prefs->setInt("step" + std::to_string(i), i);
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        prefs.reset();
        return 0;
      },
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ::chmod(file_.c_str(), 0644);
      });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(queryOne(file_, "SELECT value FROM prefs WHERE key = 'TotalCoin'"), "1029");
  EXPECT_EQ(queryOne(file_, "SELECT count(*) FROM prefs WHERE key LIKE 'step%'"), "30");

  // Killed while read-only; the file is writable at the next start.
  ::chmod(file_.c_str(), 0444);
  const int killed = asUnprivileged(
      [&] {
        auto prefs = Preferences::open(file_);
        prefs->setInt("TotalCoin", 1);
        ::raise(SIGKILL);
        return 0;
      },
      [] {});
  ASSERT_TRUE(WIFSIGNALED(killed));
  ::chmod(file_.c_str(), 0644);
  const int next = asUnprivileged(
      [&] {
        auto prefs = Preferences::open(file_);
        if (prefs->failing()) return 3;
        if (prefs->getInt("TotalCoin") != 1029) return 4;
        return prefs->setInt("TotalCoin", 7) ? 0 : 5;
      },
      [] {});
  ASSERT_TRUE(WIFEXITED(next)) << next;
  EXPECT_EQ(WEXITSTATUS(next), 0) << "3: cannot save, 4: wrong value, 5: the set failed";
  EXPECT_EQ(queryOne(file_, "SELECT value FROM prefs WHERE key = 'TotalCoin'"), "7");
}

}  // namespace
}  // namespace lantern
