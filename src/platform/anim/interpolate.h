#pragma once
// Interpolation between a tween's start and end values.
//
// `interpolate(a, b, t)` is what a value tween writes for eased progress t. t may leave [0, 1]
// (an overshooting curve), in which case the value extrapolates. t == 0 gives exactly a and t == 1
// exactly b, so a finished tween never ends a rounding error away from where it was sent.
// A type can be tweened when an `interpolate` overload for it is visible here or by lookup in its
// own namespace.
#include <cmath>
#include <type_traits>

#include "platform/core/math.h"

namespace lantern {

template <class T>
requires std::is_floating_point_v<T> T interpolate(T a, T b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return static_cast<T>(a + (b - a) * static_cast<T>(t));
}

// Whole numbers round to the nearest (a coin counter counting up shows every step it reaches).
inline int interpolate(int a, int b, float t) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
}

inline Vec2 interpolate(Vec2 a, Vec2 b, float t) {
  return {interpolate(a.x, b.x, t), interpolate(a.y, b.y, t)};
}

inline Vec3 interpolate(Vec3 a, Vec3 b, float t) {
  return {interpolate(a.x, b.x, t), interpolate(a.y, b.y, t), interpolate(a.z, b.z, t)};
}

// Straight (not premultiplied) channels, each on its own. An overshooting curve can push a
// channel past 0..1 for a moment; drawing clamps it.
inline Color interpolate(Color a, Color b, float t) {
  return {interpolate(a.r, b.r, t), interpolate(a.g, b.g, t), interpolate(a.b, b.b, t),
          interpolate(a.a, b.a, t)};
}

}  // namespace lantern
