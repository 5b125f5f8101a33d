#include "platform/core/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {
// A frame this close to its slot runs at once: a wait that short would only oversleep it.
constexpr double kSlack = 0.001;
}  // namespace

void FramePacer::setRefreshRate(double hz) {
  period_ = std::isfinite(hz) && hz > 0 ? 1.0 / hz : 1.0 / kDefaultRefreshHz;
}

double FramePacer::waitBefore(double now, double due) const {
  if (!(due < kNever)) return kNever;
  const double start = std::max(due, nextSlot_);
  return start - now <= kSlack ? 0 : start - now;
}

void FramePacer::frameStarted(double now) {
  // On the grid while frames keep up; a late frame (more than a refresh behind its slot) starts
  // a new grid from now.
  nextSlot_ = now > nextSlot_ + period_ ? now + period_ : nextSlot_ + period_;
}

}  // namespace lantern
