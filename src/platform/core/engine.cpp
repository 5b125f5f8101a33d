#include "platform/core/engine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lantern {

namespace {

// A function-local static is built on first use, so code may register during static initialisation
// in whatever order the source files are initialised.
EventList<>& resetRegistry() {
  static EventList<> registry;
  return registry;
}

}  // namespace

// Infinity means no frame was asked for, so taking the minimum with a request just works. The root
// is made in the body, when every member it may reach through the engine is already built.
Engine::Engine(Clock& clock)
    : clock_(clock),
      start_(clock.now()),
      requestedBy_(std::numeric_limits<double>::infinity()),
      ambientBy_(std::numeric_limits<double>::infinity()) {
  root_.reset(new View(*this, "Canvas", nullptr));
  root_->rect().setSizeDelta(kReferenceSize);
  seed(5489);
}

Engine::~Engine() {
  shuttingDown_ = true;
  // Give every component its last hooks, as a screen change would; hooks that create views while
  // this runs get a few rounds to settle.
  for (int round = 0; round < 8; ++round) {
    while (root_->childCount() > 0) root_->children_.back()->destroy();
    while (!root_->components_.empty()) root_->components_.back()->destroy();
    runDestroy();
    if (root_->childCount() == 0 && root_->components_.empty()) break;
  }
  registry_.clear();
  updaters_.clear();
  fixedUpdaters_.clear();
  pendingStart_.clear();
  routines_.stopAll();
}

SubscriptionId Engine::addPhaseHook(Phase phase, std::function<void()> fn) {
  return hooks_[static_cast<int>(phase)].subscribe(std::move(fn));
}

void Engine::removePhaseHook(Phase phase, SubscriptionId id) {
  hooks_[static_cast<int>(phase)].unsubscribe(id);
}

void Engine::runHooks(Phase phase) { hooks_[static_cast<int>(phase)].fire(); }

void Engine::frame() {
  if (inFrame_) {
    spdlog::error("[Engine.frame]: called from inside a frame; ignored");
    return;
  }
  // Asked before anything of this frame runs: did the last frame leave work for this one at once?
  const bool afterRest = frameCount_ > 0 && nextFrameDue() > time_;
  inFrame_ = true;
  ++frameCount_;
  double t = clock_.now() - start_;
  if (t < time_) t = time_;
  deltaTime_ = afterRest ? std::min(t - time_, kRestDeltaTime) : t - time_;
  time_ = t;
  ++frameCauses_[static_cast<int>(causeAt(t))];
  // This frame answers every request so far; what is asked from here on is for the next one.
  ambientFrame_ = frameCount_ > 1 && ambientBy_ <= t && dueForWork() > t;
  requestedBy_ = std::numeric_limits<double>::infinity();
  ambientBy_ = std::numeric_limits<double>::infinity();
  woken_ = false;
  routines_.beginFrame(time_, frameCount_);

  phase_ = Phase::Input;
  runHooks(Phase::Input);
  phase_ = Phase::Update;
  runUpdate();
  runHooks(Phase::Update);
  phase_ = Phase::Fixed;
  runFixed();
  phase_ = Phase::Timers;
  runTimers();
  runHooks(Phase::Timers);
  phase_ = Phase::Tweens;
  runHooks(Phase::Tweens);
  phase_ = Phase::Destroy;
  runDestroy();
  runHooks(Phase::Destroy);
  phase_ = Phase::Render;
  runHooks(Phase::Render);
  inFrame_ = false;
}

// The earliest request wins: at time 10, asking for 0.5 and then 0.2 leaves 10.2. Inside a frame
// the base is time_, so the time spent in the frame does not lengthen the wait.
void Engine::requestFrame(double within) {
  const double from = inFrame_ ? time_ : now();
  requestedBy_ = std::min(requestedBy_, from + std::max(0.0, within));
}

void Engine::requestAmbientFrame(double within) {
  const double from = inFrame_ ? time_ : now();
  ambientBy_ = std::min(ambientBy_, from + std::max(0.0, within));
}

double Engine::dueForWork() const {
  if (woken_ || !pendingStart_.empty() || !deadViews_.empty() || !deadComponents_.empty()) {
    // time_ has already passed, so this means at once; it also keeps frame() from treating the
    // next frame as the first after a rest.
    return time_;
  }
  return std::min({requestedBy_, timers_.nextDue(), routines_.nextDue()});
}

double Engine::nextFrameDue() const { return std::min(dueForWork(), ambientBy_); }

Engine::FrameCause Engine::causeAt(double t) const {
  if (!pendingStart_.empty() || !deadViews_.empty() || !deadComponents_.empty()) {
    return FrameCause::Work;
  }
  if (woken_) return FrameCause::Woken;
  if (requestedBy_ <= t) return FrameCause::Requested;
  if (timers_.nextDue() <= t) return FrameCause::Timer;
  if (routines_.nextDue() <= t) return FrameCause::Routine;
  if (ambientBy_ <= t) return FrameCause::Ambient;
  return FrameCause::Nothing;
}

