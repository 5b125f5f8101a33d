// The preferences store: a set must be durable and still cheap enough to happen on any frame
// (coins, found words, hint cursors are saved the moment they change).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
