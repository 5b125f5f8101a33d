// The letter wheel: regenerating the swipe path as the finger moves over a seven-letter wheel.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "budget.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/line_drawer.h"
#include "play/gui_bezier_path.h"

namespace lantern {
namespace {

// Six keys of a seven-letter wheel of radius 250 in swipe order; the finger is the seventh anchor.
std::vector<Vec3> sixKeys() {
  std::vector<Vec3> keys;
  for (int i = 0; i < 6; ++i) {
    const float theta = 2 * kPi * static_cast<float>(i) / 7;
    keys.push_back(Vec3{250 * std::sin(theta), 250 * std::cos(theta) + 10, -10});
  }
  return keys;
}

// The curve alone: tangents, control points and 300 points for 7 anchors.
void BM_SwipeCurveSevenAnchors(benchmark::State& state) {
  std::vector<Vec3> anchors = sixKeys();
  anchors.push_back(Vec3{40, -60, 0});
  std::vector<Vec3> bi, points;
  std::vector<std::array<Vec3, 2>> controls;
  float wobble = 0;
  for (auto _ : state) {
    anchors.back().x = 40 + (wobble += 0.5f);
    GUIBezierPath::buildCurve(anchors, 0.3f, 50, bi, controls, points);
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(BM_SwipeCurveSevenAnchors)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_SwipeCurveSevenAnchors, 20e3);

// What a finger move costs on the wheel: the path component moves its finger anchor, regenerates
// the curve and hands the points to its line drawer.
void BM_SwipePathFingerMoveSevenAnchors(benchmark::State& state) {
  FakeClock clock;
  Engine engine(clock);
  View& line = engine.root().createChild("line");
  auto& drawer = line.addComponent<LineDrawer>();
  auto& path = line.addComponent<GUIBezierPath>();
  for (Vec3 key : sixKeys()) path.addAnchorPoint(key);
  path.updateLastAnchorPoint(Vec3{40, -60, 0});
  float wobble = 0;
  for (auto _ : state) {
    path.updateLastAnchorPoint(Vec3{40 + (wobble += 0.5f), -60, 0});
    benchmark::DoNotOptimize(drawer.points().data());
  }
  state.counters["points"] = static_cast<double>(drawer.points().size());
}
BENCHMARK(BM_SwipePathFingerMoveSevenAnchors)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_SwipePathFingerMoveSevenAnchors, 20e3);

}  // namespace
}  // namespace lantern
