// The save export and import: every value comes back with its type, a document that is not sound
// in any way changes nothing, and an import keeps the saves it replaces.
#include "app/save_transfer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/options.h"
#include "platform/core/sha256.h"
#include "platform/store/data_dir.h"
#include "platform/store/faulty_disk.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

// The values sit at the edges of each type: the int limits, a float with no exact binary form
// (0.1), negative zero, the largest and the smallest positive float, and text with quotes, a
// newline, a backslash and accents. "NotUtf8" passes its length of 4 because the string holds a
// zero byte; without it the constructor would stop there and keep two bytes.
SaveValues sample() {
  return {
      {"TotalCoin", 350},
      {"IntMin", std::numeric_limits<int>::min()},
      {"IntMax", std::numeric_limits<int>::max()},
      {"Tenth", 0.1f},
      {"NegZero", -0.0f},
      {"Huge", FLT_MAX},
      {"Tiny", std::numeric_limits<float>::denorm_min()},
      {"EnglishFinishWord", std::string("IS;,000,")},
      {"Empty", std::string()},
      {"Quoted", std::string("\"héllo\"\n\\ ÉTS")},
      {"NotUtf8", std::string("\xff\xfe\x00z", 4)},
  };
}

TEST(SaveTransfer, EveryValueComesBackWithItsType) {
  const SaveValues values = sample();
  // The export time is an argument, so the same values and time can be exported again below and
  // compared as text.
  const std::string doc = saveDocument(values, "2026-12-25T08:00:00Z");
  SaveValues back;
  std::string error;
  ASSERT_TRUE(readSaveDocument(doc, &back, &error)) << error;
  ASSERT_EQ(back.size(), values.size());
  for (const auto& [key, value] : values) {
    ASSERT_TRUE(back.count(key)) << key;
    // The index is the variant's alternative, so an int that came back as a float of equal value
    // fails here.
    EXPECT_EQ(back.at(key).index(), value.index()) << key;
    if (const float* f = std::get_if<float>(&value)) {
      // Bit for bit, so -0 stays -0.
      EXPECT_EQ(std::signbit(std::get<float>(back.at(key))), std::signbit(*f)) << key;
    }
    // Equality alone would let a lost sign through, since -0.0f == 0.0f; the signbit check above
    // covers that case.
    EXPECT_TRUE(back.at(key) == value) << key;
  }
  // A second export of what came back is the same text: nothing drifts on a round trip.
  EXPECT_EQ(saveDocument(back, "2026-12-25T08:00:00Z"), doc);
}

// A document whose values are `values` with a correct hash, so what is checked is the rest.
std::string withHash(const ojson& values, int version = kSaveVersion) {
  ojson doc = ojson::object();
  doc["format"] = kSaveFormat;
  doc["version"] = version;
  doc["exported"] = "2026-12-25T08:00:00Z";
  // The hash is taken over the compact dump of the values, while the document itself is printed
  // with an indent of 2. A reader therefore has to hash the values in compact form, not as they
  // stand in the file, and in the same key order, which ordered_json keeps.
  doc["sha256"] = Sha256::hex(values.dump());
  doc["values"] = values;
  return doc.dump(2);
}

TEST(SaveTransfer, AnythingMalformedIsRefusedWithItsReason) {
  const std::string good = saveDocument({{"TotalCoin", 350}, {"Tenth", 0.1f}}, "x");
  // Replaces the first match only. A text that is not found fails the test, so a change in the
  // document's layout cannot quietly leave a case running on the unedited document.
  auto edited = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  // A correctly hashed document with a single entry "K", so a refusal comes from that entry's type
  // or value.
  auto one = [](const char* type, ojson value) {
    return withHash(ojson{{"K", {{"type", type}, {"value", value}}}});
  };
  // Edits to `good` keep its old hash, so a changed value or type is caught as a SHA-256 mismatch,
  // while the withHash and one cases get past the hash to the checks behind it. The numbers lie
  // just outside the ranges: 2147483648 is one above the largest int, -2147483649 one below the
  // smallest, and 1e39 is a finite double but beyond FLT_MAX, about 3.4e38. "abc" has an odd
  // number of hex digits; "zz" has none.
  struct Case {
    std::string doc;
    const char* reason;  // a part of the message
  } cases[] = {
      {"", "not JSON"},
      {good.substr(0, good.size() / 2), "not JSON"},
      {"[1, 2]", "not a Lantern Letters save"},
      {edited("lantern-letters-save", "other-game"), "not a Lantern Letters save"},
      {edited("\"version\": 1", "\"version\": 2"), "version is 2"},
      {edited("\"version\": 1", "\"version\": \"1\""), "no format version"},
      {edited("\"value\": 350", "\"value\": 351"), "SHA-256"},
      {edited("\"type\": \"int\"", "\"type\": \"float\""), "SHA-256"},
      {edited("\"sha256\"", "\"sha\""), "no SHA-256"},
      {withHash(ojson::array()), "no \"values\""},
      {withHash(ojson{{"K", 5}}), "is not {"},
      {withHash(ojson{{"K", {{"type", "int"}, {"value", 1}, {"extra", 0}}}}), "is not {"},
      {withHash(ojson{{"", {{"type", "int"}, {"value", 1}}}}), "empty"},
      {one("int", 1.5), "whole number"},
      {one("int", 2147483648LL), "whole number"},
      {one("int", -2147483649LL), "whole number"},
      {one("int", "7"), "whole number"},
      {one("float", "x"), "not a finite number"},
      {one("float", "inf"), "not a finite number"},
      {one("float", "-inf"), "not a finite number"},
      {one("float", "Inf"), "not a finite number"},
      {one("float", "NaN"), "not a finite number"},
      {one("float", 1e39), "not a finite float"},
      {one("string", 5), "not text"},
      {one("bytes", "abc"), "not hex"},
      {one("bytes", "zz"), "not hex"},
      {one("blob", "00"), "unknown type"},
  };
  for (const Case& c : cases) {
    // Starts with one entry, so a reader that cleared the result or added to it before failing
    // would change the size checked below.
    SaveValues out = {{"untouched", 1}};
    std::string error;
    EXPECT_FALSE(readSaveDocument(c.doc, &out, &error)) << c.doc;
    // Matching the reason keeps a case from passing because some other check refused it first.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error << "\n" << c.doc;
    EXPECT_EQ(out.size(), 1u) << "nothing read into the result";
  }
}

