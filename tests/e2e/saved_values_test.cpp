// Saved values are outside input: a store edited by hand, written by another version or damaged
// by one flipped byte. For every key the game reads, a value of the wrong type, a negative, a huge
// and a garbage one: the game starts, shows a level that plays to its end, and no other key ends
// up different from a start on the same store with that key sound.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"
#include "platform/store/preferences.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

// Runs the game once on a sound store for a baseline, then once for each pair of key and bad
// value, and compares what the runs print. The key table and badValues are multiplied into a case
// list; for each case writePlayer builds a fresh store, storeBad then replaces one row in it, and
// runGameScript plays the text from script. printedKeys turns output back into a map to hold
// against the baseline. Worker threads share the case list through an atomic index and gather
// failures under a mutex; the main thread reports them after joining.
enum class Kind { Int, Float, String };

struct Key {
  const char* name;
  // Picks the list of bad values the key is tried with, so it has to match the type the game
  // reads.
  Kind kind;
};

// Every key the game reads, by the type it reads it as.
const Key kKeys[] = {
    {"TotalCoin", Kind::Int},
    {"SoundState", Kind::Int},
    {"MusicState", Kind::Int},
    {"NoticeState", Kind::Int},
    {"LaunchCount", Kind::Int},
    {"Language", Kind::Int},
    {"PlayGuide", Kind::Int},
    {"HaveShowInterstitial", Kind::Int},
    {"rted", Kind::Int},
    {"HintState", Kind::Int},
    {"HintGuide1_0", Kind::Int},
    {"MaxEnglishLevels", Kind::Int},
    {"BeforeExtandMaxEnglishLevels", Kind::Int},
    {"HintPrice", Kind::Int},
    {"FullADLevelTime1_0", Kind::Int},
    {"IncentiveCoins", Kind::Int},
    {"IncentiveUser", Kind::Int},
    {"VideoADNum1_0", Kind::Int},
    {"VideoADTime1_0", Kind::Int},
    {"VideoADTimeInterval1_0", Kind::Int},
    {"VideoADCoins1_0", Kind::Int},
    {"MulHintLevel1_0", Kind::Int},
    {"EnglishFinishLevel", Kind::Int},
    {"EnglishNowLevel", Kind::Int},
    {"EnglishSpecialWord", Kind::Int},
    {"EnglishRateLevel", Kind::Int},
    {"EnglishBonusAcquired", Kind::Int},
    {"EnglishBonusInterval", Kind::Int},
    {"EnglishBibleLine", Kind::Int},
    {"EnglishFinishWord", Kind::String},
    {"EnglishExtraWord", Kind::String},
    {"EnglishBibleFinish", Kind::String},
    {"FirstInstallationDate", Kind::String},
    {"UserCountry", Kind::String},
    {"FirstInstallationVersions", Kind::Float},
    {"CurrentVersion", Kind::Float},
};

// A bad value as the row it is stored as: the type column and an SQL literal.
struct Bad {
  const char* what;
  // Follows the codes used in badValues: 0 for an int, 1 for a float, 2 for a string. It is set
  // apart from the literal so that the two can disagree.
  int type;
  // Pasted into the statement unescaped, so a text value carries its own single quotes.
  std::string literal;
};

