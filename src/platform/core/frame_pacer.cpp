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

namespace lantern {

double FrameLoop::waitBefore(double now, double due) const {
  return pacer_.waitBefore(now, lookAgain_ ? std::min(due, now) : due);
}

void FrameLoop::frameStarting(double now, double due) {
  // Counted only while nothing but the look again wanted the frame.
  settleFrames_ = due <= now ? 0 : settleFrames_ + 1;
  lookAgain_ = false;
  pacer_.frameStarted(now);
}

void FrameLoop::frameEnded(bool pictureChanged, bool ambientOnly) {
  lookAgain_ = pictureChanged && !ambientOnly && settleFrames_ < kMaxSettleFrames;
}

}  // namespace lantern
