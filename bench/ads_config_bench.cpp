// Reading the shipped configuration and deriving the strategies from it, as a first start does
// (the country stored, the test groups drawn), without the content reading that follows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ads/new_celue.h"
#include "budget.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"

namespace lantern {
namespace {

void BM_ParseShippedConfigAndDeriveStrategies(benchmark::State& state) {
  Engine::resetStatics();
  FakeClock clock;
  Engine engine(clock);
  Resources resources(defaultResourceRoot());
  RecordingDeviceServices device;
  device.countryCode = "us";
  platform() = Platform{};
  platform().engine = &engine;
  platform().device = &device;
  const std::optional<std::string> text = resources.readText(NewCelue::kShippedConfig);
  if (!text) {
    state.SkipWithError("no shipped configuration");
    return;
  }
  NewCelue& celue = NewCelue::single;
  for (auto _ : state) {
    state.PauseTiming();
    auto prefs = Preferences::inMemory();  // a first start every time
    platform().prefs = prefs.get();
    prefs->setString("FirstInstallationDate", "01/01/2027");
    state.ResumeTiming();
    celue.config = NewCelue::parse(*text, nullptr);
    celue.deriveStrategies();
    celue.deriveAfterContent();
    benchmark::DoNotOptimize(celue.GethintPrice());
    state.PauseTiming();
    platform().prefs = nullptr;
    prefs.reset();
    state.ResumeTiming();
  }
  if (!celue.config) state.SkipWithError("the shipped configuration did not parse");
  Engine::resetStatics();
  platform() = Platform{};
}
BENCHMARK(BM_ParseShippedConfigAndDeriveStrategies)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_ParseShippedConfigAndDeriveStrategies, 2e6);

}  // namespace
}  // namespace lantern
