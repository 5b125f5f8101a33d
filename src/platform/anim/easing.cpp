/*
 * Maps each Ease value to its tweeny curve, run from 0 to 1, and to a printable name.
 */
#include "platform/anim/easing.h"

#include <tweeny/easing.h>

namespace lantern {

float ease(Ease curve, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  // The ends bypass the curves, whose float arithmetic could otherwise land slightly off 0 or 1.
  if (t >= 1.0f) return 1.0f;
  using E = tweeny::easing;
  switch (curve) {
    case Ease::Linear:
      return E::linear.run(t, 0.0f, 1.0f);
    case Ease::OutBack:
      return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::OutCubic:
      return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCirc:
      return E::circularInOut.run(t, 0.0f, 1.0f);
    case Ease::OutQuad:
      return E::quadraticOut.run(t, 0.0f, 1.0f);
  }
  // Reached only when `curve` holds a value outside the enumerators, which then eases like the
  // default.
  return E::quadraticOut.run(t, 0.0f, 1.0f);
}

const char* easeName(Ease curve) {
  switch (curve) {
    case Ease::Linear:
      return "Linear";
    case Ease::OutBack:
      return "OutBack";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::OutQuad:
      return "OutQuad";
  }
  return "?";
}

}  // namespace lantern
