#pragma once
// Owns every running tween and moves them to the current time once per frame.
//
// The app makes one runner next to its Engine; the Engine calls it in its Tweens phase. The newest
// live runner is the "current" one, which the tween-making functions of tween.h use, so game code
// never passes a runner around. Tests make their own runner (with or without an Engine) and drive
// it with a fake clock, or call `update(now)` by hand. While a tween plays, the runner asks its
// Engine for the next frame (see "Frames on demand" in engine.h); while only ambient tweens play
// (setAmbient), it asks for one kAmbientFrameRate-th of a second later, so a breathing glow at
// rest costs a few frames a second instead of every refresh.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/tween_base.h"

namespace lantern {

class Engine;

class TweenRunner {
 public:
  // Frames a second asked for while the only tweens playing are ambient ones. In the Engine's
  // frames, ambient tweens are moved at this rate (on every frame while another tween plays), so
  // a frame run for something else in between (the window looking again after a change) finds
  // the picture still. A new ambient tween shows its first value in the next frame, as any.
  static constexpr double kAmbientFrameRate = 15;

  // A runner driven by hand: `update(now)` steps it, and tweens made in between start at that time.
  TweenRunner();
  // A runner stepped in the Engine's Tweens phase, on the Engine's frame time. It must not
  // outlive the Engine (make it after the Engine, so it goes first).
  explicit TweenRunner(Engine& engine);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The newest runner still alive, or nullptr.
  static TweenRunner* current();

  // Moves every playing top-level tween to `now` (seconds on the runner's clock), runs their
  // callbacks in creation order and drops the tweens that ended.
  void update(double now);
  // The time a tween made or paused now is stamped with: the Engine's frame time, or the last
  // `update` time of a hand-driven runner.
  double time() const;

  // Takes ownership of a new tween; it starts counting from time().
  TweenBase& add(std::unique_ptr<TweenBase> tween);
  // Hands a top-level tween over to a sequence. Returns nullptr when the runner does not own it.
  std::unique_ptr<TweenBase> release(TweenBase& tween);

  // Controls for every tween whose target is `target` (nested tweens follow their sequence).
  void kill(const Trackable& target, bool complete = false);
  void pause(const Trackable& target);
  void play(const Trackable& target);
  void restart(const Trackable& target);
  void complete(const Trackable& target);
  // Number of active top-level tweens on `target`.
  int count(const Trackable& target) const;

  // The same for every tween.
  void killAll(bool complete = false);
  void pauseAll();
  void playAll();
  void restartAll();
  void completeAll();
  int activeCount() const;

 private:
  template <class Fn>
  void forEach(const Trackable* target, Fn fn);
  void compact();
  // The Engine's Tweens phase: update() with the ambient tweens' own rate.
  void stepFrame(double now);
  void stepAll(double now, bool ambientToo);
  // Seconds until the next frame the playing tweens need: 0 when one that is not ambient plays,
  // 1 / kAmbientFrameRate when only ambient ones play, a negative number when none plays.
  double frameWanted() const;

  std::vector<std::unique_ptr<TweenBase>> tweens_;
  Engine* engine_ = nullptr;  // asked for frames while tweens play
  std::function<double()> clock_;
  std::function<void()> unhook_;
  double time_ = 0;
  double lastAmbientStep_ = -1e300;  // when ambient tweens were last moved
  int stepping_ = 0;
};

}  // namespace lantern
