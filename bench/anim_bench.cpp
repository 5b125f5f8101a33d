// Cost of the Tweens phase: one frame step with 10,000 tweens running.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "budget.h"
#include "platform/anim/tween.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"

namespace {

using namespace lantern;

constexpr int kTweens = 10000;
constexpr double kFrame = 1.0 / 60;

struct Slot : Trackable {
  float value = 0;
};

// Plain values through setters: a mix of curves, loops forever so nothing ends during the run.
void BM_TweenStep10k(benchmark::State& state) {
  TweenRunner runner;
  std::vector<std::unique_ptr<Slot>> slots;
  slots.reserve(kTweens);
  const Ease curves[] = {Ease::Linear, Ease::OutBack, Ease::OutCubic, Ease::InOutCirc,
                         Ease::OutQuad};
  for (int i = 0; i < kTweens; ++i) {
    slots.push_back(std::make_unique<Slot>());
    Slot* s = slots.back().get();
    tweenFloat(
        *s, [s] { return s->value; }, [s](float v) { s->value = v; }, 100.0f, 0.5 + (i % 7) * 0.1)
        .setEase(curves[i % 5])
        .setLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
  }
  double now = 0;
  runner.update(now);
  for (auto _ : state) {
    now += kFrame;
    runner.update(now);
  }
  benchmark::DoNotOptimize(slots.front()->value);
  state.counters["tweens"] = runner.activeCount();
}
BENCHMARK(BM_TweenStep10k)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_TweenStep10k, 2e6);  // 2 ms per frame

// Flying views: 10,000 local moves on views of one Engine, stepped through its Tweens phase
// (the frame also runs the engine's other, here empty, phases).
void BM_TweenStep10kViews(benchmark::State& state) {
  FakeClock clock;
  Engine engine(clock);
  TweenRunner runner(engine);
  for (int i = 0; i < kTweens; ++i) {
    View& v = engine.root().createChild("tile");
    tweenLocalMove(v, {static_cast<float>(i % 100), static_cast<float>(i / 100), 0}, 0.75)
        .setLoops(-1, LoopType::Yoyo);
  }
  engine.frame();
  for (auto _ : state) {
    clock.step(kFrame);
    engine.frame();
  }
  state.counters["tweens"] = runner.activeCount();
}
BENCHMARK(BM_TweenStep10kViews)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_TweenStep10kViews, 2e6);

// Sequences: 2,500 sequences of four items each (10,000 tweens), looping back and forth.
void BM_SequenceStep10k(benchmark::State& state) {
  TweenRunner runner;
  std::vector<std::unique_ptr<Slot>> slots;
  slots.reserve(kTweens);
  for (int i = 0; i < kTweens / 4; ++i) {
    Sequence seq = sequence();
    for (int k = 0; k < 4; ++k) {
      slots.push_back(std::make_unique<Slot>());
      Slot* s = slots.back().get();
      Tween t = tweenFloat(
          *s, [s] { return s->value; }, [s](float v) { s->value = v; }, 1.0f, 0.3);
      if (k == 1)
        seq.join(t);
      else
        seq.append(t);
    }
    seq.setLoops(-1, LoopType::Yoyo);
  }
  double now = 0;
  runner.update(now);
  for (auto _ : state) {
    now += kFrame;
    runner.update(now);
  }
  state.counters["sequences"] = runner.activeCount();
}
BENCHMARK(BM_SequenceStep10k)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_SequenceStep10k, 2e6);

}  // namespace
