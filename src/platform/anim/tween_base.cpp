#include "platform/anim/tween_base.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/anim/tween_runner.h"

namespace lantern {

namespace {
// A sequence looping faster than the frame rate still runs each loop's callbacks, but a frame never
// replays more loops than this (a zero-length looping sequence would otherwise spin).
constexpr long long kMaxLoopsPerSeek = 10000;
}  // namespace

TweenBase::TweenBase(double duration) : duration_(duration > 0 ? duration : 0) {}

TweenBase::~TweenBase() = default;

void TweenBase::setLoops(int count, LoopType type) {
  loops_ = count == -1 ? -1 : std::max(count, 1);
  loopType_ = type;
}

void TweenBase::setTarget(const Trackable* target) {
  target_ = target;
  hasTarget_ = target != nullptr;
  targetToken_ = target ? target->lifeToken() : std::weak_ptr<void>{};
}

double TweenBase::totalDuration() const {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return delay_ + loops_ * cycleDuration();
}

double TweenBase::now() const { return runner_ ? runner_->time() : stamp_; }

double TweenBase::elapsed() const { return playing_ ? base_ + (now() - stamp_) : base_; }

void TweenBase::attach(TweenRunner* runner, double now) {
  runner_ = runner;
  stamp_ = now;
}

void TweenBase::pause() {
  if (dead_ || nested_ || !playing_) return;
  base_ += now() - stamp_;
  playing_ = false;
  if (onPause_) onPause_();
}

void TweenBase::play() {
  if (dead_ || nested_ || playing_) return;
  stamp_ = now();
  playing_ = true;
}

void TweenBase::restart() {
  if (dead_ || nested_) return;
  if (targetGone()) {
    dead_ = true;
    return;
  }
  base_ = 0;
  stamp_ = now();
  playing_ = true;
  park();
}

void TweenBase::complete() {
  // An onUpdate that completes its own tween is called again by that completion; the inner call
  // must not start another.
  if (dead_ || nested_ || loops_ < 0 || completing_) return;
  if (targetGone()) {
    dead_ = true;
    return;
  }
  completing_ = true;
  seek(totalDuration());
  completing_ = false;
  if (!dead_) finish();
}

void TweenBase::kill(bool complete) {
  if (dead_ || nested_) return;
  if (complete && loops_ >= 0) {
    this->complete();
    return;
  }
  dead_ = true;
}

void TweenBase::step(double now) {
  stepped_ = true;
  if (dead_ || nested_ || !playing_) return;
  if (targetGone()) {
    dead_ = true;
    return;
  }
  if (seek(base_ + (now - stamp_)) && !dead_) finish();
}

void TweenBase::finish() {
  dead_ = true;
  if (onComplete_) onComplete_();
}

void TweenBase::fireComplete() {
  if (onComplete_) onComplete_();
}

void TweenBase::park() {
  if (!started_) return;
  loopIndex_ = 0;
  if (hasInnerEvents()) {
    rewind();
  } else {
    render(0);
  }
  if (onUpdate_) onUpdate_();
}

bool TweenBase::seek(double elapsed) {
  double active = elapsed - delay_;
  if (active < -kTweenTimeEpsilon) {
    // Still in the delay. Only a sequence playing backwards brings a started tween back here.
    if (started_ && loopIndex_ >= 0) {
      park();
      loopIndex_ = -1;  // parked: the next seek past the delay renders again
    }
    return false;
  }
  if (active < 0) active = 0;
  if (!started_) {
    started_ = true;
    begin();
  }
  const double cycle = cycleDuration();
  long long loop = 0;
  double position = 0;
  bool done = false;
  if (loops_ >= 0 && (cycle <= kTweenTimeEpsilon || active >= loops_ * cycle - kTweenTimeEpsilon)) {
    loop = loops_ - 1;
    done = true;
    position = legForward(static_cast<int>(loop % 2)) ? cycle : 0;
  } else if (cycle <= kTweenTimeEpsilon) {
    loop = std::max(loopIndex_, 0LL);
    position = cycle;
  } else {
    const double whole = std::floor((active + kTweenTimeEpsilon) / cycle);
    loop = whole >= 4e18 ? static_cast<long long>(4e18) : static_cast<long long>(whole);
    position = std::clamp(active - whole * cycle, 0.0, cycle);
    if (!legForward(static_cast<int>(loop % 2))) position = cycle - position;
  }
  if (loopIndex_ < 0) loopIndex_ = 0;
  if (hasInnerEvents() && loop > loopIndex_) {
    // Every loop the frame jumped over still ends (its callbacks run) before the next begins.
    long long crossed = 0;
    while (loopIndex_ < loop && crossed++ < kMaxLoopsPerSeek) {
      render(legForward(static_cast<int>(loopIndex_ % 2)) ? cycle : 0);
      if (dead_) return false;
      ++loopIndex_;
      // Every forward loop starts from a clean timeline, so its callbacks run again.
      if (legForward(static_cast<int>(loopIndex_ % 2))) rewind();
    }
  }
  loopIndex_ = loop;
  render(position);
  if (dead_) return false;
  if (onUpdate_) onUpdate_();
  return done;
}

}  // namespace lantern
