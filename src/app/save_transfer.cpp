/*
 * Writes the whole preferences store as a JSON document with a hash over its values, and replaces
 * a store's contents with such a document. An export takes the data folder's lock, copies the
 * values out, encodes and hashes them, and renames a finished temporary file into place. An import
 * decodes and checks the whole document in memory before it looks at the data folder. Then it
 * notes what the folder holds, opens the store under the lock, lists the differences, writes a
 * backup and applies the changes in one batch. A failure after that note goes through an undo step
 * that depends on it.
 */
#include "app/save_transfer.h"

#include <fmt/format.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "app/options.h"
#include "platform/core/sha256.h"
#include "platform/store/data_dir.h"

namespace lantern {

namespace fs = std::filesystem;
// Keys in the order written: the document reads top-down (format and version first), and the
// values, written in sorted order, hash as they stand in the file.
using json = nlohmann::ordered_json;

namespace {

// What both exportSaves and importSaves return for the failures they report.
constexpr int kCannotUse = 3;
constexpr const char* kPreferencesFile = "preferences.db";
// Far beyond any real store (a few kilobytes), small enough to read whole.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
constexpr std::size_t kMaxKeyBytes = 1024;

// Decodes each character in full, since the lead byte alone cannot show an overlong form or a
// surrogate. For C3 A9, the lead byte gives n = 2 and cp = 3, and the next byte makes it (3 << 6)
// | 0x29 = 0xE9, which is at least 0x80 and passes. C0 80 decodes to 0, below the two-byte
// minimum, and fails. An empty string is valid.
bool validUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A stray continuation byte such as 0x80 matches no lead pattern and leaves n at 0. The length
    // test keeps the inner loop from reading past the end of a cut-off character.
    if (n == 0 || i + n > s.size()) return false;
    std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d >> 6) != 0x2) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not UTF-8.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

std::string toHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (char ch : bytes) {
    // char may be signed, and a negative value would index outside kDigits. As unsigned, 0xC3
    // gives 12 and 3, so "c3".
    const auto b = static_cast<unsigned char>(ch);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// The reverse of toHex, also taking capital digits. An empty text gives empty bytes. After a bad
// digit *out holds the bytes read so far, so callers must use it only on true.
bool fromHex(std::string_view hex, std::string* out) {
  if (hex.size() % 2 != 0) return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  out->clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

// A string that is not UTF-8 has to go out as hex, because nlohmann's dump() throws on invalid
// UTF-8. The type name written here selects the branch in decode(), so the two must change
// together.
json encode(const Preferences::Value& v) {
  if (const int* i = std::get_if<int>(&v)) return {{"type", "int"}, {"value", *i}};
  if (const float* f = std::get_if<float>(&v)) {
    // The store holds finite floats only; anything else would be refused by the import.
    return {{"type", "float"}, {"value", std::isfinite(*f) ? static_cast<double>(*f) : 0.0}};
  }
  const std::string& s = std::get<std::string>(v);
  if (validUtf8(s)) return {{"type", "string"}, {"value", s}};
  return {{"type", "bytes"}, {"value", toHex(s)}};
}

// One value of the document, or a sentence saying what is wrong with it.
bool decode(const std::string& key, const json& entry, Preferences::Value* out, std::string* why) {
  auto fail = [&](const std::string& what) {
    *why = "the value of \"" + key + "\" " + what;
    return false;
  };
  // The size test makes an entry with any extra member fail, and the type must be text before
  // get<std::string>() below may read it.
  if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") ||
      !entry.contains("value") || !entry["type"].is_string()) {
    return fail("is not {\"type\": ..., \"value\": ...}");
  }
  const std::string type = entry["type"].get<std::string>();
  const json& value = entry["value"];
  if (type == "int") {
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)) {
      *out = static_cast<int>(value.get<std::uint64_t>());
      return true;
    }
    // The parser stores a whole number without a minus sign as unsigned, so 350 is taken by the
    // branch above and -5 by this one. 2147483648 is one too large for the first and skipped by
    // the second, so it is refused.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
      const std::int64_t n = value.get<std::int64_t>();
      if (n >= INT32_MIN && n <= INT32_MAX) {
        *out = static_cast<int>(n);
        return true;
      }
    }
    return fail("is not a whole number from " + std::to_string(INT32_MIN) + " to " +
                std::to_string(INT32_MAX) + ": " + value.dump());
  }
  if (type == "float") {
    // The store keeps finite numbers only (an infinity would read back as damage), so an
    // infinity or "not a number", whatever its spelling, is refused with the reason.
    if (value.is_string()) {
      return fail("is not a finite number: " + value.dump() +
                  " (the game saves no infinity or NaN)");
    }
    if (value.is_number()) {
      const double d = value.get<double>();
      // The range is tested on the double, before the cast, because converting a double outside
      // the float range is undefined. A whole number such as 2 is accepted here too and becomes
      // 2.0f.
      if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) {
        *out = static_cast<float>(d);
        return true;
      }
    }
    return fail("is not a finite float within the float range: " + value.dump());
  }
  if (type == "string") {
    if (!value.is_string()) return fail("is not text: " + value.dump());
    *out = value.get<std::string>();
    return true;
  }
  if (type == "bytes") {
    std::string bytes;
    if (!value.is_string() || !fromHex(value.get<std::string>(), &bytes)) {
      return fail("is not hex bytes: " + value.dump());
    }
    *out = std::move(bytes);
    return true;
  }
  return fail("has an unknown type \"" + type + "\" (int, float, string or bytes)");
}

