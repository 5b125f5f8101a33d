// What one analytics event costs the main thread: a queue push to the desktop SDK's writer, never
// a disk write. The writer runs beside the benchmark and writes a real file; now and then the
// loop waits (untimed) until it has caught up, so the queue is measured, not its drop path.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "analytics/flurry_manager.h"
#include "analytics/stastics_reporter.h"
#include "budget.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/sdk/jsonl_analytics.h"
#include "platform/store/preferences.h"
#include "state/share_class.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// A data folder of its own with the JSON-lines SDK on it, analytics ready.
class AnalyticsRig {
 public:
  AnalyticsRig() : prefs_(Preferences::inMemory()) {
    std::string templ = (fs::temp_directory_path() / "analytics_bench_XXXXXX").string();
    dir_ = mkdtemp(templ.data());
    sdk_ = std::make_unique<JsonlAnalytics>(dir_);
    saved_ = platform();
    Engine::resetStatics();
    platform().prefs = prefs_.get();
    platform().analytics = sdk_.get();
    FlurryManager::analyticsReady = true;
  }
  ~AnalyticsRig() {
    sdk_->drain();
    Engine::resetStatics();
    platform() = saved_;
    sdk_.reset();
    fs::remove_all(dir_);
  }
  // Every few thousand events, untimed: let the writer catch up.
  void catchUp(benchmark::State& state, long i) {
    if (i % 2048 != 0) return;
    state.PauseTiming();
    sdk_->drain();
    state.ResumeTiming();
  }
  JsonlAnalytics& sdk() { return *sdk_; }

 private:
  fs::path dir_;
  Platform saved_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<JsonlAnalytics> sdk_;
};

void BM_AnalyticsOneEvent(benchmark::State& state) {
  AnalyticsRig rig;
  const EventTable table = FlurryManager::GetDictionary("VideoType", "Click");
  long i = 0;
  for (auto _ : state) {
    FlurryManager::LogEvent("Video", table);
    rig.catchUp(state, ++i);
  }
  state.counters["dropped"] = static_cast<double>(rig.sdk().dropped());
}
BENCHMARK(BM_AnalyticsOneEvent)->Unit(benchmark::kNanosecond);
LANTERN_BUDGET(BM_AnalyticsOneEvent, 2000);

// A whole report as a watch button makes it: the test-group keys read, three events sent.
void BM_AnalyticsVideoReport(benchmark::State& state) {
  AnalyticsRig rig;
  ShareClass::jiliADStartType = 3;
  long i = 0;
  for (auto _ : state) {
    StasticsReporter::reportVideo(0);
    rig.catchUp(state, ++i);
  }
}
BENCHMARK(BM_AnalyticsVideoReport)->Unit(benchmark::kNanosecond);
LANTERN_BUDGET(BM_AnalyticsVideoReport, 10000);

}  // namespace
}  // namespace lantern
