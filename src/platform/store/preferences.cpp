#include "platform/store/preferences.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <system_error>

#include "platform/store/preferences_rows.h"
#include "platform/store/storage_sync.h"

namespace lantern {

namespace fs = std::filesystem;
using store_rows::isCorruption;
using store_rows::kFloatType;
using store_rows::kIntType;
using store_rows::kStringType;

namespace {

// seq counts the writes: every set stores one more than the last. Damage can leave a key with two
// rows (a flipped bit in a page sends a write past the row it should replace); the rows are then
// rebuilt and the higher seq is the value saved last.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, seq INTEGER NOT NULL DEFAULT 0) "
    "WITHOUT ROWID";
// A store written before seq existed gains the column; its rows count as written at 0.
constexpr const char* kAddSeq = "ALTER TABLE prefs ADD COLUMN seq INTEGER NOT NULL DEFAULT 0";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value, seq) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value, "
    "seq = excluded.seq";
// By the key's text: a row whose key was stored otherwise goes too.
constexpr const char* kDelete = "DELETE FROM prefs WHERE CAST(key AS TEXT) = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// "corrupt-20261222-233000" in UTC, so names sort by when the damage was found.
std::string timestampSuffix() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "corrupt-%Y%m%d-%H%M%S", &utc);
  return buf;
}

// Renames the file (and its WAL and shared-memory companions, which belong to it) to a free name
// with a timestamp suffix. Returns the new name, or empty when the rename failed.
fs::path moveAside(const fs::path& file, std::string* error) {
  std::string suffix = timestampSuffix();
  fs::path target = file.string() + "." + suffix;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n) {
    target = file.string() + "." + suffix + "-" + std::to_string(n);
  }
  fs::rename(file, target, ec);
  if (ec) {
    *error = ec.message();
    return {};
  }
  for (const char* companion : {"-wal", "-shm"}) {
    fs::path from = file.string() + companion;
    if (fs::exists(from, ec)) fs::rename(from, target.string() + companion, ec);
  }
  return target;
}

// SQLite makes the WAL and its index with the main file's mode, so a run on a read-only file leaves
// read-only companions behind, and once the file may be written again every write fails on them.
// When the main file can be written, a companion that cannot is given the file's mode; the index,
// which holds nothing the WAL does not, is removed when that fails. No other connection is open:
// the data folder's lock keeps other copies of the game away.
void mendCompanions(const fs::path& file) {
  struct stat st {};
  if (::access(file.c_str(), W_OK) != 0 || ::stat(file.c_str(), &st) != 0) return;
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path companion = file.string() + suffix;
    if (::access(companion.c_str(), F_OK) != 0 || ::access(companion.c_str(), W_OK) == 0) continue;
    if (::chmod(companion.c_str(), st.st_mode & 07777) == 0 &&
        ::access(companion.c_str(), W_OK) == 0) {
      spdlog::info("[Preferences]: {} could not be written; it has the store's mode now",
                   companion.string());
      continue;
    }
    if (std::string_view(suffix) == "-shm" && ::unlink(companion.c_str()) == 0) {
      spdlog::info("[Preferences]: removed {}, which could not be written", companion.string());
    }
  }
}

// The companions a read-only look at the file made and left empty: gone again, so that nothing
// of this run is in the way once the file may be written (or of a run after a kill).
void removeMadeCompanions(const fs::path& file, bool hadWal, bool hadShm) {
  std::error_code ec;
  const fs::path wal = file.string() + "-wal";
  if (!hadWal && fs::exists(wal, ec) && fs::file_size(wal, ec) == 0) fs::remove(wal, ec);
  if (!hadShm) fs::remove(file.string() + "-shm", ec);
}

