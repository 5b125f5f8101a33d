/*
 * Sets values through one Preferences object, closes it, and reads them back through another on
 * the same path, so what is checked is the file and not the memory of the first object. Other
 * tests put damaged bytes, a folder or a missing parent where the file should be and look at what
 * the store reports through movedAside, failing, takeNotice and the log. Where the claim is about
 * the file itself, a plain SQLite connection or a copy of the file is read beside the store.
 * Scopes and reset() matter here: they close one store before the next opens the path.
 */
#include "platform/store/preferences.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "platform/store/log.h"
#include "platform/store/store_test_dir.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
 protected:
  // The folder name holds the process id and the test's name, so test processes running side by
  // side do not meet in one folder. file_ is only a path; nothing exists there until a test writes
  // or opens it.
  void SetUp() override {
    dir_ = testing::freshTestDir("prefs");
    file_ = dir_ / "prefs.db";
  }
  // Runs after the locals of the test body are gone, also after a failed ASSERT, so stores held by
  // the body have closed their files by then.
  void TearDown() override { fs::remove_all(dir_); }

  // Bare names, sorted because directory iteration has no fixed order.
  std::vector<fs::path> filesInDir() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
  fs::path file_;
};

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened reads as
// an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(PreferencesTest, MissingKeysReadAsTheirDefaults) {
  auto prefs = Preferences::open(file_);
  EXPECT_EQ(prefs->getInt("TotalCoin"), 0);
  EXPECT_EQ(prefs->getInt("TotalCoin", 200), 200);
  EXPECT_EQ(prefs->getFloat("volume"), 0.0f);
  EXPECT_EQ(prefs->getFloat("volume", 0.75f), 0.75f);
  EXPECT_EQ(prefs->getString("language"), "");
  EXPECT_EQ(prefs->getString("language", "English"), "English");
  // The reads above that gave a default have not stored it: after getInt returned 200 the key is
  // still missing.
  EXPECT_FALSE(prefs->hasKey("TotalCoin"));
  EXPECT_FALSE(prefs->get("TotalCoin").has_value());
}

// Values of every type, awkward keys and awkward text survive closing and reopening the file.
TEST_F(PreferencesTest, ValuesSurviveReopeningWithAwkwardKeysAndText) {
  struct Case {
    std::string key;
    Preferences::Value value;
  };
  // The explicit lengths keep the bytes after an embedded zero: "nul\0key" is 3 + 1 + 3 = 7 bytes,
  // where a plain literal would end at "nul". 0.1f has no exact binary form, so a store that
  // rounded it to a few digits would fail the equality below.
  const std::vector<Case> cases = {
      {"TotalCoin", 1250},
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"ratio", 0.1f},
      {"negative", -3.25e-7f},
      {"EnglishFinishWord", std::string("GOD,LIGHT,;,0A0,,")},
      {"unicode", std::string("Psalm 23 \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82")},
      {"it's \"quoted\"", std::string("O'Brien said \"hi\"")},
      {"'); DROP TABLE prefs; --", std::string("still here")},
      {"", std::string("empty key")},
      {"empty value", std::string()},
      {std::string("nul\0key", 7), std::string("a\0b", 3)},
  };
  {
    auto prefs = Preferences::open(file_);
    for (const auto& c : cases) {
      // Picks the setter from the type held in the variant. The branches must be if constexpr,
      // since v has one fixed type in each instance and the other setters need not accept it.
      bool ok = std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>)
              return prefs->setInt(c.key, v);
            else if constexpr (std::is_same_v<T, float>)
              return prefs->setFloat(c.key, v);
            else
              return prefs->setString(c.key, v);
          },
          c.value);
      EXPECT_TRUE(ok) << c.key;
    }
  }
  auto prefs = Preferences::open(file_);
  // Without this, a store that had moved the file aside would show up only as missing keys.
  EXPECT_TRUE(prefs->movedAside().empty());
  for (const auto& c : cases) {
    ASSERT_TRUE(prefs->hasKey(c.key)) << c.key;
    EXPECT_EQ(prefs->get(c.key), c.value) << c.key;
  }
  // Three bytes, so the length comes from the stored size; text cut at the zero would have size 1.
  EXPECT_EQ(prefs->getString(std::string("nul\0key", 7)).size(), 3u);
}

