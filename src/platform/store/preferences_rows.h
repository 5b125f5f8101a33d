#pragma once
// Inside the preferences store: reading its rows, and recovering the rows of a damaged file.
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/store/preferences.h"

struct sqlite3;

namespace lantern::store_rows {

using Values = std::map<std::string, Preferences::Value, std::less<>>;
using Keys = std::set<std::string, std::less<>>;

// The table's type column: which getter a value belongs to.
enum StoredType : int { kIntType = 0, kFloatType = 1, kStringType = 2 };

// Reads every row of the prefs table of `db` into `values`; a row whose value fits no type goes
// into `unreadable` too (with its text as value) and is logged. Rows whose key is stored as text
// win over a row with the same bytes stored otherwise. With `tolerant`, rows read before an error
// are kept and the scan goes on from the other end, which gets round one damaged page. Returns
// SQLite's code for the read (SQLITE_OK when every row was read).
int readRows(sqlite3* db, Values* values, Keys* unreadable, bool tolerant);

// What could be read from the damaged store `damaged` (and its WAL), worked on in a scratch
// copy so the damaged file stays as it was. A header that SQLite refuses is rebuilt in the copy.
// `how` tells the log what was done.
void salvage(const std::filesystem::path& damaged, Values* values, Keys* unreadable,
             std::string* how);

// SQLite's primary code says the file is not a database or is malformed.
bool isCorruption(int rc);

}  // namespace lantern::store_rows