std::string stepError(sqlite3* db, int rc, std::string_view step) {
  return std::string(step) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// integrity_check on a connection of its own: "ok", or what it found, or the error that stopped
// it. Corruption only when it answers with damage or fails with a corruption code.
bool checkFindsDamage(const fs::path& file) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  bool damaged = false;
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(check);
      if (rc == SQLITE_ROW) {
        auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        damaged = !verdict || std::string_view(verdict) != "ok";
      } else {
        damaged = isCorruption(sqlite3_extended_errcode(db));
      }
    } else {
      damaged = isCorruption(sqlite3_extended_errcode(db));
    }
    sqlite3_finalize(check);
  } else {
    damaged = isCorruption(rc);
  }
  sqlite3_close_v2(db);
  return damaged;
}

}  // namespace

// ---- opening ----

std::unique_ptr<Preferences> Preferences::inMemory() {
  std::unique_ptr<Preferences> prefs(new Preferences());
  std::string error;
  if (prefs->connect(":memory:", &error) != SQLITE_OK) {
    // Only an out-of-memory SQLite gets here; the value map alone still answers every call.
    spdlog::error("[Preferences.inMemory]: {}", error);
    prefs->disconnect();
  }
  prefs->file_.clear();
  return prefs;
}

std::unique_ptr<Preferences> Preferences::open(fs::path file, SyncLevel sync,
                                               BackgroundMode retries) {
  std::unique_ptr<Preferences> prefs(new Preferences());
  prefs->sync_ = sync;
  prefs->retryMode_ = retries;
  std::string error;
  mendCompanions(file);
  std::error_code exists;
  const bool hadWal = fs::exists(file.string() + "-wal", exists);
  const bool hadShm = fs::exists(file.string() + "-shm", exists);
  int rc = prefs->connect(file, &error);
  if (rc == SQLITE_OK && sqlite3_db_readonly(prefs->db_, "main") == 1) {
    // SQLite opened a file it may not write for reading: the values are there, saving is not.
    prefs->disconnect();
    removeMadeCompanions(file, hadWal, hadShm);
    std::lock_guard lock(prefs->mutex_);
    prefs->startFailing(SQLITE_READONLY, file.string() + " is read-only");
    return prefs;
  }
  if (rc == SQLITE_OK) {
    // A new file, or one its open mended (key types, the write counter), is a change too.
    storageCommitted();
    return prefs;
  }
  prefs->disconnect();
  prefs->values_.clear();
  prefs->unreadable_.clear();
  prefs->file_ = file;

  std::error_code ec;
  const bool regular = fs::is_regular_file(file, ec);
  // Only a file SQLite calls damaged, and a second look agrees, is moved: a full disk or a lock
  // says nothing about the file.
  const bool damaged = regular && isCorruption(rc) && checkFindsDamage(file);
  if (damaged) {
    std::lock_guard lock(prefs->mutex_);
    if (prefs->recoverFromCorruption(true, error)) return prefs;
  }
  // Kept as it is; this run plays from what can be read and owes every change to the file.
  std::string readError;
  if (regular && !damaged && !prefs->readOnlyLoad(file, &readError)) {
    spdlog::error("[Preferences.open]: {} cannot be read either ({})", file.string(), readError);
  }
  if (regular && !damaged) removeMadeCompanions(file, hadWal, hadShm);
  std::lock_guard lock(prefs->mutex_);
  prefs->startFailing(rc, "open " + file.string() + ": " + error);
  return prefs;
}

Preferences::~Preferences() {
  stopRetrying();
  std::lock_guard lock(mutex_);
  if (failing_) {
    if (!flushOwed()) {
      spdlog::error("[Preferences]: {} changes of this run could not be saved to {}", owed_.size(),
                    file_.string());
    }
  }
  disconnect();
}

