#pragma once
// The level aids the judge and the board already call, as they stand until the swipe guide is
// built; the hint guide is in aids/hintyd.h. None of them invents a result.
#include "aids/hintyd.h"
#include "platform/core/component.h"

namespace lantern {

// The swipe tutorial (huaci: swipe, yd: guide).
class huaciYd {
 public:
  // The tutorial is showing: wrong-length toasts are held back and masked swipes are still judged.
  static inline bool syd = false;
  // Offers the tutorial at level set-up; it opens only once the tutorials are built.
  static void Open() {}
};

}  // namespace lantern