// Text for the list of changes. Strings are printed as JSON, so a line break inside a value
// appears as an escape and each change stays on one line; other bytes are given only as a count.
std::string shown(const Preferences::Value& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return fmt::format("{}", *f);
  const std::string& s = std::get<std::string>(v);
  if (!validUtf8(s)) return "<" + std::to_string(s.size()) + " bytes>";
  return json(s).dump();
}

std::string utcNow(const char* format) {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  // The result must fit in 31 characters plus the terminator, as strftime leaves the buffer
  // unspecified otherwise. The longest format used here gives 20.
  char buf[32];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

// Writes a new file whole or not at all: a temporary file next to it, renamed over it.
bool writeWhole(const fs::path& file, const std::string& text, std::string* error) {
  const fs::path temp = file.string() + ".partial";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered text may not have reached the file yet; flushing first lets the test below see a
    // late write error as well as a failed open.
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      *error = "cannot write " + file.string();
      return false;
    }
  }
  std::error_code ec;
  // The block above has closed the stream by now, so the complete file gets the final name. The
  // temporary file sits in the same folder, which keeps this a rename within one file system.
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    *error = "cannot write " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// The data folder's store, held against another copy of the game; null with the sentence in *error.
struct OpenStore {
  // Members are destroyed in reverse order, so the store closes before the lock is released. Keep
  // the lock declared first.
  std::unique_ptr<DataDirLock> lock;
  std::unique_ptr<Preferences> prefs;
};
bool openStore(const Options& options, OpenStore* store, std::string* error,
               bool markLock = true) {
  // The folder has to exist before it can be locked, and the lock must be held before the store is
  // opened. True does not mean the store is writable: importSaves asks prefs about that itself.
  if (!ensureDir(options.dataDir, error)) return false;
  store->lock = DataDirLock::acquire(options.dataDir, error, markLock);
  if (!store->lock) return false;
  store->prefs = Preferences::open(options.dataDir / kPreferencesFile);
  return true;
}

}  // namespace

std::string saveDocument(const SaveValues& values, std::string_view exportedAt) {
  // Starting from an explicit object matters for an empty store: a default json would be written
  // as null, and readSaveDocument() accepts only an object.
  json encoded = json::object();
  for (const auto& [key, value] : values) encoded[key] = encode(value);
  json doc = json::object();
  doc["format"] = kSaveFormat;
  doc["version"] = kSaveVersion;
  doc["exported"] = std::string(exportedAt);
  // Hashed before the move below empties encoded. The hash is over the compact text, while the
  // file is indented, so the indentation plays no part in it.
  doc["sha256"] = Sha256::hex(encoded.dump());
  doc["values"] = std::move(encoded);
  return doc.dump(2) + "\n";
}