int Preferences::connect(const fs::path& file, std::string* error) {
  file_ = file;
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](std::string_view step) {
    int code = db_ ? sqlite3_extended_errcode(db_) : rc;
    if (code == SQLITE_OK) code = rc == SQLITE_OK ? SQLITE_ERROR : rc;
    *error = stepError(db_, rc, step);
    return code;
  };
  if (rc != SQLITE_OK) return fail("open");
  sqlite3_extended_result_codes(db_, 1);
  // A lock held elsewhere is waited for a few milliseconds, then the write is owed and retried:
  // a frame is never held up for long.
  sqlite3_busy_timeout(db_, kBusyTimeoutMillis);

  // The first read of the file happens here, so a file that is not a database fails at this step.
  if ((rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail("journal mode");
  // Process: a commit has reached the kernel (written to the WAL) before the set returns, which
  // is all a killed process needs. PowerLoss adds an fsync per commit.
  const char* syncPragma =
      sync_ == SyncLevel::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  if ((rc = sqlite3_exec(db_, syncPragma, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail("synchronous");
#ifdef __EMSCRIPTEN__
  // In the page every commit copies the changed files to IndexedDB (storage_sync.h): a log kept
  // short keeps each copy small.
  sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=64", nullptr, nullptr, nullptr);
#endif

  // A damaged page may not show until it is read; check the whole (small) file once at open.
  // integrity_check, not quick_check: a flipped bit that leaves a row out of order passes the
  // quick one, and a write through it would add a second row for its key.
  sqlite3_stmt* check = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr)) != SQLITE_OK)
    return fail("check");
  rc = sqlite3_step(check);
  std::string verdict =
      rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return fail("check");
  if (verdict != "ok") {
    *error = "check: " + verdict;
    return SQLITE_CORRUPT;
  }

  if ((rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return fail("schema");
  if ((rc = addWriteCounter()) != SQLITE_OK) return fail("write counter");
  if ((rc = prepareStatements(error)) != SQLITE_OK) return rc;
  values_.clear();
  unreadable_.clear();
  if ((rc = store_rows::readRows(db_, &values_, &unreadable_, false)) != SQLITE_OK)
    return fail("read");
  repairKeyTypes();
  return SQLITE_OK;
}

int Preferences::addWriteCounter() {
  bool has = false;
  sqlite3_stmt* info = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM pragma_table_info('prefs') WHERE name = 'seq'",
                              -1, &info, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(info);
  has = rc == SQLITE_ROW;
  sqlite3_finalize(info);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
  if (!has && (rc = sqlite3_exec(db_, kAddSeq, nullptr, nullptr, nullptr)) != SQLITE_OK) return rc;
  sqlite3_stmt* top = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, "SELECT max(seq) FROM prefs", -1, &top, nullptr)) != SQLITE_OK)
    return rc;
  rc = sqlite3_step(top);
  lastSeq_ = rc == SQLITE_ROW ? sqlite3_column_int64(top, 0) : 0;
  sqlite3_finalize(top);
  return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int Preferences::prepareStatements(std::string* error) {
  for (auto [sql, stmt] : {std::pair{kUpsert, &upsert_}, std::pair{kDelete, &remove_},
                           std::pair{kDeleteAll, &removeAll_}}) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      *error = stepError(db_, SQLITE_ERROR, "prepare");
      return sqlite3_extended_errcode(db_);
    }
  }
  return SQLITE_OK;
}

