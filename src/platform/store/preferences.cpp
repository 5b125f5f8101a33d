#include "platform/store/preferences.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <system_error>

namespace lantern {

namespace fs = std::filesystem;

namespace {

// The type column of the table. The value column has no declared type, so SQLite keeps each value
// exactly as bound; the type column says which getter it belongs to.
enum StoredType : int { kIntType = 0, kFloatType = 1, kStringType = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

// A lock held by another running copy of the game is not damage: that file must not be moved.
bool isTransient(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

bool isCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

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

}  // namespace

std::unique_ptr<Preferences> Preferences::inMemory() {
  std::unique_ptr<Preferences> prefs(new Preferences());
  std::string error;
  if (!prefs->connect(":memory:", SyncLevel::Process, &error)) {
    // Only an out-of-memory SQLite gets here; the value map alone still answers every call.
    spdlog::error("[Preferences.inMemory]: {}", error);
    prefs->disconnect();
  }
  prefs->file_.clear();
  return prefs;
}

std::unique_ptr<Preferences> Preferences::open(fs::path file, SyncLevel sync) {
  std::unique_ptr<Preferences> prefs(new Preferences());
  std::string error;
  if (prefs->connect(file, sync, &error) && prefs->loadAll(&error)) return prefs;
  int rc = prefs->db_ ? sqlite3_extended_errcode(prefs->db_) : SQLITE_CANTOPEN;
  prefs->disconnect();
  prefs->values_.clear();

  // Only a file is moved aside; a folder or device in its place is left alone.
  std::error_code ec;
  bool exists = fs::is_regular_file(file, ec);
  if (exists && !isTransient(rc)) {
    std::string moveError;
    fs::path aside = moveAside(file, &moveError);
    if (!aside.empty()) {
      spdlog::error(
          "[Preferences.open]: {} could not be read ({}); kept it as {} and started a "
          "fresh store",
          file.string(), error, aside.string());
      prefs->movedAside_ = aside;
      std::string freshError;
      if (prefs->connect(file, sync, &freshError) && prefs->loadAll(&freshError)) return prefs;
      error = freshError;
      prefs->disconnect();
    } else {
      spdlog::error("[Preferences.open]: {} could not be read ({}) nor moved aside ({})",
                    file.string(), error, moveError);
    }
  }
  spdlog::error(
      "[Preferences.open]: cannot use {} ({}); preferences are kept in memory for this "
      "run only",
      file.string(), error);
  auto memory = inMemory();
  memory->movedAside_ = prefs->movedAside_;
  return memory;
}

Preferences::~Preferences() { disconnect(); }

bool Preferences::connect(const fs::path& file, SyncLevel sync, std::string* error) {
  sync_ = sync;
  file_ = file;
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](std::string_view step) {
    *error = std::string(step) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return false;
  };
  if (rc != SQLITE_OK) return fail("open");
  sqlite3_extended_result_codes(db_, 1);
  // A second copy of the game writing at the same moment waits briefly instead of failing.
  sqlite3_busy_timeout(db_, 2000);

