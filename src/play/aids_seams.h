#pragma once
// The level aids the judge and the board already call, as they stand until the tutorials are
// built. Each says what it does now and what it will do; none of them invents a result.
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

// The hint tutorial. Opening it needs the tutorial panels; until they exist a request is counted
// and logged. While the guide is not built nothing opens and nothing sets "HintGuide1_0", so the
// judge must not hold a miss back for it: a wrong word keeps its toast and shake.
class hintyd {
 public:
  // The guide's panel is part of this build. False until the tutorials come; tests switch it on
  // to pin what the judge does once the guide exists.
  static inline bool built = false;
  static void yd(int type);
  static inline int requests = 0;
  static inline int lastType = -1;
};

}  // namespace lantern
