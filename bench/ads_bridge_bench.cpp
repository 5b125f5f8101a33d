// The ad service's per-frame poll: with no SDK event waiting (every frame of play) and with a
// listener callback waiting to be handed to the main thread.
#include <benchmark/benchmark.h>

#include "ads/config_utility_client.h"
#include "budget.h"
#include "platform/sdk/house_sdk.h"

namespace lantern {
namespace {

void BM_AdPollNoEvent(benchmark::State& state) {
  HouseAdSdk sdk(AdScript::off());
  ConfigUtilityClient client(sdk);
  for (auto _ : state) client.poll();
}
BENCHMARK(BM_AdPollNoEvent)->Unit(benchmark::kNanosecond);
LANTERN_BUDGET(BM_AdPollNoEvent, 1000);

void BM_AdPollWithCallbackPending(benchmark::State& state) {
  HouseAdSdk sdk(AdScript::off());
  ConfigUtilityClient client(sdk);
  int rewards = 0;
  client.rewardListener.OnFinishWithReward = [&] { ++rewards; };
  client.rewardListener.OnDismiss = [&] { benchmark::DoNotOptimize(rewards); };
  for (auto _ : state) {
    client.rewardListener.onFinishWithReward();  // as the SDK's thread would
    client.rewardListener.onDismiss();
    client.poll();
  }
  benchmark::DoNotOptimize(rewards);
}
BENCHMARK(BM_AdPollWithCallbackPending)->Unit(benchmark::kNanosecond);
LANTERN_BUDGET(BM_AdPollWithCallbackPending, 1000);

}  // namespace
}  // namespace lantern
