#include "platform/anim/tween_runner.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"

namespace lantern {

namespace {
// An endless tween of a view that is not shown (a pulse on a button whose row is hidden) changes
// nothing anyone sees: it asks for no frames. Stepped when frames come, it is where its time
// says, as if it had run all along.
bool unseen(const TweenBase& t) {
  if (!t.onlyShows()) return false;
  const Trackable* target = t.target();
  const View* view = target ? target->trackedView() : nullptr;
  return view && !view->activeInHierarchy();
}

// Live runners, oldest first; the newest is the current one. Runners may go in any order.
std::vector<TweenRunner*>& liveRunners() {
  static std::vector<TweenRunner*> runners;
  return runners;
}
}  // namespace

TweenRunner::TweenRunner() {
  liveRunners().push_back(this);
  tweens_.reserve(256);
}

TweenRunner::TweenRunner(Engine& engine) : TweenRunner() {
  engine_ = &engine;
  clock_ = [&engine] { return engine.time(); };
  const SubscriptionId id = engine.addPhaseHook(Phase::Tweens, [this, &engine] {
    stepFrame(engine.time());
    // A tween that plays (or waits out its delay) moves something next frame; an ambient one
    // only a little later.
    const double within = frameWanted();
    if (within == 0) {
      engine.requestFrame();
    } else if (within > 0) {
      engine.requestAmbientFrame(within);
    }
  });
  unhook_ = [&engine, id] { engine.removePhaseHook(Phase::Tweens, id); };
}

TweenRunner::~TweenRunner() {
  if (unhook_) unhook_();
  std::erase(liveRunners(), this);
}

TweenRunner* TweenRunner::current() {
  return liveRunners().empty() ? nullptr : liveRunners().back();
}

double TweenRunner::time() const { return clock_ ? clock_() : time_; }

TweenBase& TweenRunner::add(std::unique_ptr<TweenBase> tween) {
  tween->attach(this, time());
  tweens_.push_back(std::move(tween));
  if (engine_) engine_->requestFrame();
  return *tweens_.back();
}

std::unique_ptr<TweenBase> TweenRunner::release(TweenBase& tween) {
  // A tween is usually handed to a sequence right after it was made, so look from the back.
  for (std::size_t i = tweens_.size(); i-- > 0;) {
    if (tweens_[i].get() == &tween) return std::move(tweens_[i]);  // the empty slot is compacted
  }
  return nullptr;
}

void TweenRunner::update(double now) { stepAll(now, true); }

void TweenRunner::stepFrame(double now) {
  // Ambient tweens keep their own rate unless something else moves: then they go with it, so
  // nothing on the screen moves more coarsely than what moves next to it.
  const bool ambientDue =
      frameWanted() == 0 || now - lastAmbientStep_ >= 1 / kAmbientFrameRate - kTweenTimeEpsilon;
  stepAll(now, ambientDue);
}

void TweenRunner::stepAll(double now, bool ambientToo) {
  if (stepping_ > 0) {
    spdlog::warn("[TweenRunner] update called from inside a tween callback; ignored");
    return;
  }
  time_ = now;
  if (ambientToo) lastAmbientStep_ = now;
  ++stepping_;
  // Tweens made by callbacks during this walk start at `now`; the next update moves them.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenBase* t = tweens_[i].get();
    if (t && (ambientToo || !t->isAmbient() || !t->wasStepped())) t->step(now);
  }
  --stepping_;
  compact();
}

void TweenRunner::compact() {
  if (stepping_ > 0) return;
  std::erase_if(tweens_, [](const std::unique_ptr<TweenBase>& t) { return !t || !t->isActive(); });
}

template <class Fn>
void TweenRunner::forEach(const Trackable* target, Fn fn) {
  ++stepping_;  // keep slots in place while callbacks run
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenBase* t = tweens_[i].get();
    if (!t || !t->isActive()) continue;
    if (target && !t->targets(target)) continue;
    fn(*t);
  }
  --stepping_;
  compact();
  // Playing, restarting or completing may have changed what shows.
  if (engine_) engine_->requestFrame();
}

double TweenRunner::frameWanted() const {
  double within = -1;
  for (const auto& t : tweens_) {
    if (!t || !t->isPlaying() || unseen(*t)) continue;
    if (!t->isAmbient()) return 0;
    within = std::max(0.0, lastAmbientStep_ + 1 / kAmbientFrameRate - time());
  }
  return within;
}

void TweenRunner::kill(const Trackable& target, bool complete) {
  forEach(&target, [complete](TweenBase& t) { t.kill(complete); });
}
void TweenRunner::pause(const Trackable& target) {
  forEach(&target, [](TweenBase& t) { t.pause(); });
}
void TweenRunner::play(const Trackable& target) {
  forEach(&target, [](TweenBase& t) { t.play(); });
}
void TweenRunner::restart(const Trackable& target) {
  forEach(&target, [](TweenBase& t) { t.restart(); });
}
void TweenRunner::complete(const Trackable& target) {
  forEach(&target, [](TweenBase& t) { t.complete(); });
}

int TweenRunner::count(const Trackable& target) const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const auto& t) {
    return t && t->isActive() && t->targets(&target);
  }));
}

void TweenRunner::killAll(bool complete) {
  forEach(nullptr, [complete](TweenBase& t) { t.kill(complete); });
}
void TweenRunner::pauseAll() {
  forEach(nullptr, [](TweenBase& t) { t.pause(); });
}
void TweenRunner::playAll() {
  forEach(nullptr, [](TweenBase& t) { t.play(); });
}
void TweenRunner::restartAll() {
  forEach(nullptr, [](TweenBase& t) { t.restart(); });
}
void TweenRunner::completeAll() {
  forEach(nullptr, [](TweenBase& t) { t.complete(); });
}

int TweenRunner::activeCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const auto& t) { return t && t->isActive(); }));
}

}  // namespace lantern