std::string Engine::describeFrameCauses() const {
  static constexpr const char* kNames[kFrameCauseCount] = {
      "work left", "woken", "requested", "timer", "routine", "ambient", "nothing due"};
  std::string out;
  for (int i = 0; i < kFrameCauseCount; ++i) {
    if (!out.empty()) out += ", ";
    out += kNames[i];
    out += ' ';
    out += std::to_string(frameCauses_[i]);
  }
  return out;
}

// The flag is set before the waker runs, so a sleeper it rouses finds the frame due. The waker
// runs with the mutex held and must not call wake() or setWaker(), which would lock it again.
void Engine::wake() {
  woken_ = true;
  std::lock_guard lock(wakerMutex_);
  if (waker_) waker_();
}

void Engine::setWaker(std::function<void()> waker) {
  std::lock_guard lock(wakerMutex_);
  waker_ = std::move(waker);
}

// Appending as the index grows keeps registry_ sorted by creation, so the walks need no sorting.
void Engine::registerComponent(Component& c) {
  c.creationIndex_ = ++lastCreationIndex_;
  registry_.push_back(&c);
}

// Puts c at its creation-order place in a list; an entry put at or before the cursor of a walk
// in progress moves the cursor on with it, so the walk neither repeats nor skips one.
void Engine::listInOrder(std::vector<Component*>& list, Component& c, std::size_t& cursor) {
  auto at = list.end();
  if (!list.empty() && list.back()->creationIndex_ > c.creationIndex_) {
    at =
        std::lower_bound(list.begin(), list.end(), c.creationIndex_,
                         [](const Component* e, std::uint64_t i) { return e->creationIndex_ < i; });
  }
  const auto pos = static_cast<std::size_t>(at - list.begin());
  list.insert(at, &c);
  if (cursor != kNoWalk && pos <= cursor) ++cursor;
}

void Engine::listLive(Component& c) {
  if (!c.noUpdate_ && !c.listedUpdate_) {
    c.listedUpdate_ = true;
    listInOrder(updaters_, c, updateCursor_);
  }
  if (!c.noFixedUpdate_ && !c.listedFixed_) {
    c.listedFixed_ = true;
    listInOrder(fixedUpdaters_, c, fixedCursor_);
  }
}

void Engine::requestStart(Component& c) {
  c.startPending_ = true;
  pendingStart_.push_back(&c);
}

void Engine::bury(std::unique_ptr<View> view) {
  if (view) deadViews_.push_back(std::move(view));
}

void Engine::bury(std::unique_ptr<Component> component) {
  if (component) deadComponents_.push_back(std::move(component));
}

void Engine::runUpdate() {
  // Every start() due this frame runs before any update(); a start() that makes more components
  // live gets those started in the same loop.
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
      return a->creationIndex_ < b->creationIndex_;
    });
    for (Component* c : batch) {
      c->startPending_ = false;
      if (c->destroyed_ || !c->live_ || c->started_) continue;
      c->started_ = true;
      c->start();
    }
  }
  // Components made during the walk are not updated this frame (they have not started).
  const std::uint64_t last = lastCreationIndex_;
  bool idle = false;
  for (updateCursor_ = 0; updateCursor_ < updaters_.size(); ++updateCursor_) {
    Component* c = updaters_[updateCursor_];
    if (c->live_ && c->started_ && !c->destroyed_ && !c->noUpdate_ && c->creationIndex_ <= last) {
      c->update();
      idle = idle || c->noUpdate_;
    }
  }
  updateCursor_ = kNoWalk;
  // Those found to have no update(), and those no longer live, leave the list (creation order
  // stays); going live again lists them again.
  if (idle || updatersStale_) {
    updatersStale_ = false;
    std::erase_if(updaters_, [](Component* c) {
      if (c->live_ && !c->noUpdate_) return false;
      c->listedUpdate_ = false;
      return true;
    });
  }
}