bool readSaveDocument(std::string_view text, SaveValues* values, std::string* error) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    *error = std::string("it is not JSON (") + e.what() + ")";
    return false;
  }
  if (!doc.is_object() || !doc.contains("format") || doc["format"] != kSaveFormat) {
    *error = std::string("it is not a Lantern Letters save (no \"format\": \"") + kSaveFormat +
             "\")";
    return false;
  }
  // nlohmann compares numbers across types, so 1.0 would equal 1 in the version test below; this
  // type check refuses it first.
  if (!doc.contains("version") || !doc["version"].is_number_integer()) {
    *error = "it has no format version";
    return false;
  }
  if (doc["version"] != kSaveVersion) {
    *error = "its format version is " + doc["version"].dump() + "; this game reads version " +
             std::to_string(kSaveVersion);
    return false;
  }
  if (!doc.contains("values") || !doc["values"].is_object()) {
    *error = "it has no \"values\" object";
    return false;
  }
  if (!doc.contains("sha256") || !doc["sha256"].is_string()) {
    *error = "it has no SHA-256 of its values";
    return false;
  }
  // The json type keeps members in file order, so reordered keys change this text and the hash.
  // Different spacing does not, because parsing drops it.
  const std::string actual = Sha256::hex(doc["values"].dump());
  if (doc["sha256"].get<std::string>() != actual) {
    *error = "its values do not match its SHA-256 (the file was changed or damaged after it was "
             "exported)";
    return false;
  }
  // Entries gather in a local map, so a bad one late in the document leaves the caller's *values
  // untouched.
  SaveValues read;
  for (const auto& [key, entry] : doc["values"].items()) {
    if (key.empty() || key.size() > kMaxKeyBytes) {
      *error = "it holds a key that is empty or longer than " + std::to_string(kMaxKeyBytes) +
               " bytes";
      return false;
    }
    Preferences::Value v;
    if (!decode(key, entry, &v, error)) return false;
    read.emplace(key, std::move(v));
  }
  *values = std::move(read);
  return true;
}

int exportSaves(const Options& options, const fs::path& file, std::ostream& out,
                std::ostream& err) {
  OpenStore store;
  std::string error;
  if (!openStore(options, &store, &error)) {
    err << "lantern-letters: cannot export: " << error << "\n";
    return kCannotUse;
  }
  // The store and its lock stay open until the function returns, so the values are read and
  // written out under the lock.
  const SaveValues values = store.prefs->all();
  if (!writeWhole(file, saveDocument(values, utcNow("%Y-%m-%dT%H:%M:%SZ")), &error)) {
    err << "lantern-letters: cannot export: " << error << "\n";
    return kCannotUse;
  }
  out << "Exported " << values.size() << " saved values from " << options.dataDir.string()
      << " to " << file.string() << "\n";
  return 0;
}