// Order matters: a sanitized build keeps just the first two entries of a list, so the wrong type
// comes first and the value most worth keeping second. Each list needs at least two entries, or
// the resize there would pad it with blank ones.
std::vector<Bad> badValues(Kind kind) {
  const std::string garbage = "'" + std::string(20000, ';') + std::string(20000, ',') + "'";
  switch (kind) {
    case Kind::Int:
      // 1099511627776 is 2 to the 40th, whose low 32 bits are all zero: a plain cut to 32 bits
      // would turn it into 0, not into a visibly wrong number.
      return {{"a string", 2, "'garbage'"},           {"negative", 0, "-1"},
              {"the smallest int", 0, "-2147483648"}, {"the largest int", 0, "2147483647"},
              {"beyond 32 bits", 0, "1099511627776"}, {"a huge float", 1, "1e30"}};
    case Kind::String:
      // The x'...' literal is a four-byte SQLite blob with a zero as its third byte, so reading it
      // as a C string would stop after two bytes.
      return {{"an int", 0, "7"},
              {"40000 separators", 2, garbage},
              {"bytes that are not UTF-8", 2, "x'fffe00c3'"},
              {"empty", 2, "''"}};
    case Kind::Float:
      // The 'nan' entry is text stored under the float code, so the type column and the value
      // contradict each other.
      return {{"a string", 2, "'garbage'"},
              {"a huge negative", 1, "-1e30"},
              {"not a number", 1, "'nan'"},
              {"the largest int", 0, "2147483647"}};
  }
  return {};
}

// A player on level 6 with a word found, every key the game reads present and sound.
void writePlayer(const fs::path& data) {
  fs::create_directories(data);
  auto p = Preferences::open(data / "preferences.db");
  p->setInt("TotalCoin", 250);
  p->setInt("SoundState", 1);
  p->setInt("MusicState", 1);
  p->setInt("NoticeState", 1);
  p->setInt("LaunchCount", 9);
  p->setInt("NoHints", 0);
  p->setInt("EnterMallNum", 0);
  p->setInt("Language", 0);
  p->setInt("PlayGuide", 1);
  p->setInt("HaveShowInterstitial", 1);
  p->setInt("rted", 1);
  p->setInt("HintState", 1);
  p->setInt("HintGuide1_0", 1);
  p->setInt("MaxEnglishLevels", 2360);
  p->setInt("BeforeExtandMaxEnglishLevels", 1915);
  p->setInt("HintPrice", 90);
  p->setInt("FullADLevelTime1_0", 3);
  p->setInt("IncentiveCoins", 20);
  p->setInt("IncentiveUser", 1);
  p->setInt("VideoADNum1_0", 1);
  p->setInt("VideoADTime1_0", 3);
  p->setInt("VideoADTimeInterval1_0", 600);
  p->setInt("VideoADCoins1_0", 20);
  p->setInt("MulHintLevel1_0", 4);
  p->setInt("EnglishFinishLevel", 5);
  p->setInt("EnglishNowLevel", 5);
  p->setInt("EnglishSpecialWord", 4);
  p->setInt("EnglishRateLevel", 4);
  p->setInt("EnglishBonusAcquired", 2);
  p->setInt("EnglishBonusInterval", 1);
  p->setInt("EnglishBibleLine", 3);
  p->setString("EnglishExtraWord", "");
  p->setString("EnglishBibleFinish", "");
  p->setString("FirstInstallationDate", "03/07/2026");
  p->setString("UserCountry", "GB");
  p->setFloat("FirstInstallationVersions", 1.9f);
  p->setFloat("CurrentVersion", 1.9f);
}

// Goes through SQLite directly, as the typed setters of Preferences leave no way to choose the
// type column and value separately. The prefs table must already exist, so writePlayer runs first.
void storeBad(const fs::path& file, const std::string& key, const Bad& bad) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  const std::string sql = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES('" + key + "', " +
                          std::to_string(bad.type) + ", " + bad.literal + ")";
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The statement is cut to 200 characters because the separator literal alone is over 40000
    // long.
    ADD_FAILURE() << sql.substr(0, 200) << ": " << (error ? error : "");
  }
  sqlite3_free(error);
  sqlite3_close(db);
}

// Starts, lists every key, plays the level on screen to its end.
std::string script() {
  std::string s = "level\nexpect view board active\n";
  for (const Key& k : kKeys) s += std::string("pref ") + k.name + "\n";
  // These two are never damaged themselves, but are printed so that a change to them shows. All
  // keys are listed before solve, so the comparison sees the state after starting, not after
  // playing.
  s += "pref NoHints\npref EnterMallNum\n";
  s += "solve\nwait 3.5\nexpect view MaskPanel/Theme_finishpanl active\n";
  return s;
}

