#pragma once
// When the window loop runs its next frame: when the engine says one is due (Engine::nextFrameDue)
// and no sooner than one display refresh after the previous frame. The present of a window with
// vsync usually blocks until the refresh anyway; where it returns at once (a software renderer,
// or a driver that ignores vsync) this is what keeps a moving game at one frame per refresh
// instead of as many as the processor allows.
//
// Frames are placed on a grid one refresh apart, so the rate holds at the refresh rate even when
// the waits overshoot a little; a frame that comes late (after a rest, or a slow frame) starts a
// new grid instead of hurrying to catch up. All times are seconds on one clock (the engine's).
#include <limits>

namespace lantern {

class FramePacer {
 public:
  static constexpr double kDefaultRefreshHz = 60;
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  explicit FramePacer(double refreshHz = kDefaultRefreshHz) { setRefreshRate(refreshHz); }

  // A rate that is not a positive number (a display that reports none) means 60 Hz.
  void setRefreshRate(double hz);
  double period() const { return period_; }

  // Seconds to wait from `now` before the next frame: 0 to run it now, kNever when nothing is due
  // (wait for an event). `due` is when the engine wants its next frame.
  double waitBefore(double now, double due) const;
  // The loop calls this as it starts a frame.
  void frameStarted(double now);

 private:
  double period_ = 1.0 / kDefaultRefreshHz;
  double nextSlot_ = -kNever;  // earliest start of the next frame
};

}  // namespace lantern
