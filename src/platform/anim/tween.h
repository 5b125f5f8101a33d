#pragma once
// Tweens: values that move over time, owned by their target and stepped once per frame.
//
// Game code makes a tween with one of the `tween...` functions (view properties in view_tweens.h,
// any value through a getter and setter here) and gets back a `Tween` handle for its settings and
// controls. The tween lives in the current TweenRunner (tween_runner.h); the handle is weak and
// reads as inactive once the tween has ended, been killed, or its target was destroyed.
//
//   tweenScale(key, {0.6f, 0.6f, 1}, 0.05).setEase(Ease::OutBack).onComplete([&] { ... });
//
// Timing rules (all times in seconds of the runner's clock, the Engine's frame time):
// - A tween starts counting at the frame time of the frame it is made in. If it is made before the
//   Tweens phase of frame N (in an update, timer call or routine), that phase already moves it to
//   elapsed 0: the start value is read and written once, and onUpdate runs. Made later in the frame
//   (in a tween callback, the destroy or render phase), its first move is in frame N+1, still
//   measured from frame N's time.
// - The start value is read when the delay is over, not when the tween is made. onUpdate runs after
//   every write; nothing is written and no callback runs during the delay.
// - With delay D and duration d, the value at elapsed e is interpolate(start, end, ease(t)) with
//   t = (e - D) / d. The tween completes in the first frame whose time is at least
//   made + D + loops * d (times within kTweenTimeEpsilon count as equal); that frame writes exactly
//   the end value, then runs onUpdate, then onComplete. The tween is already inactive when
//   onComplete runs, so onComplete may start a new tween on the same target.
// - Loops: loop k covers [D + k d, D + (k+1) d). Time left over past a loop's end carries into the
//   next loop, so a frame may land part-way into it. Restart loops replay start -> end (the start
//   value read once, at the first start). Yoyo loops play odd loops backwards (value at local time
//   u of an odd loop = value at d - u of an even one), so with an even count the tween ends where
//   it began. loops -1 loops forever and never completes on its own; 0 reads as 1.
// - Pausing stops the clock of that tween (the delay too); play resumes where it paused. onPause
//   runs when a playing tween is paused.
// - complete() jumps to the end state of the last loop and runs onUpdate then onComplete (a
// sequence
//   first runs every callback and item completion it skipped). It does nothing on a forever loop.
// - kill() stops the tween where it is; onComplete does not run. kill(true) completes first.
// - restart() rewinds to elapsed 0 (delay included), writes the start value if the tween had
//   started, and plays.
// - A tween whose target has been destroyed reads as inactive at once and is dropped without
//   callbacks; it never calls into the destroyed target. Controls of a finished tween do nothing.
// - Hiding a view does not pause its tweens; destroying it kills them.
// - Tweens are moved in creation order, so of two tweens on the same property the newer writes
// last.
// - Main thread only, like everything the Engine runs.
//
// Sequences (`sequence()`): a timeline played as one tween (delay, loops, callbacks and controls
// as above; ease does not apply to a sequence). append puts an item at the current end, join at
// the start of the item added last, insert at a given time; appendInterval adds a wait and
// appendCallback a call at the current end. An item's length in the timeline is its delay plus all
// its loops. Configure a tween before adding it, and add it in the frame it was made (before it
// has moved on its own): the timeline is laid out when it is added. A tween added to a sequence
// belongs to it: its own controls do nothing, the per-target controls skip it, and it is inactive
// only when the sequence ends. Items start (read their start value) when
// the playhead reaches them. Callbacks run when a forward-moving playhead reaches their time (so
// once per forward loop), and items' onComplete when it reaches their end. Within one frame the
// items are moved in start order, each running its callbacks as it goes, so a frame that jumps over
// several items runs all of them, ordered by where they start. Before every forward loop after the
// first, the items are put back at their start values (latest first) and their callbacks re-armed;
// the return leg of a Yoyo loop plays the items backwards, running their onUpdate but no callbacks
// and no item onComplete.
#include <functional>
#include <memory>
#include <utility>

#include "platform/anim/easing.h"
#include "platform/anim/sequence_core.h"
#include "platform/anim/tween_base.h"
#include "platform/anim/tween_runner.h"
#include "platform/anim/value_tween.h"
#include "platform/core/handle.h"

namespace lantern {

class Sequence;

// Settings and controls shared by Tween and Sequence handles. Every call on an inactive handle
// (an empty one, or a tween that is over) does nothing.
template <class Self>
class TweenControls {
 public:
  bool isActive() const { return live() != nullptr; }
  bool isPlaying() const { return live() && live()->isPlaying(); }
  // Seconds played of the tween's own timeline (delay included); 0 when inactive.
  double elapsed() const { return live() ? live()->elapsed() : 0; }
  // Delay plus every loop; infinite for a forever loop; 0 when inactive.
  double totalDuration() const { return live() ? live()->totalDuration() : 0; }

  void pause() {
    if (auto* t = live()) t->pause();
  }
  void play() {
    if (auto* t = live()) t->play();
  }
  void restart() {
    if (auto* t = live()) t->restart();
  }
  void complete() {
    if (auto* t = live()) t->complete();
  }
  void kill(bool complete = false) {
    if (auto* t = live()) t->kill(complete);
  }