// Gives each test its own temporary root, with the data folder and the import file side by side in
// it. The helpers look up options_.dataDir on each call, so a test can move to a second store by
// changing that path.
class SaveTransferStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the six X's in place, so it needs this modifiable
    // string, and root_ is taken from it afterwards.
    std::string folder = (fs::temp_directory_path() / "save_transfer_XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    root_ = folder;
    // Only names the folder; store() is what creates it.
    options_.dataDir = root_ / "data";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Opens the store anew on each call, so a test compares what was saved in the file.
  SaveValues stored() {
    auto prefs = Preferences::open(options_.dataDir / "preferences.db");
    return prefs->all();
  }
  // Sets the given keys on top of what the store holds and removes none. The variant's type picks
  // the setter, so each value is stored with the type it has in `values`.
  void store(const SaveValues& values) {
    ASSERT_TRUE(ensureDir(options_.dataDir));
    auto prefs = Preferences::open(options_.dataDir / "preferences.db");
    for (const auto& [k, v] : values) {
      if (const int* i = std::get_if<int>(&v)) prefs->setInt(k, *i);
      else if (const float* f = std::get_if<float>(&v)) prefs->setFloat(k, *f);
      else prefs->setString(k, std::get<std::string>(v));
    }
  }
  // Needs the data folder to exist, as directory_iterator throws otherwise; call store() first.
  std::vector<fs::path> backups() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(options_.dataDir)) {
      // rfind with position 0 can match only at the start, which makes this a prefix test.
      if (e.path().filename().string().rfind("saves-backup-", 0) == 0) out.push_back(e.path());
    }
    return out;
  }
  // Returns the exit code of importSaves: the tests expect 0 for success and 3 for a refusal.
  // `printed` receives the normal output followed by the error output.
  int import(const std::string& text, std::string* printed = nullptr) {
    // The file lies beside the data folder, not in it, so writing it does not show up in
    // folderListing() or backups().
    const fs::path file = root_ / "in.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before importSaves reads it.
    std::ofstream(file, std::ios::binary) << text;
    std::ostringstream out, err;
    const int code = importSaves(options_, file, out, err);
    if (printed) *printed = out.str() + err.str();
    return code;
  }

  fs::path root_;
  Options options_;
};

TEST_F(SaveTransferStore, ExportThenImportElsewhereGivesTheSameStore) {
  store(sample());
  const fs::path file = root_ / "saves.json";
  std::ostringstream out, err;
  ASSERT_EQ(exportSaves(options_, file, out, err), 0) << err.str();
  const SaveValues before = stored();
  EXPECT_EQ(before.size(), sample().size());

  // From here the helpers and the import work on a second store, while `before` and the exported
  // file still hold the first one's content.
  options_.dataDir = root_ / "elsewhere";
  // One key that the import overwrites and one that the document lacks, so both a change and a
  // removal are covered.
  store({{"TotalCoin", 5}, {"OnlyHere", std::string("x")}});
  std::string printed;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_EQ(import(text.str(), &printed), 0) << printed;
  EXPECT_TRUE(stored() == before) << "the same keys, types and values; OnlyHere removed";
  // What it replaced was shown, and kept.
  EXPECT_NE(printed.find("TotalCoin: 5 -> 350"), std::string::npos) << printed;
  EXPECT_NE(printed.find("OnlyHere: \"x\" -> (removed)"), std::string::npos) << printed;
  ASSERT_EQ(backups().size(), 1u);
  // The backup is a save document like an export, so the same reader must give back the two
  // replaced values.
  std::ifstream b(backups()[0], std::ios::binary);
  std::stringstream backupText;
  backupText << b.rdbuf();
  SaveValues old;
  std::string error;
  ASSERT_TRUE(readSaveDocument(backupText.str(), &old, &error)) << error;
  EXPECT_TRUE(old == (SaveValues{{"TotalCoin", 5}, {"OnlyHere", std::string("x")}}));
}