void Engine::runFixed() {
  // Steps are counted from the start, not accumulated, so the fake clock gives exact counts.
  auto target = static_cast<std::uint64_t>(
      std::floor((time_ + detail::RoutineScheduler::kTimeEpsilon) / kFixedStep));
  if (target <= fixedSteps_) return;
  std::uint64_t steps = target - fixedSteps_;
  if (steps > static_cast<std::uint64_t>(kMaxFixedStepsPerFrame)) {
    fixedSteps_ = target - kMaxFixedStepsPerFrame;  // a long stall is not caught up
    steps = kMaxFixedStepsPerFrame;
  }
  for (std::uint64_t s = 0; s < steps; ++s) {
    ++fixedSteps_;
    const std::uint64_t last = lastCreationIndex_;
    bool idle = false;
    for (fixedCursor_ = 0; fixedCursor_ < fixedUpdaters_.size(); ++fixedCursor_) {
      Component* c = fixedUpdaters_[fixedCursor_];
      if (c->live_ && c->started_ && !c->destroyed_ && !c->noFixedUpdate_ &&
          c->creationIndex_ <= last) {
        c->fixedUpdate();
        idle = idle || c->noFixedUpdate_;
      }
    }
    fixedCursor_ = kNoWalk;
    if (idle || fixedStale_) {
      fixedStale_ = false;
      std::erase_if(fixedUpdaters_, [](Component* c) {
        if (c->live_ && !c->noFixedUpdate_) return false;
        c->listedFixed_ = false;
        return true;
      });
    }
    runHooks(Phase::Fixed);
  }
}

void Engine::runTimers() {
  // Timers and routines share one pass number, so it must be set before either of them fires.
  routines_.beginPass();
  timers_.setPass(routines_.pass());
  timers_.fireDue(time_);
  routines_.resumeDue();
}

void Engine::finalize(Component& c) {
  if (c.finalized_) return;
  // Each flag changes before its hook is called, so a hook that leads back here cannot get a
  // second delivery.
  c.finalized_ = true;
  if (c.live_) {
    c.live_ = false;
    c.onDisable();
  }
  if (c.awoken_) c.onDestroy();
}

void Engine::runDestroy() {
  for (int round = 0; round < 64 && (!deadViews_.empty() || !deadComponents_.empty()); ++round) {
    std::vector<std::unique_ptr<View>> views;
    std::vector<std::unique_ptr<Component>> components;
    views.swap(deadViews_);
    components.swap(deadComponents_);
    // All last hooks of this round run before anything is freed, so a hook may still look at a
    // view destroyed alongside it.
    std::vector<const View*> order;
    for (const auto& v : views) {
      order.clear();
      v->forEachPreOrder(true, [&](const View& each) {
        order.push_back(&each);
        return true;
      });
      for (const View* each : order) {
        for (std::size_t i = 0; i < each->components_.size(); ++i) finalize(*each->components_[i]);
      }
    }
    for (const auto& c : components) finalize(*c);
    std::erase_if(registry_, [](const Component* c) { return c->destroyed_; });
    std::erase_if(updaters_, [](const Component* c) { return c->destroyed_; });
    std::erase_if(fixedUpdaters_, [](const Component* c) { return c->destroyed_; });
    std::erase_if(pendingStart_, [](const Component* c) { return c->destroyed_; });
  }
  if (!deadViews_.empty() || !deadComponents_.empty()) {
    spdlog::warn("[Engine.destroy]: destroy hooks keep destroying; the rest waits a frame");
  }
}

void Engine::pauseApp(bool paused) {
  paused_ = paused;
  const std::size_t count = registry_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = registry_[i];
    if (c->awoken_ && !c->destroyed_) c->onApplicationPause(paused);
  }
  pauseListeners_.fire(paused);
}

void Engine::focusApp(bool focused) {
  focused_ = focused;
  const std::size_t count = registry_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = registry_[i];
    if (c->awoken_ && !c->destroyed_) c->onApplicationFocus(focused);
  }
}

void Engine::seed(std::uint64_t n) {
  // Both halves of the 64-bit seed count: 5489 gives the words 5489 and 0.
  std::seed_seq seq{static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n >> 32)};
  random_.seed(seq);
}

int Engine::randomRange(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the span of two ints can overflow an int. For the range 0 to 10, a draw
  // of 2^31 gives 5 and the largest draw gives 9.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the draw to one number of the generator and is free of modulo bias
  // worth caring about at these ranges.
  std::uint64_t r = (static_cast<std::uint64_t>(random_()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Engine::randomRange(float min, float max) {
  // Dividing by the largest draw lets unit reach exactly 1, which is why max itself can come out.
  double unit = static_cast<double>(random_()) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

SubscriptionId Engine::onReset(std::function<void()> fn) {
  return resetRegistry().subscribe(std::move(fn));
}

void Engine::removeOnReset(SubscriptionId id) { resetRegistry().unsubscribe(id); }

void Engine::resetStatics() { resetRegistry().fire(); }

void Engine::clearScreen() {
  // Collected first, because destroy() changes the child list being walked.
  std::vector<View*> doomed;
  for (const auto& c : root_->children_) {
    if (!c->persistent_) doomed.push_back(c.get());
  }
  for (View* v : doomed) v->destroy();
}

std::size_t Engine::componentCount() const {
  // Destroyed components stay registered until the Destroy phase, so they are left out here.
  return static_cast<std::size_t>(std::count_if(registry_.begin(), registry_.end(),
                                                [](const Component* c) { return !c->destroyed_; }));
}

}  // namespace lantern
