#include "platform/store/preferences_rows.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <array>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace lantern::store_rows {

namespace fs = std::filesystem;

namespace {

// In the order of the table itself, so that rows come as they are read (a sort would read every
// row before the first comes out, and one damaged page would hide them all).
// The write counter comes last: when damage has left a key with two rows, the one written later
// wins. A file from before the counter existed reads every row as written at 0.
constexpr const char* kSelectForward = "SELECT key, type, value, seq FROM prefs ORDER BY key";
constexpr const char* kSelectBackward = "SELECT key, type, value, seq FROM prefs ORDER BY key DESC";
constexpr const char* kSelectForwardOld = "SELECT key, type, value, 0 FROM prefs ORDER BY key";
constexpr const char* kSelectBackwardOld =
    "SELECT key, type, value, 0 FROM prefs ORDER BY key DESC";

std::string columnText(sqlite3_stmt* stmt, int i) {
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
  return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
}

// The value of one row as the getter of its type would see it, or nullopt when it fits no type.
std::optional<Preferences::Value> decode(sqlite3_stmt* stmt, std::string* why) {
  const int type = sqlite3_column_int(stmt, 1);
  const int storage = sqlite3_column_type(stmt, 2);
  switch (type) {
    case kIntType:
      if (storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
        *why = "an int beyond 32 bits";
        return std::nullopt;
      }
      *why = "an int that is not a whole number";
      return std::nullopt;
    case kFloatType:
      if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
        double v = sqlite3_column_double(stmt, 2);
        if (std::isfinite(v) && std::fabs(v) <= 3.4028234663852886e38) return static_cast<float>(v);
        *why = "a float out of range";
        return std::nullopt;
      }
      *why = "a float that is not a number";
      return std::nullopt;
    case kStringType:
      return columnText(stmt, 2);
    default:
      *why = "type " + std::to_string(type) + ", which the game never writes";
      return std::nullopt;
  }
}

// Reads rows with one statement until its end or its first error; the error's code.
int scan(sqlite3* db, const char* sql, const char* oldSql, Values* values, Keys* unreadable,
         Keys* seen, std::map<std::string, sqlite3_int64, std::less<>>* written) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) rc = sqlite3_prepare_v2(db, oldSql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return sqlite3_extended_errcode(db);
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    // The storage class first: reading the text converts it.
    const bool textKey = sqlite3_column_type(stmt, 0) == SQLITE_TEXT;
    std::string key = columnText(stmt, 0);
    const sqlite3_int64 seq = sqlite3_column_int64(stmt, 3);
    // A row whose key is stored as text beats one with the same bytes stored otherwise,
    // whichever comes first.
    if (seen->count(key) && !textKey) continue;
    // Of two text rows for one key, the one written later wins (on a tie, the later read).
    if (seen->count(key)) {
      auto w = written->find(key);
      if (w != written->end() && w->second > seq) continue;
    }
    if (textKey) (*written)[key] = seq;
    std::string why;
    std::optional<Preferences::Value> value = decode(stmt, &why);
    if (value) {
      (*values)[key] = std::move(*value);
      unreadable->erase(key);
    } else {
      spdlog::warn("[Preferences.open]: key \"{}\" holds {}; it reads as its default", key, why);
      (*values)[key] = columnText(stmt, 2);
      unreadable->insert(key);
    }
    if (textKey) seen->insert(key);
  }
  const int code = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
  sqlite3_finalize(stmt);
  return code;
}

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

void put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