  // The first read of the file happens here, so a file that is not a database fails at this step.
  if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail("journal mode");
  }
  // Process: a commit has reached the kernel (written to the WAL) before the set returns, which
  // is all a killed process needs. PowerLoss adds an fsync per commit.
  const char* syncPragma =
      sync == SyncLevel::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  if (sqlite3_exec(db_, syncPragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail("synchronous");
  }

  // A damaged page may not show until it is read; check the whole (small) file once at open.
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
    return fail("check");
  }
  rc = sqlite3_step(check);
  std::string verdict =
      rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return fail("check");
  if (verdict != "ok") {
    *error = "check: " + verdict;
    return false;
  }

  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("schema");
  if (sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v3(db_, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &remove_, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v3(db_, kDeleteAll, -1, SQLITE_PREPARE_PERSISTENT, &removeAll_, nullptr) !=
          SQLITE_OK) {
    return fail("prepare");
  }
  return true;
}

bool Preferences::loadAll(std::string* error) {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr) != SQLITE_OK) {
    *error = std::string("read: ") + sqlite3_errmsg(db_);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string key(keyText ? keyText : "", sqlite3_column_bytes(select, 0));
    switch (sqlite3_column_int(select, 1)) {
      case kIntType:
        values_[key] = sqlite3_column_int(select, 2);
        break;
      case kFloatType:
        values_[key] = static_cast<float>(sqlite3_column_double(select, 2));
        break;
      case kStringType: {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        values_[key] = std::string(text ? text : "", sqlite3_column_bytes(select, 2));
        break;
      }
      default:
        spdlog::warn("[Preferences.open]: key \"{}\" has an unknown type {}; ignored", key,
                     sqlite3_column_int(select, 1));
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    *error = std::string("read: ") + sqlite3_errmsg(db_);
    values_.clear();
    return false;
  }
  return true;
}

void Preferences::disconnect() {
  for (sqlite3_stmt** stmt : {&upsert_, &remove_, &removeAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool Preferences::runStatement(sqlite3_stmt* stmt, std::string_view what) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc == SQLITE_DONE) {
    lastFailure_ = SQLITE_OK;
    return true;
  }
  rc = sqlite3_extended_errcode(db_);
  if (isCorruption(rc) && !file_.empty() && !recovering_) {
    spdlog::error("[Preferences.{}]: {}", what, sqlite3_errstr(rc));
    return recoverFromCorruption();
  }
  // A full disk fails every set until space frees up; one line says so, not one per set.
  if (rc != lastFailure_) {
    spdlog::error("[Preferences.{}]: {} is kept for this run only: {}", what, file_.string(),
                  sqlite3_errmsg(db_));
  }
  lastFailure_ = rc;
  return false;
}

bool Preferences::writeValue(std::string_view key, const Value& value) {
  if (!upsert_) return file_.empty();
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (auto* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert_, 2, kIntType);
    sqlite3_bind_int(upsert_, 3, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(upsert_, 2, kFloatType);
    sqlite3_bind_double(upsert_, 3, *f);
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_int(upsert_, 2, kStringType);
    sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  return runStatement(upsert_, "set");
}

bool Preferences::write(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
  it->second = std::move(value);
  return writeValue(it->first, it->second);
}

bool Preferences::recoverFromCorruption() {
  fs::path file = file_;
  disconnect();
  std::string error;
  fs::path aside = moveAside(file, &error);
  if (aside.empty()) {
    spdlog::error(
        "[Preferences.recover]: {} is damaged and could not be moved aside ({}); "
        "preferences are kept in memory for this run only",
        file.string(), error);
    file_.clear();
    return false;
  }
  movedAside_ = aside;
  if (!connect(file, sync_, &error)) {
    spdlog::error(
        "[Preferences.recover]: no fresh store at {} ({}); preferences are kept in "
        "memory for this run only",
        file.string(), error);
    disconnect();
    file_.clear();
    return false;
  }
  // Everything this run knows goes into the fresh file in one transaction.
  recovering_ = true;
  bool ok = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (auto& [key, value] : values_) ok = ok && writeValue(key, value);
  ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  recovering_ = false;
  spdlog::error(
      "[Preferences.recover]: {} was damaged; kept it as {} and wrote the {} values of "
      "this run to a fresh store{}",
      file.string(), aside.string(), values_.size(), ok ? "" : " (which failed)");
  return ok;
}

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
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  logMismatchOnce(key, "Int");
  return def;
}

float Preferences::getFloat(std::string_view key, float def) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
  logMismatchOnce(key, "Float");
  return def;
}

std::string Preferences::getString(std::string_view key, std::string_view def) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  logMismatchOnce(key, "String");
  return std::string(def);
}

std::optional<Preferences::Value> Preferences::get(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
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

bool Preferences::deleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return true;
  values_.erase(it);
  mismatchLogged_.erase(std::string(key));
  if (!remove_) return file_.empty();
  sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return runStatement(remove_, "deleteKey");
}

bool Preferences::deleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  mismatchLogged_.clear();
  if (!removeAll_) return file_.empty();
  return runStatement(removeAll_, "deleteAll");
}

void Preferences::save() {
  std::lock_guard lock(mutex_);
  if (!db_ || file_.empty()) return;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) spdlog::warn("[Preferences.save]: checkpoint: {}", sqlite3_errmsg(db_));
}

}  // namespace lantern