// A key stored as a blob (or a number) is a second row beside the text key every set writes;
// the text row is the newer one. One transaction makes every key text again.
void Preferences::repairKeyTypes() {
  sqlite3_stmt* count = nullptr;
  int others = 0;
  if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM prefs WHERE typeof(key) <> 'text'", -1, &count,
                         nullptr) == SQLITE_OK &&
      sqlite3_step(count) == SQLITE_ROW) {
    others = sqlite3_column_int(count, 0);
  }
  sqlite3_finalize(count);
  if (others == 0) return;
  constexpr const char* kRepair =
      "BEGIN IMMEDIATE;"
      "DELETE FROM prefs WHERE typeof(key) <> 'text' AND CAST(key AS TEXT) IN "
      "(SELECT key FROM prefs WHERE typeof(key) = 'text');"
      "UPDATE prefs SET key = CAST(key AS TEXT) WHERE typeof(key) <> 'text';"
      "COMMIT;";
  if (sqlite3_exec(db_, kRepair, nullptr, nullptr, nullptr) == SQLITE_OK) {
    spdlog::warn("[Preferences.open]: {} keys in {} were not stored as text; repaired", others,
                 file_.string());
  } else {
    // Reading already prefers the text rows; the repair is tried again at the next start.
    spdlog::warn(
        "[Preferences.open]: {} keys in {} are not stored as text and could not be "
        "repaired now ({})",
        others, file_.string(), sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

bool Preferences::readOnlyLoad(const fs::path& file, std::string* error) {
  // Read-only first (it still sees the WAL); a folder that cannot even hold the WAL's index
  // is read from the main file alone.
  for (const char* how : {"mode=ro", "mode=ro&immutable=1"}) {
    std::string uri = "file:" + file.string() + "?" + how;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    store_rows::Values values;
    store_rows::Keys unreadable;
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
      rc = store_rows::readRows(db, &values, &unreadable, true);
    }
    *error = stepError(db, rc, how);
    sqlite3_close_v2(db);
    if (rc == SQLITE_OK || !values.empty()) {
      values_ = std::move(values);
      unreadable_ = std::move(unreadable);
      spdlog::warn("[Preferences.open]: read {} values of {} without writing to it", values_.size(),
                   file.string());
      return true;
    }
  }
  return false;
}

void Preferences::disconnect() {
  for (sqlite3_stmt** stmt : {&upsert_, &remove_, &removeAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// ---- damage ----

bool Preferences::recoverFromCorruption(bool atOpen, const std::string& cause) {
  fs::path file = file_;
  disconnect();
  store_rows::Values salvaged;
  store_rows::Keys salvagedUnreadable;
  std::string how = "the values of this run";
  if (atOpen) store_rows::salvage(file, &salvaged, &salvagedUnreadable, &how);
  std::string error;
  fs::path aside = moveAside(file, &error);
  if (aside.empty()) {
    spdlog::error(
        "[Preferences.recover]: {} is damaged ({}) and could not be moved aside ({}); nothing is "
        "written to it",
        file.string(), cause, error);
    file_ = file;
    if (atOpen) {
      values_ = std::move(salvaged);
      unreadable_ = std::move(salvagedUnreadable);
    }
    return false;
  }
  movedAside_ = aside;
  if (atOpen) {
    values_ = std::move(salvaged);
    unreadable_ = std::move(salvagedUnreadable);
  }
  // connect() reads the fresh (empty) file into the maps: keep what is known meanwhile.
  store_rows::Values known = values_;
  store_rows::Keys knownUnreadable = unreadable_;
  int rc = connect(file, &error);
  values_ = std::move(known);
  unreadable_ = std::move(knownUnreadable);
  if (rc != SQLITE_OK) {
    spdlog::error("[Preferences.recover]: no fresh store at {} ({})", file.string(), error);
    disconnect();
    file_ = file;
    return false;
  }
  // Everything known goes into the fresh file in one transaction. A value that fits no type is
  // left out: it reads as its default here, and as absent from now on.
  recovering_ = true;
  bool ok = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  int written = 0;
  for (auto& [key, value] : values_) {
    if (unreadable_.count(key)) continue;
    ok = ok && writeOne(key, value);
    ++written;
  }
  ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (ok) storageCommitted(file_);
  recovering_ = false;
  if (atOpen) recoveredRows_ = written;
  spdlog::error(
      "[Preferences.recover]: {} was damaged ({}); kept it as {} and wrote {} values ({}) to a "
      "fresh store{}",
      file.string(), cause, aside.string(), written, how, ok ? "" : ", which failed");
  // A file that gave up nothing (at open, nothing known from this run either) is no recovery: the
  // player hears plainly that progress is gone and where the damaged copy is.
  tell(written == 0 ? StoreNotice::Lost : StoreNotice::Recovered);
  if (!ok) {
    for (auto& [key, value] : values_) owed_[key] = value;
    startFailing(sqlite3_extended_errcode(db_), "writing the recovered values");
  }
  return true;
}

// ---- writing ----

void Preferences::tell(StoreNotice notice) {
  if (told_.insert(notice).second) notices_.push_back(notice);
}

void Preferences::tellPlayer(StoreNotice notice) {
  std::lock_guard lock(mutex_);
  tell(notice);
}

std::optional<StoreNotice> Preferences::takeNotice() {
  std::lock_guard lock(mutex_);
  if (notices_.empty()) return std::nullopt;
  StoreNotice notice = notices_.front();
  notices_.erase(notices_.begin());
  return notice;
}

void Preferences::startFailing(int rc, const std::string& cause) {
  if (rc != lastFailure_ || !failing_) {
    spdlog::error(
        "[Preferences]: progress cannot be saved to {} for now ({}); the game plays on "
        "and tries again every {} ms",
        file_.string(), cause, kRetryMillis);
  }
  lastFailure_ = rc;
  failing_ = true;
  tell(StoreNotice::CannotSave);
  if (!file_.empty()) {
    stopping_ = false;
    scheduleRetry();
  }
}

bool Preferences::writeOne(std::string_view key, const std::optional<Value>& value) {
  sqlite3_stmt* stmt = value ? upsert_ : remove_;
  if (!stmt) return false;
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value) {
    if (auto* i = std::get_if<int>(&*value)) {
      sqlite3_bind_int(stmt, 2, kIntType);
      sqlite3_bind_int(stmt, 3, *i);
    } else if (auto* f = std::get_if<float>(&*value)) {
      sqlite3_bind_int(stmt, 2, kFloatType);
      sqlite3_bind_double(stmt, 3, *f);
    } else {
      const std::string& s = std::get<std::string>(*value);
      sqlite3_bind_int(stmt, 2, kStringType);
      sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
  }
  if (value) sqlite3_bind_int64(stmt, 4, ++lastSeq_);
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE;
}

// Everything owed, in one transaction. Under the mutex.
bool Preferences::flushOwed() {
  if (!failing_) return true;
  if (file_.empty()) return false;
  std::string error;
  if (!db_) {
    mendCompanions(file_);
    std::error_code exists;
    const bool hadWal = fs::exists(file_.string() + "-wal", exists);
    const bool hadShm = fs::exists(file_.string() + "-shm", exists);
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool ready = rc == SQLITE_OK;
    if (ready) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, kBusyTimeoutMillis);
      const char* syncPragma =
          sync_ == SyncLevel::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
      ready =
          sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
          sqlite3_exec(db_, syncPragma, nullptr, nullptr, nullptr) == SQLITE_OK &&
          sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
          addWriteCounter() == SQLITE_OK && prepareStatements(&error) == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 0;
    }
    if (!ready) {
      lastFailure_ = db_ ? sqlite3_extended_errcode(db_) : rc;
      disconnect();
      removeMadeCompanions(file_, hadWal, hadShm);
      return false;
    }
  }
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok && owedDeleteAll_) {
    ok = sqlite3_step(removeAll_) == SQLITE_DONE;
    sqlite3_reset(removeAll_);
  }
  for (auto& [key, value] : owed_) ok = ok && writeOne(key, value);
  ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    int rc = sqlite3_extended_errcode(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (isCorruption(rc)) {
      // The file went bad under us: the values of this run go to a fresh one.
      recoverFromCorruption(false, sqlite3_errstr(rc));
      if (!db_) return false;
      owed_.clear();
      owedDeleteAll_ = false;
      failing_ = false;
      storageCommitted(file_);
      return true;
    }
    lastFailure_ = rc;
    // The next try starts from a fresh connection: this one may be read-only for good.
    disconnect();
    return false;
  }
  spdlog::info("[Preferences]: saving to {} works again; {} changes written", file_.string(),
               owed_.size());
  owed_.clear();
  owedDeleteAll_ = false;
  failing_ = false;
  lastFailure_ = SQLITE_OK;
  storageCommitted(file_);
  return true;
}

void Preferences::abandonUnsaved() {
  stopRetrying();
  std::lock_guard lock(mutex_);
  if (!owed_.empty() || owedDeleteAll_) {
    spdlog::info("[Preferences]: {} changes that could not be saved to {} are given up",
                 owed_.size(), file_.string());
  }
  owed_.clear();
  owedDeleteAll_ = false;
  failing_ = false;
  disconnect();
}

bool Preferences::retryNow() {
  std::lock_guard lock(mutex_);
  return flushOwed();
}

void Preferences::scheduleRetry() {
  if (retryScheduled_ || stopping_) return;
  if (!retrier_) retrier_ = std::make_unique<BackgroundQueue>("store retries", retryMode_);
  retryScheduled_ = true;
  retrier_->postAfter(kRetryMillis / 1000.0, [this] { retryStep(); });
}

void Preferences::retryStep() {
  std::lock_guard lock(mutex_);
  retryScheduled_ = false;
  if (stopping_ || !failing_) return;
  // An open batch is written whole when it ends; the retry waits for the next round.
  if (batchDepth_ == 0) flushOwed();
  if (failing_) scheduleRetry();
}

void Preferences::stopRetrying() {
  std::unique_ptr<BackgroundQueue> retrier;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    retryScheduled_ = false;
    retrier = std::move(retrier_);
  }
  // Outside the mutex: a retry under way takes it to finish.
  retrier.reset();
}

