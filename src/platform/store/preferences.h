#pragma once
// The game's persistent key-value store: typed values (int, float, string) by key, kept in one
// SQLite file in the data folder. Game code saves progress the moment it changes ("TotalCoin",
// "FinishLevel", "FinishWord"...), and the game has no shutdown step, so every set is its own
// committed transaction: once a set returns, killing the process cannot lose it.
//
// Reading follows the semantics of the engine the game was written for:
//  - a missing key reads as the given default (int 0, float 0, string "" unless told otherwise);
//  - a key stored with another type also reads as the default (an int key read as a string gives
//    the string default), with one widening: getFloat of a key stored as an int gives that int,
//    since a whole number has an exact float meaning and nothing is guessed;
//  - hasKey is true whatever the stored type; several of the game's flags are the presence of a
//  key.
//
// A file that is not a database, or is damaged, is never deleted: it is renamed aside with a
// timestamp suffix ("prefs.db.corrupt-20261222-233000"), the fact is logged, and a fresh store is
// started in its place. Damage a set runs into later is handled the same way, and the fresh file
// then receives every value this run holds, so nothing the game saved is lost. If even a fresh
// file cannot be made, the store runs in memory for this run and says so in the log, so the game
// still plays.
//
// Values are also held in memory, so reads never touch the disk. One store is used from the main
// thread; calls are serialised by a mutex all the same, so a stray call from another thread is
// safe.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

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

class Preferences {
 public:
  using Value = std::variant<int, float, std::string>;

  // Opens (or creates) the store in `file`; the folder must exist. Never fails: see the class
  // comment for what happens with a damaged or unwritable file.
  static std::unique_ptr<Preferences> open(std::filesystem::path file,
                                           SyncLevel sync = SyncLevel::Process);
  // A store that lives only as long as the object (tests, or the fallback when no file works).
  static std::unique_ptr<Preferences> inMemory();

  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  int getInt(std::string_view key, int def = 0);
  float getFloat(std::string_view key, float def = 0);
  std::string getString(std::string_view key, std::string_view def = "");

  // Each returns true when the value is committed to the file (always true in memory). On a write
  // failure the value still holds for this run and the cause is logged.
  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key);
  bool deleteKey(std::string_view key);
  bool deleteAll();

  // Every set is already durable; save() folds the write-ahead log back into the main file, which
  // keeps the WAL small. Called when the app goes to the background.
  void save();

  // The stored value with its type, or nullopt when absent (for printing keys in scenarios).
  std::optional<Value> get(std::string_view key);

  // The database file, empty for an in-memory store (or after falling back to memory).
  const std::filesystem::path& file() const { return file_; }
  bool inMemoryOnly() const { return file_.empty(); }
  // The name a damaged file was moved to at open, empty when none was.
  const std::filesystem::path& movedAside() const { return movedAside_; }

 private:
  Preferences() = default;
  bool connect(const std::filesystem::path& file, SyncLevel sync, std::string* error);
  bool loadAll(std::string* error);
  void disconnect();
  bool write(std::string_view key, Value value);
  bool writeValue(std::string_view key, const Value& value);
  bool runStatement(sqlite3_stmt* stmt, std::string_view what);
  bool recoverFromCorruption();
  void logMismatchOnce(std::string_view key, const char* wanted);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  SyncLevel sync_ = SyncLevel::Process;
  int lastFailure_ = 0;  // SQLite code of the last failed write, to log each cause once
  bool recovering_ = false;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> mismatchLogged_;
};

}  // namespace lantern