TEST_F(SaveTransferStore, ARefusedImportChangesNothingAndWritesNoBackup) {
  store({{"TotalCoin", 5}});
  std::string good = saveDocument({{"TotalCoin", 350}}, "x");
  std::string tampered = good;
  // The replacement has the same length and leaves the document valid JSON, so only the hash can
  // give it away.
  tampered.replace(tampered.find("350"), 3, "999");
  std::string printed;
  EXPECT_EQ(import(tampered, &printed), 3);
  EXPECT_NE(printed.find("nothing changed"), std::string::npos) << printed;
  EXPECT_TRUE(stored() == (SaveValues{{"TotalCoin", 5}}));
  EXPECT_TRUE(backups().empty());

  // While the game plays on the folder, a sound file is refused too.
  std::string error;
  // The untampered document is used while the lock is held, so the lock is the one ground for
  // refusing it.
  auto held = DataDirLock::acquire(options_.dataDir, &error);
  ASSERT_NE(held, nullptr) << error;
  EXPECT_EQ(import(good, &printed), 3);
  EXPECT_NE(printed.find("another copy"), std::string::npos) << printed;
  held.reset();
  EXPECT_TRUE(stored() == (SaveValues{{"TotalCoin", 5}}));
  EXPECT_TRUE(backups().empty());
}

}  // namespace
}  // namespace lantern

namespace lantern {
namespace {

// Every file of the folder with its size and SHA-256: two listings are equal when nothing in the
// folder changed.
std::string folderListing(const fs::path& dir) {
  std::string out;
  // directory_iterator gives no fixed order; the map sorts by file name, so equal folders give
  // equal text.
  std::map<std::string, std::string> lines;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    lines[entry.path().filename().string()] =
        std::to_string(entry.file_size()) + " " + Sha256::hex(bytes.str());
  }
  for (const auto& [name, line] : lines) out += name + " " + line + "\n";
  return out;
}

// An import that fails for any reason leaves the data folder byte for byte as it was: no backup,
// no WAL or index left over, no lock file made or rewritten.
TEST_F(SaveTransferStore, AFailedImportLeavesTheFolderByteForByteUnchanged) {
  store({{"TotalCoin", 5}, {"EnglishFinishLevel", 12}});
  const std::string good = saveDocument({{"TotalCoin", 350}}, "x");
  // Its hash is correct, so the import gets as far as the value and refuses it for being infinite.
  const std::string infinite = withHash(ojson{{"Gap", {{"type", "float"}, {"value", "inf"}}}});
  const std::string before = folderListing(options_.dataDir);
  std::string printed;

  EXPECT_EQ(import(infinite, &printed), 3);
  EXPECT_NE(printed.find("not a finite number"), std::string::npos) << printed;
  EXPECT_EQ(folderListing(options_.dataDir), before);

  {
    // The store's write lock held by another program.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((options_.dataDir / "preferences.db").c_str(), &holder), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait until the first write and
    // block nobody here.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A fresh listing, because the open connection may itself add files next to the database. The
    // comparison with `before` has to wait until the holder has rolled back and closed.
    const std::string held = folderListing(options_.dataDir);
    EXPECT_EQ(import(good, &printed), 3);
    EXPECT_NE(printed.find("nothing changed"), std::string::npos) << printed;
    EXPECT_EQ(folderListing(options_.dataDir), held);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
  }
  EXPECT_EQ(folderListing(options_.dataDir), before);
  {
    // The faulty disk lives only in this block, so it is gone before the store is read and the
    // last import runs.
    testing::FaultyDisk disk;
    disk.fail(testing::DiskFault::Full);
    EXPECT_EQ(import(good, &printed), 3);
    EXPECT_NE(printed.find("nothing changed"), std::string::npos) << printed;
  }
  EXPECT_EQ(folderListing(options_.dataDir), before);
  EXPECT_TRUE(stored() == (SaveValues{{"TotalCoin", 5}, {"EnglishFinishLevel", 12}}));
  // And one that works still does.
  EXPECT_EQ(import(good, &printed), 0) << printed;
  EXPECT_TRUE(stored() == (SaveValues{{"TotalCoin", 350}}));
}

}  // namespace
}  // namespace lantern
