// The engine core under load: resuming many waiting routines, and a frame of many updating views.
#include <benchmark/benchmark.h>

#include "budget.h"
#include "platform/core/engine.h"

namespace lantern {
namespace {

Routine everyFrame(int* steps) {
  for (;;) {
    co_await nextFrame();
    ++*steps;
  }
}

// 10,000 routines, each suspended on nextFrame(), all resumed by one frame.
void BM_ResumeTenThousandRoutines(benchmark::State& state) {
  FakeClock clock;
  Engine engine(clock);
  int steps = 0;
  // Spread over components the way a busy screen would own them.
  for (int v = 0; v < 100; ++v) {
    Component& c = engine.root().createChild("v").addComponent<Component>();
    for (int r = 0; r < 100; ++r) c.startRoutine(everyFrame(&steps));
  }
  for (auto _ : state) {
    clock.step(1.0 / 60);
    engine.frame();
  }
  if (steps != static_cast<int>(state.iterations()) * 10000) state.SkipWithError("missed steps");
  state.counters["routines"] = 10000;
}
BENCHMARK(BM_ResumeTenThousandRoutines)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_ResumeTenThousandRoutines, 1e6);

class Drifter : public Component {
 public:
  void update() override {
    Vec2 p = view().rect().anchoredPosition();
    view().rect().setAnchoredPosition({p.x + 0.5f, p.y});
    sum_ += view().rect().worldPosition().x;
  }
  double sum_ = 0;
};

// A frame of 1000 views (in groups of ten under 100 panels) whose components move them and read
// their world positions back.
void BM_FrameThousandUpdatingViews(benchmark::State& state) {
  FakeClock clock;
  Engine engine(clock);
  for (int p = 0; p < 100; ++p) {
    View& panel = engine.root().createChild("panel");
    panel.rect().setLocalScale({0.9f, 0.9f, 1});
    panel.rect().setLocalRotationZ(5);
    for (int i = 0; i < 10; ++i) panel.createChild("cell").addComponent<Drifter>();
  }
  for (auto _ : state) {
    clock.step(1.0 / 60);
    engine.frame();
  }
  state.counters["views"] = 1000;
}
BENCHMARK(BM_FrameThousandUpdatingViews)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lantern
