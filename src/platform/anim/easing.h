#pragma once
// Easing curves: pure functions from progress to eased progress.
//
// The tween runner turns time into progress t in [0, 1]; `ease` bends it; the value tweens then
// interpolate between their start and end values with the result. Nothing here knows about time.
// OutBack overshoots (its result rises above 1 before settling), the others stay within [0, 1].
namespace lantern {

enum class Ease {
  Linear,
  OutBack,
  OutCubic,
  InOutCirc,
  OutQuad,  // what a tween uses unless told otherwise
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for progress t. t is clamped to [0, 1] (NaN reads as 0), and every curve maps
// 0 to exactly 0 and 1 to exactly 1, so a finished tween lands exactly on its end value.
float ease(Ease curve, float t);

// The curve's name as written above ("OutQuad"), for logs and test names.
const char* easeName(Ease curve);

}  // namespace lantern
