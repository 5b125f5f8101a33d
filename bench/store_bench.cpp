// The preferences store: a set must be durable and still cheap enough to happen on any frame
// (coins, found words, hint cursors are saved the moment they change).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "budget.h"
#include "platform/store/preferences.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// A database file in a fresh folder, removed when the benchmark ends.
class BenchFile {
 public:
  explicit BenchFile(const char* name) {
    dir_ = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~BenchFile() { fs::remove_all(dir_); }
  fs::path file() const { return dir_ / "prefs.db"; }

 private:
  fs::path dir_;
};

// A store the size of a long-played game: a few hundred keys.
void fillLikeAPlayedGame(Preferences& prefs) {
  for (int i = 0; i < 300; ++i) prefs.setInt("key" + std::to_string(i), i);
  prefs.setString("EnglishFinishWord", "GOD,LIGHT,;,0A0,,");
}

void durableSet(benchmark::State& state, SyncLevel sync) {
  BenchFile dir("store_bench");
  auto prefs = Preferences::open(dir.file(), sync);
  fillLikeAPlayedGame(*prefs);
  int coins = 0;
  for (auto _ : state) {
    bool ok = prefs->setInt("TotalCoin", ++coins);
    benchmark::DoNotOptimize(ok);
  }
  if (prefs->getInt("TotalCoin") != coins) state.SkipWithError("the last set was not kept");
}

// The setting the game runs with: committed to the WAL before returning, no fsync.
void BM_PreferencesDurableSet(benchmark::State& state) { durableSet(state, SyncLevel::Process); }
BENCHMARK(BM_PreferencesDurableSet)->Unit(benchmark::kMicrosecond)->Repetitions(5);
LANTERN_BUDGET_MEDIAN(BM_PreferencesDurableSet, 100e3);

// For comparison: an fsync per set, which also survives a power cut.
void BM_PreferencesDurableSetPowerLoss(benchmark::State& state) {
  durableSet(state, SyncLevel::PowerLoss);
}
BENCHMARK(BM_PreferencesDurableSetPowerLoss)->Unit(benchmark::kMicrosecond)->Repetitions(3);

void BM_PreferencesGetInt(benchmark::State& state) {
  BenchFile dir("store_bench_get");
  auto prefs = Preferences::open(dir.file());
  fillLikeAPlayedGame(*prefs);
  prefs->setInt("TotalCoin", 1250);
  for (auto _ : state) benchmark::DoNotOptimize(prefs->getInt("TotalCoin"));
}
BENCHMARK(BM_PreferencesGetInt);

void BM_PreferencesGetString(benchmark::State& state) {
  BenchFile dir("store_bench_get");
  auto prefs = Preferences::open(dir.file());
  fillLikeAPlayedGame(*prefs);
  for (auto _ : state) benchmark::DoNotOptimize(prefs->getString("EnglishFinishWord"));
}
BENCHMARK(BM_PreferencesGetString);

}  // namespace
}  // namespace lantern

namespace lantern {
namespace {

// The check every start makes of the store, on a store far larger than a player's (10,000 keys):
// integrity_check on its own connection, as the open runs it.
void BM_PreferencesIntegrityCheck10000Keys(benchmark::State& state) {
  BenchFile dir("store_bench_check");
  {
    auto prefs = Preferences::open(dir.file());
    Preferences::Batch all(*prefs);
    for (int i = 0; i < 10000; ++i) prefs->setString("key" + std::to_string(i), "GOD,LIGHT,;,0A0,,");
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2(dir.file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    const bool ok = sqlite3_step(check) == SQLITE_ROW &&
                    std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) state.SkipWithError("the check found damage in a clean store");
  }
  sqlite3_close_v2(db);
}
BENCHMARK(BM_PreferencesIntegrityCheck10000Keys)->Unit(benchmark::kMillisecond)->Repetitions(5);
LANTERN_BUDGET_MEDIAN(BM_PreferencesIntegrityCheck10000Keys, 5e6);

// The whole open of that store: check, read every row into memory.
void BM_PreferencesOpen10000Keys(benchmark::State& state) {
  BenchFile dir("store_bench_open");
  {
    auto prefs = Preferences::open(dir.file());
    Preferences::Batch all(*prefs);
    for (int i = 0; i < 10000; ++i) prefs->setString("key" + std::to_string(i), "GOD,LIGHT,;,0A0,,");
  }
  for (auto _ : state) {
    auto prefs = Preferences::open(dir.file());
    benchmark::DoNotOptimize(prefs->getString("key1"));
  }
}
BENCHMARK(BM_PreferencesOpen10000Keys)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
}  // namespace lantern