bool Preferences::write(std::string_view key, std::optional<Value> value) {
  std::lock_guard lock(mutex_);
  if (value) {
    auto it = values_.find(key);
    // The value it holds, set again (the game sets many keys on every word): the file has it
    // already when nothing is owed and its row read back well, so there is nothing to write.
    if (it != values_.end() && it->second == *value && !failing_ && owed_.empty() &&
        !owedDeleteAll_ && !unreadable_.contains(key)) {
      return true;
    }
    if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
    it->second = *value;
  } else {
    auto it = values_.find(key);
    if (it == values_.end()) return true;
    values_.erase(it);
    mismatchLogged_.erase(std::string(key));
  }
  unreadable_.erase(std::string(key));
  if (file_.empty()) return true;
  if (batchDepth_ > 0) batchKeys_.insert(std::string(key));
  // While the file fails, a set only records what is owed: the retry thread writes it.
  if (failing_) {
    owed_[std::string(key)] = std::move(value);
    if (batchDepth_ > 0) batchFailed_ = true;
    return false;
  }
  if (writeOne(key, value)) {
    lastFailure_ = SQLITE_OK;
    if (batchDepth_ == 0) storageCommitted(file_);
    return true;
  }
  int rc = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
  if (batchDepth_ > 0) {
    // The whole batch is owed: its transaction is rolled back when it ends.
    owed_[std::string(key)] = std::move(value);
    batchFailed_ = true;
    return false;
  }
  if (isCorruption(rc) && !recovering_) {
    spdlog::error("[Preferences.set]: {}", sqlite3_errstr(rc));
    if (recoverFromCorruption(false, sqlite3_errstr(rc)) && !failing_) return true;
  }
  owed_[std::string(key)] = std::move(value);
  startFailing(
      rc, std::string(sqlite3_errstr(rc)) + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : ""));
  return false;
}