  Self& setEase(Ease curve) {
    return apply([&](TweenBase& t) { t.setEase(curve); });
  }
  Self& setDelay(double seconds) {
    return apply([&](TweenBase& t) { t.setDelay(seconds); });
  }
  Self& setLoops(int count, LoopType type = LoopType::Restart) {
    return apply([&](TweenBase& t) { t.setLoops(count, type); });
  }
  // The end value becomes an offset added to the start value.
  Self& setRelative(bool relative = true) {
    return apply([&](TweenBase& t) { t.setRelative(relative); });
  }
  Self& onUpdate(std::function<void()> fn) {
    return apply([&](TweenBase& t) { t.setOnUpdate(std::move(fn)); });
  }
  Self& onComplete(std::function<void()> fn) {
    return apply([&](TweenBase& t) { t.setOnComplete(std::move(fn)); });
  }
  Self& onPause(std::function<void()> fn) {
    return apply([&](TweenBase& t) { t.setOnPause(std::move(fn)); });
  }
  // Ties the tween to `target`: destroyed with it, found by the per-target controls. Value tweens
  // are tied to the target they were made for; this is mostly for sequences.
  Self& setTarget(const Trackable& target) {
    return apply([&](TweenBase& t) { t.setTarget(&target); });
  }
  // Marks a slow background movement that need not be stepped on every display refresh: while
  // nothing else moves, it asks for frames at TweenRunner::kAmbientFrameRate only (the values at
  // those frames are exact, only fewer of them are drawn). Set it on the top-level tween or
  // sequence; a nested one follows its sequence.
  Self& setAmbient(bool ambient = true) {
    return apply([&](TweenBase& t) { t.setAmbient(ambient); });
  }

 protected:
  TweenControls() = default;
  explicit TweenControls(TweenBase* core) : core_(core) {}

  TweenBase* live() const {
    TweenBase* t = core_.get();
    return t && t->isActive() ? t : nullptr;
  }
  TweenBase* raw() const { return core_.get(); }

 private:
  template <class Fn>
  Self& apply(Fn fn) {
    if (TweenBase* t = live()) fn(*t);
    return static_cast<Self&>(*this);
  }

  Weak<TweenBase> core_;
};

// A handle to one tween. Cheap to copy; empty when default-made.
class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenBase* core) : TweenControls(core) {}

 private:
  friend class Sequence;
};

// A handle to a sequence. Adding a tween that is inactive, already in a sequence, or this sequence
// itself does nothing (logged).
class Sequence : public TweenControls<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(SequenceCore* core) : TweenControls(core) {}

  Sequence& append(const Tween& tween);
  Sequence& join(const Tween& tween);
  Sequence& insert(double at, const Tween& tween);
  Sequence& appendInterval(double seconds);
  Sequence& prependInterval(double seconds);
  Sequence& appendCallback(std::function<void()> fn);
  Sequence& insertCallback(double at, std::function<void()> fn);
  // Length of one loop of the timeline.
  double duration() const;

  // A sequence is itself a tween: it can go into another sequence.
  operator Tween() const { return Tween(raw()); }

 private:
  SequenceCore* seq() const { return static_cast<SequenceCore*>(live()); }
  template <class Add>
  Sequence& adopt(const Tween& tween, Add add);
};

// The runner new tweens go to; logs once and returns nullptr when there is none.
TweenRunner* tweenRunner();

// An empty sequence in the current runner, playing (an empty timeline completes at once).
Sequence sequence();

// Tween of any value with an `interpolate` overload, from its value when the delay ends to `to`.
template <class T>
Tween tweenValue(const Trackable& target, std::function<T()> getter, std::function<void(T)> setter,
                 T to, double duration) {
  TweenRunner* runner = tweenRunner();
  if (!runner) return Tween();
  auto core = std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), to, duration);
  core->setTarget(&target);
  return Tween(&runner->add(std::move(core)));
}

// The same from a given start value.
template <class T>
Tween tweenValue(const Trackable& target, std::function<void(T)> setter, T from, T to,
                 double duration) {
  TweenRunner* runner = tweenRunner();
  if (!runner) return Tween();
  auto core = std::make_unique<ValueTween<T>>(std::move(setter), from, to, duration);
  core->setTarget(&target);
  return Tween(&runner->add(std::move(core)));
}

Tween tweenFloat(const Trackable& target, std::function<float()> getter,
                 std::function<void(float)> setter, float to, double duration);
Tween tweenInt(const Trackable& target, std::function<int()> getter,
               std::function<void(int)> setter, int to, double duration);
// A tween of nothing: waits `duration`, then completes (handy for "call this after the fill").
Tween tweenWait(const Trackable& target, double duration);

// Controls for every tween of `target`, then for every tween, in the current runner.
void killTweens(const Trackable& target, bool complete = false);
void pauseTweens(const Trackable& target);
void playTweens(const Trackable& target);
void restartTweens(const Trackable& target);
void completeTweens(const Trackable& target);
bool isTweening(const Trackable& target);
void killAllTweens(bool complete = false);
void pauseAllTweens();
void playAllTweens();
void restartAllTweens();
void completeAllTweens();

}  // namespace lantern