// Only a stored int read as a float converts, 3 to 3.0. The text "12" is not parsed and 1.5 is not
// cut to 1; both give the caller's default.
TEST_F(PreferencesTest, ReadingAnotherTypeGivesTheDefaultExceptIntAsFloat) {
  auto prefs = Preferences::inMemory();
  prefs->setString("text", "12");
  prefs->setInt("whole", 3);
  prefs->setFloat("real", 1.5f);

  // Capturing has to begin before the first mismatched read, because the warning for a key comes
  // only once.
  LogCapture log;
  EXPECT_EQ(prefs->getInt("text", 5), 5);
  EXPECT_EQ(prefs->getFloat("text", 2.0f), 2.0f);
  EXPECT_EQ(prefs->getFloat("whole"), 3.0f);
  EXPECT_EQ(prefs->getString("whole", "x"), "x");
  EXPECT_EQ(prefs->getInt("real", 9), 9);
  EXPECT_EQ(prefs->getString("real"), "");
  EXPECT_TRUE(prefs->hasKey("text") && prefs->hasKey("whole") && prefs->hasKey("real"));
  EXPECT_TRUE(log.contains(spdlog::level::warn, "key \"text\" holds another type"));
  // Once per key: a game loop reading the wrong type every frame does not flood the log.
  size_t before = log.lines().size();
  EXPECT_EQ(prefs->getInt("text", 5), 5);
  EXPECT_EQ(log.lines().size(), before);

  // Setting with another type replaces the type.
  prefs->setInt("text", 7);
  EXPECT_EQ(prefs->getInt("text"), 7);
  EXPECT_EQ(prefs->getString("text", "gone"), "gone");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllAreDurable) {
  {
    auto prefs = Preferences::open(file_);
    prefs->setInt("a", 1);
    prefs->setInt("b", 2);
    prefs->setString("c", "3");
    EXPECT_TRUE(prefs->deleteKey("a"));
    // Deleting a key that is not there succeeds, as the wanted state already holds.
    EXPECT_TRUE(prefs->deleteKey("never set"));
    EXPECT_FALSE(prefs->hasKey("a"));
    EXPECT_EQ(prefs->getInt("a", -1), -1);
  }
  {
    auto prefs = Preferences::open(file_);
    EXPECT_FALSE(prefs->hasKey("a"));
    EXPECT_EQ(prefs->getInt("b"), 2);
    EXPECT_TRUE(prefs->deleteAll());
    EXPECT_FALSE(prefs->hasKey("b") || prefs->hasKey("c"));
    // Written after deleteAll in the same session, so the next opening shows both that the
    // deletion lasted and that it did not swallow later sets.
    prefs->setInt("after", 1);
  }
  auto prefs = Preferences::open(file_);
  EXPECT_FALSE(prefs->hasKey("b") || prefs->hasKey("c"));
  EXPECT_EQ(prefs->getInt("after"), 1);
}

TEST_F(PreferencesTest, SaveFoldsTheLogIntoTheMainFile) {
  auto prefs = Preferences::open(file_);
  for (int i = 0; i < 50; ++i) prefs->setInt(fmt::format("k{}", i), i);
  prefs->save();
  // The main file alone, without its write-ahead log, now has every value.
  fs::path copy = dir_ / "copy.db";
  // prefs is still open here, because closing the last connection would make SQLite fold the log
  // in by itself and hide whether save() did it. Only prefs.db is copied, so values still in the
  // log would be missing from the copy.
  fs::copy_file(file_, copy);
  auto alone = Preferences::open(copy);
  EXPECT_TRUE(alone->movedAside().empty());
  // The last key written; the default -1 cannot be mistaken for a stored value, which runs from 0
  // to 49.
  EXPECT_EQ(alone->getInt("k49", -1), 49);
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller opens it.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The same bytes on each call, so a test can compare against a second call. They start 13, 151
// (7932 % 251), which is not how a SQLite file begins.
std::string garbage() {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) % 251));
  return bytes;
}