Preferences::Batch::Batch(Preferences& prefs) : prefs_(prefs) {
  std::lock_guard lock(prefs_.mutex_);
  if (prefs_.batchDepth_++ > 0) return;
  prefs_.batchFailed_ = false;
  if (prefs_.failing_ || !prefs_.db_ || prefs_.file_.empty()) return;
  if (sqlite3_exec(prefs_.db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    prefs_.batchFailed_ = true;
  }
}

Preferences::Batch::~Batch() {
  std::lock_guard lock(prefs_.mutex_);
  if (--prefs_.batchDepth_ > 0) return;
  Preferences& p = prefs_;
  if (p.file_.empty() || !p.db_) {
    p.batchKeys_.clear();
    return;
  }
  const bool inTransaction = !sqlite3_get_autocommit(p.db_);
  if (inTransaction && !p.batchFailed_ &&
      sqlite3_exec(p.db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    p.batchKeys_.clear();
    storageCommitted(p.file_);
    return;
  }
  int rc = sqlite3_extended_errcode(p.db_);
  if (!sqlite3_get_autocommit(p.db_)) sqlite3_exec(p.db_, "ROLLBACK", nullptr, nullptr, nullptr);
  std::set<std::string, std::less<>> keys = std::move(p.batchKeys_);
  p.batchKeys_.clear();
  if (p.failing_ && !inTransaction) return;  // its changes are owed already
  // The batch's changes are all owed together; the retry writes them in one transaction.
  for (const std::string& key : keys) {
    auto it = p.values_.find(key);
    p.owed_[key] = it == p.values_.end() ? std::nullopt : std::optional<Value>(it->second);
  }
  spdlog::error("[Preferences.batch]: a group of changes could not be saved to {} ({})",
                p.file_.string(), sqlite3_errmsg(p.db_));
  p.startFailing(rc, std::string("a group of changes: ") + sqlite3_errmsg(p.db_));
}

// ---- reading ----

void Preferences::logMismatchOnce(std::string_view key, const char* wanted) {
  if (mismatchLogged_.count(key)) return;
  mismatchLogged_.emplace(key);
  spdlog::warn("[Preferences.get{}]: key \"{}\" holds another type; the default is used", wanted,
               key);
}

int Preferences::getInt(std::string_view key, int def) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* i = std::get_if<int>(&it->second); i && !unreadable_.count(key)) return *i;
  logMismatchOnce(key, "Int");
  return def;
}