int importSaves(const Options& options, const fs::path& file, std::ostream& out,
                std::ostream& err) {
  // Only reports. It is enough on its own while nothing has been made in the data folder; from
  // openStore() on, failures must go through fail(), which undoes first.
  auto refuse = [&](const std::string& why) {
    err << "lantern-letters: " << file.string() << " was not imported, nothing changed: " << why
        << "\n";
    return kCannotUse;
  };
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || !fs::is_regular_file(file, ec)) return refuse("cannot read it");
  // Checked before the file is read into memory.
  if (size > kMaxFileBytes) return refuse("it is larger than any save (" + std::to_string(size) + " bytes)");
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (!in) return refuse("cannot read it");
    text = s.str();
  }
  SaveValues incoming;
  std::string error;
  if (!readSaveDocument(text, &incoming, &error)) return refuse(error);

  // A failed import leaves the data folder as it found it: what the attempt made there (the
  // backup, the store's WAL and index, a store file that was not there) goes again.
  const bool folderExisted = fs::is_directory(options.dataDir, ec);
  // Names present before the attempt. undo() deletes whatever is not listed here, so this must be
  // filled before openStore() can create anything.
  std::set<std::string> before;
  if (folderExisted) {
    for (const auto& entry : fs::directory_iterator(options.dataDir, ec)) {
      before.insert(entry.path().filename().string());
    }
  }
  OpenStore store;
  auto undo = [&] {
    fs::path aside;
    if (store.prefs) {
      // The path is fetched while the store object still exists. Unsaved changes are dropped
      // before the reset closes it, and the files are touched only after that.
      aside = store.prefs->movedAside();
      store.prefs->abandonUnsaved();
    }
    store.prefs.reset();
    std::error_code e;
    if (!aside.empty()) {
      // The store was found damaged and replaced by a fresh one: the damaged file goes back
      // under its own name, for the game to recover at its next start.
      const fs::path file = options.dataDir / kPreferencesFile;
      // The empty suffix is the database file itself, the others its WAL and shared-memory index.
      // Each fresh file is removed even when the damaged store has no counterpart, so no new WAL
      // is left beside the old database.
      for (const char* companion : {"", "-wal", "-shm"}) {
        fs::remove(file.string() + companion, e);
        if (fs::exists(aside.string() + companion, e)) {
          fs::rename(aside.string() + companion, file.string() + companion, e);
        }
      }
    }
    // Runs after the renames above: a set-aside file still in the folder under its new name would
    // not be in before and would be deleted. Paths are collected first so the folder is not
    // changed while it is being iterated.
    std::vector<fs::path> made;
    for (const auto& entry : fs::directory_iterator(options.dataDir, e)) {
      if (!before.count(entry.path().filename().string())) made.push_back(entry.path());
    }
    for (const fs::path& p : made) fs::remove(p, e);
    store.lock.reset();
    if (!folderExisted) fs::remove(options.dataDir, e);  // only when empty again
  };
  auto fail = [&](const std::string& why) {
    undo();
    return refuse(why);
  };
  if (!openStore(options, &store, &error, false)) return fail(error);
  Preferences& prefs = *store.prefs;
  // Tested before any value is touched. A store that was just moved aside counts as unusable too,
  // and undo() then puts the damaged file back.
  if (prefs.failing() || prefs.inMemoryOnly() || !prefs.movedAside().empty()) {
    return fail("the store in " + options.dataDir.string() + " cannot be written now (see the log)");
  }
  const SaveValues current = prefs.all();

  // What changes, so the player sees what the import replaces before it does.
  int unchanged = 0;
  std::ostringstream changes;
  // This pass finds new and changed keys, the next one removed keys. With a=1, b=2 stored and b=3,
  // c=4 incoming, it lists b: 2 -> 3 and c: (none) -> 4, then a: 1 -> (removed). A value whose
  // type alone differs counts as changed.
  for (const auto& [key, value] : incoming) {
    auto it = current.find(key);
    if (it == current.end()) {
      changes << "  " << key << ": (none) -> " << shown(value) << "\n";
    } else if (it->second != value) {
      changes << "  " << key << ": " << shown(it->second) << " -> " << shown(value) << "\n";
    } else {
      ++unchanged;
    }
  }
  for (const auto& [key, value] : current) {
    if (!incoming.count(key)) changes << "  " << key << ": " << shown(value) << " -> (removed)\n";
  }
  out << "Importing " << incoming.size() << " saved values into " << options.dataDir.string()
      << ":\n"
      << changes.str() << "  (" << unchanged << " unchanged)\n";

  // The current saves first, as an export of their own: the way back.
  std::string stamp = utcNow("%Y%m%d-%H%M%S");
  fs::path backup = options.dataDir / ("saves-backup-" + stamp + ".json");
  // The stamp has whole seconds, so a second import within the same second finds the name taken
  // and tries "-2", then "-3". An earlier backup is not overwritten.
  for (int n = 2; fs::exists(backup, ec); ++n) {
    backup = options.dataDir / ("saves-backup-" + stamp + "-" + std::to_string(n) + ".json");
  }
  if (!writeWhole(backup, saveDocument(current, utcNow("%Y-%m-%dT%H:%M:%SZ")), &error)) {
    return fail("the current saves could not be backed up first: " + error);
  }
  {
    // The inner block ends the batch before failing() is asked below, so the answer covers the end
    // of the batch as well as the single calls.
    Preferences::Batch together(prefs);
    // Walks the copy taken earlier, not the store, so deleting keys cannot disturb the loop. Keys
    // present in both are simply overwritten below.
    for (const auto& [key, value] : current) {
      if (!incoming.count(key)) prefs.deleteKey(key);
    }
    for (const auto& [key, value] : incoming) {
      if (const int* i = std::get_if<int>(&value)) {
        prefs.setInt(key, *i);
      } else if (const float* f = std::get_if<float>(&value)) {
        prefs.setFloat(key, *f);
      } else {
        // Both "string" and "bytes" entries arrive here, since decode() has already turned hex
        // back into raw bytes.
        prefs.setString(key, std::get<std::string>(value));
      }
    }
  }
  // The calls above report nothing here, so this is the one test of whether the writes worked. On
  // failure undo() also removes the backup just made, as its name is not in before.
  if (prefs.failing()) {
    return fail("the store in " + options.dataDir.string() +
                " could not be written (see the log); it holds the saves it held before");
  }
  out << "The saves before the import are kept in " << backup.string()
      << " (import it to go back).\nImported.\n";
  return 0;
}

}  // namespace lantern
