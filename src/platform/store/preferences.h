#pragma once
// The game's persistent key-value store: typed values (int, float, string) by key, kept in one
// SQLite file in the data folder. Game code saves progress the moment it changes ("TotalCoin",
// "FinishLevel", "FinishWord"...), and the game has no shutdown step, so every set is its own
// committed transaction: once a set returns true, killing the process cannot lose it. A Batch
// groups several sets into one transaction where a kill between them would leave a state the game
// never meant (the two saves of a level's last word).
//
// Reading follows the semantics of the engine the game was written for:
//  - a missing key reads as the given default (int 0, float 0, string "" unless told otherwise);
//  - a key stored with another type also reads as the default (an int key read as a string gives
//    the string default), with one widening: getFloat of a key stored as an int gives that int,
//    since a whole number has an exact float meaning and nothing is guessed;
//  - a stored value that fits no type it claims (a 64-bit number in an int, text in a float, a
//    type the game never wrote) reads as the default too, and is logged when the store opens;
//  - hasKey is true whatever the stored type; several of the game's flags are the presence of a
//    key.
// Keys are matched by their text whatever SQLite storage class a row's key has; rows whose key is
// not stored as text (one flipped byte away from a real store) are repaired once at open.
//
// The file is the player's whole game, so it is moved aside only when it is really damaged:
// SQLite says it is not a database or is malformed, or the integrity_check made at every open
// finds fault, and a second check agrees. Then the rows that
// can still be read are recovered into a fresh file (also from a file whose header alone is
// damaged), the damaged file is kept under a timestamped name ("prefs.db.corrupt-20261222-233000")
// and the player is told once (takeNotice). Any other failure (a full disk, a read-only file or
// folder, a folder in the file's place, a lock held by another program) leaves the file
// untouched: the game plays from what could be read, the player is told once that progress
// cannot be saved, and the writes of this run are kept and retried every second on a background
// queue of the store's own (a thread; in the browser, a step of the main loop), never inside a
// set: while the store is failing, a set only records the value.
// The busy time-out is a few milliseconds, so a lock held elsewhere never stalls a frame.
//
// Values are also held in memory, so reads never touch the disk. One store is used from the main
// thread; calls are serialised by a mutex, which the retry thread takes too.
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/background.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lantern {

// How hard a commit pushes its data to the disk before a set returns.
enum class SyncLevel {
  // WAL with synchronous=NORMAL: the commit is written to the WAL file (the kernel's page cache)
  // before the set returns, so a killed or crashed process loses nothing that returned; only a
  // power cut or kernel crash may roll back the last commits, and never corrupts the file.
  Process,
  // WAL with synchronous=FULL: the WAL is also fsync'ed on each commit, surviving a power cut too,
  // at the price of a disk flush per set.
  PowerLoss,
};

// Something about the store the player should hear of, once per run.
enum class StoreNotice {
  // The file was damaged; what could be read was kept (movedAside() says where the old file is).
  Recovered,
  // The file was damaged and not one value could be read from it: the game starts afresh, and the
  // damaged file is kept at movedAside().
  Lost,
  // Progress cannot be saved for now (the cause and the path are in the log); the game retries.
  CannotSave,
  // The folder the file is in is not kept after this run (the page's storage is off or could not
  // be read): progress lasts as long as the page.
  NotKept,
};

class Preferences {
 public:
  using Value = std::variant<int, float, std::string>;

  // How long a write waits for a lock held by another connection before it is retried later.
  static constexpr int kBusyTimeoutMillis = 5;
  // How often writes that failed are tried again.
  static constexpr int kRetryMillis = 1000;

  // Opens (or creates) the store in `file`. Never fails: see the class comment for what happens
  // with a damaged or unwritable file.
  // `retries` is how the failed writes are retried (platform/core/background.h).
  static std::unique_ptr<Preferences> open(std::filesystem::path file,
                                           SyncLevel sync = SyncLevel::Process,
                                           BackgroundMode retries = defaultBackgroundMode());
  // A store that lives only as long as the object (tests, or the fallback when no file works).
  static std::unique_ptr<Preferences> inMemory();

  // Tries the writes still owed one last time before closing.
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  int getInt(std::string_view key, int def = 0);
  float getFloat(std::string_view key, float def = 0);
  std::string getString(std::string_view key, std::string_view def = "");

  // Each returns true when the value is committed to the file (always true in memory; inside a
  // Batch, when the batch's transaction took it). On a write failure the value still holds for
  // this run, is retried later, and the cause is logged.
  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key);
  bool deleteKey(std::string_view key);
  bool deleteAll();

  // Every set is already durable; save() folds the write-ahead log back into the main file, which
  // keeps the WAL small. Called when the app goes to the background.
  void save();

  // The sets and deletes made while a Batch lives reach the file in one transaction: all of them
  // or none. Batches nest; the outermost one commits when it ends.
  class Batch {
   public:
    explicit Batch(Preferences& prefs);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Preferences& prefs_;
  };

  // The stored value with its type, or nullopt when absent (for printing keys in scenarios). A
  // value that fits no type reads as the text SQLite gives for it.
  std::optional<Value> get(std::string_view key);
  // Every stored key with its value, as get() gives them (the save export).
  std::map<std::string, Value, std::less<>> all();

  // The database file, empty for an in-memory store (or after falling back to memory).
  const std::filesystem::path& file() const { return file_; }
  bool inMemoryOnly() const { return file_.empty(); }
  // The name a damaged file was moved to, empty when none was.
  const std::filesystem::path& movedAside() const { return movedAside_; }
  // Rows recovered from a damaged file into the fresh one.
  int recoveredRows() const { return recoveredRows_; }
  // True while writes are failing and owed to the file.
  bool failing() const { return failing_; }
  // What the player should be told, handed out once each; nullopt when nothing (more).
  std::optional<StoreNotice> takeNotice();
  // A notice about the file that comes from outside the store (the page's storage); told once per
  // run, as the store's own.
  void tellPlayer(StoreNotice notice);

  // Writes what is owed to the file now, as the retry thread does; true when nothing is owed.
  bool retryNow();
  // Gives up the changes not yet in the file: no retry writes them later, and closing does not
  // try either. For a caller that tells the player a change failed (an import that changes all or
  // nothing). The values in memory stay as they were set.
  void abandonUnsaved();

 private:
  Preferences() = default;
  // Opens `file` read-write, checks it and loads its rows. SQLite's code on failure.
  int connect(const std::filesystem::path& file, std::string* error);
  int prepareStatements(std::string* error);
  // Gives a store from before the write counter its column, and reads the last count.
  int addWriteCounter();
  void repairKeyTypes();
  void disconnect();
  bool write(std::string_view key, std::optional<Value> value);
  bool writeOne(std::string_view key, const std::optional<Value>& value);
  bool flushOwed();
  bool recoverFromCorruption(bool atOpen, const std::string& cause);
  void startFailing(int rc, const std::string& cause);
  void logMismatchOnce(std::string_view key, const char* wanted);
  bool readOnlyLoad(const std::filesystem::path& file, std::string* error);
  // Schedules the next retry when none is waiting. Under the mutex.
  void scheduleRetry();
  void retryStep();
  void stopRetrying();
  void tell(StoreNotice notice);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  SyncLevel sync_ = SyncLevel::Process;
  int recoveredRows_ = 0;
  // The write counter of the last row written (the seq column).
  long long lastSeq_ = 0;
  bool recovering_ = false;
  int batchDepth_ = 0;
  bool batchFailed_ = false;
  std::set<std::string, std::less<>> batchKeys_;  // written in the open batch
  std::atomic<bool> failing_{false};
  int lastFailure_ = 0;  // SQLite code of the last failed write, to log each cause once
  std::map<std::string, Value, std::less<>> values_;
  // Keys whose stored value fits no type: present, but every getter gives its default.
  std::set<std::string, std::less<>> unreadable_;
  // What the file still owes: the latest value of each key changed (nullopt: deleted), in memory
  // since it failed. owedDeleteAll_ means every row not listed goes.
  std::map<std::string, std::optional<Value>, std::less<>> owed_;
  bool owedDeleteAll_ = false;
  std::set<std::string, std::less<>> mismatchLogged_;
  std::set<StoreNotice> told_;
  std::vector<StoreNotice> notices_;

  BackgroundMode retryMode_ = defaultBackgroundMode();
  std::unique_ptr<BackgroundQueue> retrier_;  // made at the first failure
  bool retryScheduled_ = false;
  bool stopping_ = false;
};

}  // namespace lantern