float Preferences::getFloat(std::string_view key, float def) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (!unreadable_.count(key)) {
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
  }
  logMismatchOnce(key, "Float");
  return def;
}

std::string Preferences::getString(std::string_view key, std::string_view def) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  if (auto* s = std::get_if<std::string>(&it->second); s && !unreadable_.count(key)) return *s;
  logMismatchOnce(key, "String");
  return std::string(def);
}

std::optional<Preferences::Value> Preferences::get(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::map<std::string, Preferences::Value, std::less<>> Preferences::all() {
  std::lock_guard lock(mutex_);
  return {values_.begin(), values_.end()};
}

bool Preferences::setInt(std::string_view key, int value) { return write(key, value); }

bool Preferences::setFloat(std::string_view key, float value) {
  // SQLite stores a NaN as NULL, which would read back as 0; keep what the game stored.
  if (std::isnan(value)) {
    spdlog::warn("[Preferences.setFloat]: key \"{}\" set to NaN; stored as 0", key);
    value = 0;
  }
  return write(key, value);
}

bool Preferences::setString(std::string_view key, std::string_view value) {
  return write(key, std::string(value));
}

bool Preferences::hasKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

bool Preferences::deleteKey(std::string_view key) { return write(key, std::nullopt); }

bool Preferences::deleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  unreadable_.clear();
  mismatchLogged_.clear();
  if (file_.empty()) return true;
  if (!failing_ && removeAll_) {
    int rc = sqlite3_step(removeAll_);
    sqlite3_reset(removeAll_);
    if (rc == SQLITE_DONE) {
      if (batchDepth_ == 0) storageCommitted(file_);
      return true;
    }
    rc = sqlite3_extended_errcode(db_);
    owed_.clear();
    owedDeleteAll_ = true;
    startFailing(rc, std::string("delete all: ") + sqlite3_errmsg(db_));
    return false;
  }
  owed_.clear();
  owedDeleteAll_ = true;
  if (!failing_) startFailing(SQLITE_CANTOPEN, "delete all: no connection");
  return false;
}

void Preferences::save() {
  std::lock_guard lock(mutex_);
  if (!db_ || file_.empty() || failing_) return;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) spdlog::warn("[Preferences.save]: checkpoint: {}", sqlite3_errmsg(db_));
  // The main file took the log's pages: its copy elsewhere follows.
  storageCommitted();
}

}  // namespace lantern
