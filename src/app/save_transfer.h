#pragma once
// Saves that travel: the whole preferences store written to one JSON file (--export FILE) and read
// back into another data folder or machine (--import FILE).
//
// The file:
//   {
//     "format": "lantern-letters-save",
//     "version": 1,
//     "exported": "2026-12-25T08:00:00Z",
//     "values": {"TotalCoin": {"type": "int", "value": 350}, ...},
//     "sha256": "<hex SHA-256 of the compact JSON text of values>"
//   }
// Each value keeps the type the game stored it with: "int" (32 bits), "float", "string", or
// "bytes" (hex) for a string that is not UTF-8, which JSON cannot carry as text. The hashed text
// is nlohmann's compact dump() of the values object as it stands in the file (written with its
// keys sorted), which parsing and dumping again reproduces byte for byte, so the hash is checked
// on the parsed document; a value, a key or their order changed by hand fails it.
//
// An import changes nothing unless the whole file is sound: its format and version, its hash,
// every key and every value's type. Then it lists what it will replace, keeps the current saves in
// the data folder as an export of their own ("saves-backup-YYYYMMDD-HHMMSS.json", itself
// importable), and writes the new values in one transaction. Both hold the data folder's lock, so
// they refuse while the game plays on that folder.
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/store/preferences.h"

namespace lantern {

struct Options;

using SaveValues = std::map<std::string, Preferences::Value, std::less<>>;

inline constexpr const char* kSaveFormat = "lantern-letters-save";
inline constexpr int kSaveVersion = 1;

// The export document of `values` (pretty-printed, newline at the end).
std::string saveDocument(const SaveValues& values, std::string_view exportedAt);

// Reads an export document. False with one sentence in *error (what is wrong, and where) when it
// is not sound; *values is only filled when it is.
bool readSaveDocument(std::string_view text, SaveValues* values, std::string* error);

// --export FILE and --import FILE for the data folder of `options`; messages go to out and err.
// 0 on success, 3 when the file or the store cannot be used (nothing changed).
int exportSaves(const Options& options, const std::filesystem::path& file, std::ostream& out,
                std::ostream& err);
int importSaves(const Options& options, const std::filesystem::path& file, std::ostream& out,
                std::ostream& err);

}  // namespace lantern
