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

namespace lantern {

// The loop's rules around the engine's frames on demand, whoever drives them: the window's loop
// waits for events in between; a browser's animation callback asks on every refresh whether to
// run one (waitBefore(...) == 0) and otherwise returns.
//
// A frame that showed something new may have set something off that shows only in the next
// frame (a layout following a size, a button's look): the loop looks again, until the picture
// holds still — but at most kMaxSettleFrames times after a frame the engine itself wanted. A
// slow ambient movement (a glow breathing) changes the picture in every frame, so without the
// bound one look would lead to the next at the full refresh rate for ever; a frame run only for
// such a movement sets nothing off at all.
class FrameLoop {
 public:
  static constexpr int kMaxSettleFrames = 3;

  explicit FrameLoop(double refreshHz = FramePacer::kDefaultRefreshHz) : pacer_(refreshHz) {}

  double period() const { return pacer_.period(); }
  // Seconds to wait from `now` before the next frame: 0 to run it now, FramePacer::kNever to wait
  // for an event. `due` is Engine::nextFrameDue().
  double waitBefore(double now, double due) const;
  // A frame starts at `now`; `due` is Engine::nextFrameDue() asked just before it runs.
  void frameStarting(double now, double due);
  // The frame ran: whether its picture differs from the last one shown, and whether it ran for
  // an ambient movement only (Engine::ambientFrame()).
  void frameEnded(bool pictureChanged, bool ambientOnly);
  // Whether the next frame is owed to a look again (tests).
  bool lookingAgain() const { return lookAgain_; }

 private:
  FramePacer pacer_;
  bool lookAgain_ = false;
  int settleFrames_ = 0;  // frames run in a row for nothing but a look again
};

}  // namespace lantern
