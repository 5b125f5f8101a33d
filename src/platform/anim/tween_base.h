#pragma once
// The running state of one tween or sequence, shared by the runner and by sequences.
//
// Game code never holds a TweenBase: it holds a `Tween` or `Sequence` handle (tween.h), which reads
// as inactive once the tween is over. The runner owns top-level tweens; a sequence owns the tweens
// added to it. The timing rules this class implements are written down in tween.h.
#include <functional>
#include <memory>

#include "platform/anim/easing.h"
#include "platform/core/handle.h"

namespace lantern {

enum class LoopType {
  Restart,  // every loop plays from the start again
  Yoyo,     // odd loops play backwards, so the tween goes back and forth
};

// Times closer than this (in seconds) count as equal, so that a fake clock stepped ten times by 0.1
// reaches a 1 s tween's end even though the sum of the steps is 0.9999999999999999.
inline constexpr double kTweenTimeEpsilon = 1e-6;

class TweenRunner;
class SequenceCore;

class TweenBase : public Trackable {
 public:
  using Callback = std::function<void()>;

  explicit TweenBase(double duration);
  ~TweenBase() override;
  TweenBase(const TweenBase&) = delete;
  TweenBase& operator=(const TweenBase&) = delete;

  // Settings. Set them before the tween is added to a sequence; a sequence lays out its timeline
  // from the tween's delay, duration and loops at the moment it is added.
  void setEase(Ease curve) { ease_ = curve; }
  void setDelay(double seconds) { delay_ = seconds > 0 ? seconds : 0; }
  void setLoops(int count, LoopType type);  // -1: forever; 0 or less than -1 read as 1
  virtual void setRelative(bool) {}  // value tweens: the end value is an offset from the start
  void setOnUpdate(Callback fn) { onUpdate_ = std::move(fn); }
  void setOnComplete(Callback fn) { onComplete_ = std::move(fn); }
  void setOnPause(Callback fn) { onPause_ = std::move(fn); }
  // The object whose destruction kills the tween and that the per-target controls find it by.
  void setTarget(const Trackable* target);
  // A slow, endless background movement (a glow breathing): see TweenRunner::kAmbientFrameRate.
  void setAmbient(bool ambient) { ambient_ = ambient; }
  bool isAmbient() const { return ambient_; }
  // True once the runner has stepped it (an ambient tween's first step is never put off).
  bool wasStepped() const { return stepped_; }

  Ease easeCurve() const { return ease_; }
  double delay() const { return delay_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  // Length of one loop (for a sequence: its timeline).
  virtual double cycleDuration() const { return duration_; }
  // Delay plus all loops; infinite for a tween that loops forever.
  double totalDuration() const;

  // False once it ended or was killed, and as soon as its target is gone.
  bool isActive() const { return !dead_ && !targetGone(); }
  bool isPlaying() const { return isActive() && playing_; }
  bool isNested() const { return nested_; }
  bool hasTarget() const { return hasTarget_; }
  bool targets(const Trackable* target) const {
    return hasTarget_ && target_ == target && !targetToken_.expired();
  }
  bool targetGone() const { return hasTarget_ && targetToken_.expired(); }
  const Trackable* target() const { return hasTarget_ && !targetToken_.expired() ? target_ : nullptr; }
  // Loops for ever and calls nothing on the way: what it shows is all that it does.
  bool onlyShows() const { return loops_ < 0 && !onUpdate_ && !hasInnerEvents(); }
  // Seconds of its own timeline (delay included, paused time excluded) the tween has played.
  double elapsed() const;

  // Controls, valid on top-level tweens (a nested tween follows its sequence and ignores them).
  void pause();
  void play();
  void restart();
  void complete();
  void kill(bool complete = false);

  // Runner side.
  void attach(TweenRunner* runner, double now);
  void step(double now);
  void markNested() { nested_ = true; }
  void markDead() { dead_ = true; }

  // Moves the tween to `elapsed` seconds of its own timeline (delay included): captures start
  // values the first time the delay is over, writes the value and runs onUpdate. Returns true when
  // every loop is behind it. Used by the runner and by sequences; onComplete is the caller's
  // business.
  bool seek(double elapsed);
  // Puts a started tween back at its start (restart, and a sequence starting its next loop).
  void park();
  void fireComplete();

 protected:
  // Called once, the first time the tween leaves its delay: read the start value.
  virtual void begin() {}
  // Write the state at `position` seconds into one loop, going forward (0 <= position <= cycle).
  virtual void render(double position) = 0;
  // Sequences hold callbacks and tweens that must see every loop end; plain value tweens only need
  // the position of the last loop.
  virtual bool hasInnerEvents() const { return false; }
  virtual void rewind() {}

  double duration_;

 private:
  bool legForward(int loop) const { return loopType_ == LoopType::Restart || loop % 2 == 0; }
  void finish();
  double now() const;

  TweenRunner* runner_ = nullptr;
  Ease ease_ = kDefaultEase;
  double delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Callback onUpdate_, onComplete_, onPause_;

  const Trackable* target_ = nullptr;
  std::weak_ptr<void> targetToken_;
  bool hasTarget_ = false;

  double base_ = 0;          // elapsed time banked before stamp_
  double stamp_ = 0;         // runner time from which the tween has been playing
  long long loopIndex_ = 0;  // -1: parked at the start inside the delay
  bool started_ = false;
  bool playing_ = true;
  bool dead_ = false;
  bool nested_ = false;
  bool completing_ = false;
  bool ambient_ = false;
  bool stepped_ = false;
};

}  // namespace lantern