// The 100-byte header SQLite writes for a page size `pageSize` and a file of `bytes` bytes, in
// WAL mode when the store had a WAL.
void rebuildHeader(std::string& file, std::uint32_t pageSize, bool wal) {
  static const char kMagic[] = "SQLite format 3";
  for (int i = 0; i < 16; ++i) file[i] = kMagic[i];  // with its closing NUL
  file[16] = static_cast<char>(pageSize == 65536 ? 0 : (pageSize >> 8) & 0xff);
  file[17] = static_cast<char>(pageSize == 65536 ? 1 : pageSize & 0xff);
  file[18] = file[19] = static_cast<char>(wal ? 2 : 1);
  file[20] = 0;  // no reserved bytes at the end of pages
  file[21] = 64;
  file[22] = 32;
  file[23] = 32;
  put32(file, 24, 1);                                                   // change counter
  put32(file, 28, static_cast<std::uint32_t>(file.size() / pageSize));  // pages
  put32(file, 32, 0);                                                   // no free-list trunk...
  put32(file, 36, 0);                                                   // ...and no free pages
  put32(file, 40, 1);                                                   // schema cookie
  put32(file, 44, 4);                                                   // schema format
  put32(file, 48, 0);
  put32(file, 52, 0);  // no auto-vacuum
  put32(file, 56, 1);  // UTF-8
  for (std::size_t i = 60; i < 92; ++i) file[i] = 0;
  put32(file, 92, 1);  // the page count above is valid for change 1
  put32(file, 96, SQLITE_VERSION_NUMBER);
}

// Every row the copy at `scratch` gives up; SQLite's code of the reading.
int readCopy(const fs::path& scratch, Values* values, Keys* unreadable) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(scratch.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    rc = readRows(db, values, unreadable, true);
  }
  sqlite3_close_v2(db);
  return rc;
}

}  // namespace

bool isCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

int readRows(sqlite3* db, Values* values, Keys* unreadable, bool tolerant) {
  Keys seen;
  std::map<std::string, sqlite3_int64, std::less<>> written;
  int rc = scan(db, kSelectForward, kSelectForwardOld, values, unreadable, &seen, &written);
  if (rc == SQLITE_OK || !tolerant) return rc;
  // The rows after a damaged page come from the other end.
  scan(db, kSelectBackward, kSelectBackwardOld, values, unreadable, &seen, &written);
  return rc;
}

void salvage(const fs::path& damaged, Values* values, Keys* unreadable, std::string* how) {
  const fs::path scratch = damaged.string() + ".salvage";
  std::error_code ec;
  auto clean = [&] {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      fs::remove(scratch.string() + suffix, ec);
  };
  clean();
  const std::string original = readBytes(damaged);
  const fs::path wal = damaged.string() + "-wal";
  const bool hasWal = fs::exists(wal, ec);
  auto prepare = [&](const std::string& bytes) {
    clean();
    writeBytes(scratch, bytes);
    if (hasWal) fs::copy_file(wal, scratch.string() + "-wal", ec);
  };

  prepare(original);
  Values found;
  Keys foundUnreadable;
  int rc = readCopy(scratch, &found, &foundUnreadable);
  *how = found.empty() ? "no row could be read" : "rows read as they are";
  if (found.empty() && original.size() >= 512) {
    // SQLite gives up on the whole file when its header is damaged, though every page may be
    // intact: the header is rebuilt for each page size a file can have, and the one that reads
    // most rows wins. The header's own page size, when it is one, goes first.
    std::vector<std::uint32_t> sizes;
    std::uint32_t stated =
        (static_cast<unsigned char>(original[16]) << 8) | static_cast<unsigned char>(original[17]);
    if (stated == 1) stated = 65536;
    if (stated >= 512 && (stated & (stated - 1)) == 0) sizes.push_back(stated);
    for (std::uint32_t s = 512; s <= 65536; s *= 2) {
      if (s != stated) sizes.push_back(s);
    }
    for (std::uint32_t size : sizes) {
      if (original.size() % size != 0) continue;
      std::string repaired = original;
      rebuildHeader(repaired, size, hasWal);
      prepare(repaired);
      Values rows;
      Keys rowsUnreadable;
      readCopy(scratch, &rows, &rowsUnreadable);
      if (rows.size() > found.size()) {
        found = std::move(rows);
        foundUnreadable = std::move(rowsUnreadable);
        *how = "rows read after rebuilding the file header for " + std::to_string(size) +
               "-byte pages";
      }
    }
  }
  (void)rc;
  clean();
  for (auto& [key, value] : found) (*values)[key] = std::move(value);
  for (const std::string& key : foundUnreadable) unreadable->insert(key);
}

}  // namespace lantern::store_rows
