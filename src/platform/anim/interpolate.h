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

namespace lantern {

template <class T>
  requires std::is_floating_point_v<T>
T interpolate(T a, T b, float t) {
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

}  // namespace lantern
