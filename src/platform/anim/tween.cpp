/*
 * Implements the calls game code uses to build sequences and control tweens, passing the work to
 * the current TweenRunner. sequence() has the runner own a new SequenceCore and returns a handle
 * to it. append(), join() and insert() share adopt(), which takes a tween out of the runner and
 * gives it to the sequence. Without a live core the chaining calls still return the handle, so a
 * chain can be written without checks.
 */
#include "platform/anim/tween.h"

#include <spdlog/spdlog.h>

namespace lantern {

// Null when there is no runner, so callers must test the result. The error is logged once per
// process, not for each tween requested.
TweenRunner* tweenRunner() {
  TweenRunner* runner = TweenRunner::current();
  if (!runner) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      spdlog::error("[Tween] no TweenRunner exists; tweens are not made");
    }
  }
  return runner;
}

Sequence sequence() {
  TweenRunner* runner = tweenRunner();
  if (!runner) return Sequence();
  return Sequence(static_cast<SequenceCore*>(&runner->add(std::make_unique<SequenceCore>())));
}

// Runs every check before anything moves, so a refused tween stays with its runner, and the first
// reason that applies is logged. The busy() check matters most: the core's own refusal comes after
// it has received the unique_ptr, so the tween would be destroyed.
template <class Add>
Sequence& Sequence::adopt(const Tween& tween, Add add) {
  SequenceCore* s = seq();
  TweenBase* t = tween.live();
  const char* refusal = nullptr;
  if (!s) {
    refusal = "the sequence is not active";
  } else if (!t) {
    refusal = "the tween is not active";
  } else if (t == s) {
    refusal = "a sequence cannot contain itself";
  } else if (t->isNested()) {
    refusal = "the tween already belongs to a sequence";
  } else if (s->isNested()) {
    refusal = "a sequence inside another sequence cannot take new items";
  } else if (s->busy()) {
    refusal = "the sequence is playing its items";
  }
  std::unique_ptr<TweenBase> owned;
  if (!refusal) {
    TweenRunner* runner = TweenRunner::current();
    // Ownership leaves the runner here, so from now on only the sequence advances the tween.
    owned = runner ? runner->release(*t) : nullptr;
    if (!owned) refusal = "the tween belongs to another runner";
  }
  if (refusal) {
    spdlog::warn("[Sequence] item not added: {}", refusal);
    return *this;
  }
  add(*s, std::move(owned));
  return *this;
}

Sequence& Sequence::append(const Tween& tween) {
  return adopt(tween,
               [](SequenceCore& s, std::unique_ptr<TweenBase> t) { s.append(std::move(t)); });
}

Sequence& Sequence::join(const Tween& tween) {
  return adopt(tween, [](SequenceCore& s, std::unique_ptr<TweenBase> t) { s.join(std::move(t)); });
}

Sequence& Sequence::insert(double at, const Tween& tween) {
  return adopt(tween,
               [at](SequenceCore& s, std::unique_ptr<TweenBase> t) { s.insert(at, std::move(t)); });
}

Sequence& Sequence::appendInterval(double seconds) {
  if (SequenceCore* s = seq()) s->appendInterval(seconds);
  return *this;
}

Sequence& Sequence::prependInterval(double seconds) {
  if (SequenceCore* s = seq()) s->prependInterval(seconds);
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
  if (SequenceCore* s = seq()) s->appendCallback(std::move(fn));
  return *this;
}

Sequence& Sequence::insertCallback(double at, std::function<void()> fn) {
  if (SequenceCore* s = seq()) s->insertCallback(at, std::move(fn));
  return *this;
}

// The length of one pass, intervals included; 0 when the sequence is no longer live.
double Sequence::duration() const {
  SequenceCore* s = seq();
  return s ? s->cycleDuration() : 0;
}

Tween tweenFloat(const Trackable& target, std::function<float()> getter,
                 std::function<void(float)> setter, float to, double duration) {
  return tweenValue<float>(target, std::move(getter), std::move(setter), to, duration);
}

Tween tweenInt(const Trackable& target, std::function<int()> getter,
               std::function<void(int)> setter, int to, double duration) {
  return tweenValue<int>(target, std::move(getter), std::move(setter), to, duration);
}

// Animates a float from 0 to 1 into a setter that ignores it, so only the elapsed time and the
// tween's callbacks have an effect.
Tween tweenWait(const Trackable& target, double duration) {
  return tweenValue<float>(
             target, [](float) {}, 0.0f, 1.0f, duration)
      .setEase(Ease::Linear);
}

// This and the controls below ask TweenRunner::current() directly, not tweenRunner(): without a
// runner there are no tweens to act on, so they do nothing and log no error.
void killTweens(const Trackable& target, bool complete) {
  if (TweenRunner* r = TweenRunner::current()) r->kill(target, complete);
}
void pauseTweens(const Trackable& target) {
  if (TweenRunner* r = TweenRunner::current()) r->pause(target);
}
void playTweens(const Trackable& target) {
  if (TweenRunner* r = TweenRunner::current()) r->play(target);
}
void restartTweens(const Trackable& target) {
  if (TweenRunner* r = TweenRunner::current()) r->restart(target);
}
void completeTweens(const Trackable& target) {
  if (TweenRunner* r = TweenRunner::current()) r->complete(target);
}
// False when there is no runner, the same answer as for a target without tweens.
bool isTweening(const Trackable& target) {
  TweenRunner* r = TweenRunner::current();
  return r && r->count(target) > 0;
}
void killAllTweens(bool complete) {
  if (TweenRunner* r = TweenRunner::current()) r->killAll(complete);
}
void pauseAllTweens() {
  if (TweenRunner* r = TweenRunner::current()) r->pauseAll();
}
void playAllTweens() {
  if (TweenRunner* r = TweenRunner::current()) r->playAll();
}
void restartAllTweens() {
  if (TweenRunner* r = TweenRunner::current()) r->restartAll();
}
void completeAllTweens() {
  if (TweenRunner* r = TweenRunner::current()) r->completeAll();
}

}  // namespace lantern