// The "KEY=value" lines of a run's output.
std::map<std::string, std::string> printedKeys(const std::string& out) {
  std::map<std::string, std::string> keys;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find('=');
    // Splits at the first equals sign, so a value may contain more of them: "EnglishNowLevel=5"
    // gives the key EnglishNowLevel and the value 5. The rfind from position 0 is a starts-with
    // check that drops level headings.
    if (eq != std::string::npos && line.rfind("level ", 0) != 0) {
      keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
  return keys;
}

TEST(SavedValues, EveryKeyWithABadValueStartsAPlayableLevelAndChangesNoOtherKey) {
  const fs::path root = fs::temp_directory_path() / ("e2e_values_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const std::string text = script();

  GameRunResult base = [&] {
    const fs::path work = root / "base";
    writePlayer(work / "data");
    return runGameScript(work, "base", text);
  }();
  ASSERT_EQ(base.exitCode, 0) << base.out << base.err;
  const auto expected = printedKeys(base.out);
  // Proves that the listing was parsed and the saved level survived the start; otherwise the
  // comparisons below would mean nothing.
  ASSERT_EQ(expected.at("EnglishNowLevel"), "5");

  struct Case {
    std::string key;
    Bad bad;
  };
  std::vector<Case> cases;
  for (const Key& k : kKeys) {
    std::vector<Bad> bads = badValues(k.kind);
#if LANTERN_SANITIZED
    bads.resize(2);  // the wrong type and one number out of range: the sanitizers are slow
#endif
    // With 29 int, 5 string and 2 float keys this makes 29*6 + 5*4 + 2*4 = 202 cases, or 72 when
    // sanitized.
    for (const Bad& b : bads) cases.push_back({k.name, b});
  }

  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::vector<std::string> failures;
  auto worker = [&](int id) {
    // The atomic increment hands each index to one worker only. The list is complete before the
    // threads start and is only read afterwards, so it needs no lock.
    for (std::size_t i; (i = next++) < cases.size();) {
      const Case& c = cases[i];
      // One folder per worker, emptied before each case, keeps parallel runs apart and stops one
      // case's saves from reaching the next.
      const fs::path work = root / ("case" + std::to_string(id));
      fs::remove_all(work);
      writePlayer(work / "data");
      storeBad(work / "data" / "preferences.db", c.key, c.bad);
      GameRunResult r = runGameScript(work, "case", text);
      std::string problem;
      if (r.exitCode != 0) {
        problem = "exit " + std::to_string(r.exitCode) + ": " +
                  r.err.substr(r.err.find("FAIL") == std::string::npos ? 0 : r.err.find("FAIL"));
      } else {
        for (const auto& [key, value] : printedKeys(r.out)) {
          // The game may repair or rewrite the damaged key, so its own value is not judged.
          if (key == c.key) continue;
          auto it = expected.find(key);
          const std::string want = it == expected.end() ? "<not printed>" : it->second;
          if (value != want) problem += key + " is " + value + ", not " + want + "; ";
        }
      }
      if (!problem.empty()) {
        std::lock_guard lock(mutex);
        failures.push_back(c.key + " holding " + c.bad.what + ": " + problem.substr(0, 600));
      }
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back(worker, i);
  // Joining first lets failures be read below without the mutex.
  for (std::thread& t : threads) t.join();
  for (const std::string& f : failures) ADD_FAILURE() << f;
  std::printf("saved values: %zu bad values over %zu keys, %zu failed\n", cases.size(),
              std::size(kKeys), failures.size());
  // After a failure the folders stay for inspection, each holding the last case its worker ran.
  if (failures.empty()) fs::remove_all(root);
}

}  // namespace
}  // namespace lantern::testing
