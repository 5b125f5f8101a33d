// Start-up reading of the level content and the per-level lookup, on the shipped assets.
#include <benchmark/benchmark.h>

#include <memory>

#include "budget.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "state/read_puzzle.h"
#include "state/state_statics.h"

namespace lantern {
namespace {

// The shipped assets with a throw-away store; false (and the benchmark skipped) when the level
// content is not there to measure.
class RealContent {
 public:
  RealContent()
      : prefs_(Preferences::inMemory()),
        resources_(std::make_unique<Resources>(defaultResourceRoot())) {
    saved_ = platform();
    platform().prefs = prefs_.get();
    platform().resources = resources_.get();
    resetStateStatics();
  }
  ~RealContent() {
    resetStateStatics();
    platform() = saved_;
  }
  bool present() const {
    return resources_->resolve(ReadPuzzle::kLevelFile) &&
           resources_->resolve(ReadPuzzle::kBonusFile) &&
           resources_->resolve(ReadPuzzle::kSpecialFile);
  }

 private:
  Platform saved_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<Resources> resources_;
};

void BM_ReadPuzzleInit(benchmark::State& state) {
  RealContent content;
  if (!content.present()) {
    state.SkipWithError("the level assets (assets/Resources/English/en_*.zip) are not there yet");
    return;
  }
  for (auto _ : state) {
    ReadPuzzle::init();
    benchmark::DoNotOptimize(ReadPuzzle::levelword.data());
  }
  state.counters["levels"] = static_cast<double>(ReadPuzzle::levelword.size());
}
BENCHMARK(BM_ReadPuzzleInit)->Unit(benchmark::kMillisecond);
LANTERN_BUDGET(BM_ReadPuzzleInit, 30e6);

void BM_ReadGuan(benchmark::State& state) {
  RealContent content;
  if (!content.present()) {
    state.SkipWithError("the level assets (assets/Resources/English/en_*.zip) are not there yet");
    return;
  }
  ReadPuzzle::init();
  const int levels = static_cast<int>(ReadPuzzle::levelword.size());
  if (levels == 0) {
    state.SkipWithError("the level assets could not be read");
    return;
  }
  int guan = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadPuzzle::readGuan(guan));
    benchmark::DoNotOptimize(ReadPuzzle::moreW.has_value());
    // Stride through the file so that each lookup meets a different level.
    guan = (guan + 97) % levels;
  }
}
BENCHMARK(BM_ReadGuan)->Unit(benchmark::kNanosecond);
LANTERN_BUDGET(BM_ReadGuan, 1e3);

}  // namespace
}  // namespace lantern