// A database bigger than a few pages, then cut in the middle: the tail pages are gone.
std::string truncatedDatabase(const fs::path& scratch) {
  {
    // The block closes the store before the file is read, which brings the log's pages into the
    // main file. 400 values of 200 bytes make at least 80000 bytes.
    auto prefs = Preferences::open(scratch);
    for (int i = 0; i < 400; ++i)
      prefs->setString("key" + std::to_string(i), std::string(200, 'x'));
  }
  std::string bytes = readFile(scratch);
  fs::remove(scratch);
  // The first half keeps an intact header, so unlike garbage() this file looks right from its
  // first bytes.
  return bytes.substr(0, bytes.size() / 2);
}

// The first bytes of a database header, and nothing else.
constexpr char kHalfHeader[] = "SQLite format 3\0\x10\0\x02\x02";

TEST_F(PreferencesTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Built before the loop, since truncatedDatabase needs dir_ and the loop empties it. The length
  // given for kHalfHeader drops only the final terminator; without a length the string would stop
  // at the zero after "SQLite format 3".
  const std::vector<Case> cases = {
      {"garbage bytes", garbage()},
      {"truncated database", truncatedDatabase(dir_ / "scratch.db")},
      {"half a header", std::string(kHalfHeader, sizeof kHalfHeader - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty folder per case, so a file set aside by an earlier case cannot pass for this one's.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    writeBytes(file_, c.bytes);

    LogCapture log;
    auto prefs = Preferences::open(file_);
    ASSERT_FALSE(prefs->movedAside().empty());
    EXPECT_FALSE(prefs->inMemoryOnly());
    EXPECT_EQ(prefs->movedAside().parent_path(), dir_);
    // rfind from position 0 is a prefix test: it gives 0 if the name starts with the text and npos
    // otherwise.
    EXPECT_EQ(prefs->movedAside().filename().string().rfind("prefs.db.corrupt-", 0), 0u);
    EXPECT_EQ(readFile(prefs->movedAside()), c.bytes) << "the damaged file is kept unchanged";
    EXPECT_TRUE(log.contains(spdlog::level::err, "was damaged"));
    EXPECT_TRUE(log.contains(prefs->movedAside().string()));

    // key1 was in the database before it was cut; the new store starts empty and salvages nothing.
    EXPECT_FALSE(prefs->hasKey("key1"));
    EXPECT_TRUE(prefs->setInt("TotalCoin", 5));
    prefs.reset();
    auto again = Preferences::open(file_);
    EXPECT_TRUE(again->movedAside().empty());
    EXPECT_EQ(again->getInt("TotalCoin"), 5);
  }
}

TEST_F(PreferencesTest, SecondDamagedFileGetsItsOwnName) {
  writeBytes(file_, garbage());
  // The path is copied out before the temporary store closes at the end of the statement, which
  // frees the file for the next writeBytes.
  fs::path first = Preferences::open(file_)->movedAside();
  // Replaces the fresh database the first opening made. The extra "2" tells the two damaged files
  // apart if one were to overwrite the other.
  writeBytes(file_, garbage() + "2");
  fs::path second = Preferences::open(file_)->movedAside();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(readFile(first), garbage());
  EXPECT_EQ(readFile(second), garbage() + "2");
}

TEST_F(PreferencesTest, UnusableFolderKeepsThisRunsValuesAndSaysSoOnce) {
  LogCapture log;
  auto prefs = Preferences::open(dir_ / "no such folder" / "prefs.db");
  EXPECT_TRUE(prefs->failing());
  EXPECT_TRUE(log.contains(spdlog::level::err, "progress cannot be saved"));
  EXPECT_TRUE(log.contains((dir_ / "no such folder" / "prefs.db").string()));
  EXPECT_EQ(prefs->takeNotice(), StoreNotice::CannotSave);
  EXPECT_EQ(prefs->takeNotice(), std::nullopt);
  // False means not saved; the value still stays readable until the store is closed.
  EXPECT_FALSE(prefs->setInt("TotalCoin", 3));
  EXPECT_EQ(prefs->getInt("TotalCoin"), 3);
  EXPECT_EQ(prefs->takeNotice(), std::nullopt) << "the player is told once";
  EXPECT_FALSE(fs::exists(dir_ / "no such folder"));
}

TEST_F(PreferencesTest, FolderInThePlaceOfTheFileIsLeftAlone) {
  // Makes prefs.db itself a folder with something in it. That is not damage, so nothing may be
  // renamed.
  fs::create_directories(file_ / "inside");
  auto prefs = Preferences::open(file_);
  EXPECT_TRUE(prefs->failing());
  EXPECT_TRUE(prefs->movedAside().empty());
  EXPECT_FALSE(prefs->setInt("TotalCoin", 3));
  EXPECT_EQ(prefs->getInt("TotalCoin"), 3);
  EXPECT_TRUE(fs::is_directory(file_ / "inside"));
  EXPECT_EQ(prefs->takeNotice(), StoreNotice::CannotSave);
}

TEST_F(PreferencesTest, InMemoryStoreWritesNoFile) {
  auto prefs = Preferences::inMemory();
  EXPECT_TRUE(prefs->inMemoryOnly());
  EXPECT_TRUE(prefs->setFloat("volume", 0.5f));
  EXPECT_EQ(prefs->getFloat("volume"), 0.5f);
  // Checked while the store is alive, so a temporary file removed on closing would show too.
  EXPECT_TRUE(filesInDir().empty());
}

TEST_F(PreferencesTest, FileIsAWalDatabaseThatPassesTheIntegrityCheck) {
  auto prefs = Preferences::open(file_);
  prefs->setInt("x", 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  auto one = [&](const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::string out = sqlite3_step(stmt) == SQLITE_ROW
                          ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                          : "<none>";
    sqlite3_finalize(stmt);
    return out;
  };
  EXPECT_EQ(one("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(one("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(one("SELECT value FROM prefs WHERE key = 'x'"), "1");
  sqlite3_close(db);
}

// Damage found while the game runs: the values of this run go into a fresh file, the damaged one
// is kept aside.
TEST_F(PreferencesTest, DamageFoundByASetStartsAFreshFileWithThisRunsValues) {
  auto prefs = Preferences::open(file_);
  prefs->setInt("TotalCoin", 5);
  prefs->setString("EnglishFinishWord", "GOD,;");

  // Another connection points the table at a page the file does not have, as a torn or
  // overwritten file would.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  int version = 0;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &stmt, nullptr);
  // The version is raised by one below so that the open store drops its cached schema and reads
  // the changed row; otherwise it would go on using the old root page.
  if (sqlite3_step(stmt) == SQLITE_ROW) version = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  std::string damage =
      "PRAGMA writable_schema=ON;"
      "UPDATE sqlite_schema SET rootpage = 999 WHERE name = 'prefs';"
      "PRAGMA schema_version=" +
      std::to_string(version + 1) + ";";
  ASSERT_EQ(sqlite3_exec(db, damage.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);

  LogCapture log;
  // This set runs into the damage, moves the file aside and still returns true, because its value
  // went into the new file with the two earlier ones.
  EXPECT_TRUE(prefs->setInt("NowLevel", 3));
  EXPECT_TRUE(log.contains(spdlog::level::err, "was damaged"));
  ASSERT_FALSE(prefs->movedAside().empty());
  EXPECT_TRUE(fs::exists(prefs->movedAside()));
  prefs.reset();

  auto again = Preferences::open(file_);
  EXPECT_TRUE(again->movedAside().empty());
  EXPECT_EQ(again->getInt("TotalCoin"), 5);
  EXPECT_EQ(again->getString("EnglishFinishWord"), "GOD,;");
  EXPECT_EQ(again->getInt("NowLevel"), 3);
}

}  // namespace
}  // namespace lantern
