// The level screen's frames drawn by the software renderer at 540 x 960, as the window draws them:
// a frame at rest (the hint's glow breathing) and a frame of a swipe going round the wheel, each
// with the still parts kept as cached layers and, for comparison, with every command drawn afresh.
// A frame here is the engine's update, the scene recorded and the picture drawn (no present).
//
// Medians of 3 on the 15-core machine, load about 22, the same run for both:
//                      cached layers          every command drawn
//   rest frame         1682 us ->  280 us     2549 us ->  864 us
//   drag frame         2001 us ->  638 us     2926 us -> 1237 us
// (before -> after: tilted keys drawn once into a texture of their own and copied from then on,
// commands outside the clip not handed to SDL, no clear under the top cached layer's copy).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "budget.h"
#include "level_rig.h"
#include "platform/core/view.h"
#include "platform/gfx/sdl_renderer.h"
#include "play/game_scene.h"
#include "play/key_parent.h"

namespace lantern::bench {
namespace {

// Draws each frame of the rig offscreen; `cached` false leaves the layer marks out.
struct DrawnLevel {
  PanelRig rig{-1, true};
  OffscreenRenderer out{540, 960};
  DrawList list, plain;
  bool cached;

  explicit DrawnLevel(bool cachedLayers) : cached(cachedLayers) {
    out.fitToOutput();
    draw();
  }
  void draw() {
    list.clear();
    recordScene(rig.engine.root(), list);
    const DrawList* drawn = &list;
    if (!cached) {
      plain.clear();
      for (const DrawCommand& c : list.commands()) {
        if (!std::holds_alternative<LayerMarkCommand>(c.payload)) plain.append(c);
      }
      drawn = &plain;
    }
    out.beginFrame(Color::black());
    out.submit(*drawn);
    out.endFrame();
  }
  void frame() {
    rig.frame();
    draw();
  }
};

void restFrame(benchmark::State& state, bool cached) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  DrawnLevel level(cached);
  if (!level.rig.ready) {
    state.SkipWithError("no level screen");
    return;
  }
  level.rig.step(3);  // the opening animations end
  for (auto _ : state) level.frame();
  state.counters["layer redraws"] = static_cast<double>(level.out.layerRedraws());
}

void dragFrame(benchmark::State& state, bool cached) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  DrawnLevel level(cached);
  GameScene* scene = GameScene::single.get();
  if (!level.rig.ready || !scene || scene->keylist.empty()) {
    state.SkipWithError("no level screen");
    return;
  }
  level.rig.step(3);
  // Round the keys' circle, a turn every 90 frames, the finger down on the first key.
  Vec2 centre{0, 0};
  for (const KeyParent* k : scene->keylist) {
    const Vec3 p = k->view().rect().worldPosition();
    centre = centre + Vec2{p.x, p.y} * (1.0f / static_cast<float>(scene->keylist.size()));
  }
  const Vec3 first = scene->keylist.front()->view().rect().worldPosition();
  const float radius = std::hypot(first.x - centre.x, first.y - centre.y);
  const float start = std::atan2(first.y - centre.y, first.x - centre.x);
  level.rig.input.pointerDown(Vec2{first.x, first.y});
  level.frame();
  int i = 0;
  for (auto _ : state) {
    const float a = start + 2 * std::numbers::pi_v<float> * static_cast<float>(++i % 90) / 90;
    level.rig.input.pointerMove(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    level.frame();
  }
  level.rig.input.pointerUp(centre);
  state.counters["layer redraws/frame"] =
      static_cast<double>(level.out.layerRedraws()) / static_cast<double>(i + 1);
}

void BM_LevelRestFrameCached(benchmark::State& state) { restFrame(state, true); }
void BM_LevelRestFrameUncached(benchmark::State& state) { restFrame(state, false); }
void BM_LevelDragFrameCached(benchmark::State& state) { dragFrame(state, true); }
void BM_LevelDragFrameUncached(benchmark::State& state) { dragFrame(state, false); }

BENCHMARK(BM_LevelRestFrameCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelRestFrameUncached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelDragFrameCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelDragFrameUncached)->Unit(benchmark::kMicrosecond);
// A whole frame drawn in software over the whole output (the window draws only the box that
// changed), with room for slower machines, as the busy-screen frame has.
LANTERN_BUDGET(BM_LevelRestFrameCached, 3e6);
LANTERN_BUDGET(BM_LevelDragFrameCached, 3e6);
LANTERN_BUDGET(BM_LevelRestFrameUncached, 0);
LANTERN_BUDGET(BM_LevelDragFrameUncached, 0);

}  // namespace
}  // namespace lantern::bench
