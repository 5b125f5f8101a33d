// The bookkeeping of one deed of play (a word found): its counter and a look at every
// achievement, with the shipped level content and Bible pages read, and the daily puzzle's level
// of a day (the pool from the whole level file).
#include <benchmark/benchmark.h>

#include <memory>

#include "bible/read_bible.h"
#include "budget.h"
#include "daily/daily_puzzle.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "state/play_record.h"
#include "state/read_puzzle.h"
#include "stats/player_stats.h"

namespace lantern {
namespace {

class ShippedContent {
 public:
  ShippedContent() : prefs_(Preferences::inMemory()), resources_(std::make_unique<Resources>(defaultResourceRoot())) {
    saved_ = platform();
    platform().prefs = prefs_.get();
    platform().resources = resources_.get();
    Engine::resetStatics();
    ReadPuzzle::initLanguage(0);
    ReadBible::init();
  }
  ~ShippedContent() {
    PlayerStats::stop();
    Engine::resetStatics();
    platform() = saved_;
  }
  bool present() const { return !ReadPuzzle::levelword.empty(); }

 private:
  Platform saved_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<Resources> resources_;
};

void BM_StatsWordFound(benchmark::State& state) {
  ShippedContent content;
  if (!content.present()) {
    state.SkipWithError("no level content");
    return;
  }
  platform().prefs->setInt("EnglishFinishLevel", 300);
  PlayerStats::start();
  for (auto _ : state) PlayRecord::wordFound.fire();
}
BENCHMARK(BM_StatsWordFound)->Unit(benchmark::kMicrosecond);
// Well under a frame's share: a word is found a few times a minute.
LANTERN_BUDGET(BM_StatsWordFound, 50000);

void BM_DailyLevelOfToday(benchmark::State& state) {
  ShippedContent content;
  if (!content.present()) {
    state.SkipWithError("no level content");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(DailyPuzzle::todayLevel());
}
BENCHMARK(BM_DailyLevelOfToday)->Unit(benchmark::kMicrosecond);
// Asked when the home screen comes up and when the puzzle opens.
LANTERN_BUDGET(BM_DailyLevelOfToday, 1000000);

}  // namespace
}  // namespace lantern
