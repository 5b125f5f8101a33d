/*
 * Turns changes in a component's enabled flag, its view's visibility and its destruction into
 * lifecycle hooks, and passes timers and routines on to the engine with the component as their
 * owner. Enabling funnels into refreshLiveState(), which compares the wanted state with live_ and
 * calls a hook only on a difference. Destruction marks the component first, then detaches it from
 * its view and gives it to the engine to bury. The timer and routine counts let most queries and
 * cancellations skip the engine when nothing is outstanding.
 */
#include "platform/core/component.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/view.h"

namespace lantern {

// Outside a view's construction both pointers can stay null, which is why later methods test them.
Component::Component() : view_(View::constructing()) {
  if (view_) engine_ = view_->engine_;
}

Component::Component(ComponentRole role) : Component() { role_ = role; }

Component::~Component() = default;

bool Component::isActiveAndEnabled() const {
  return !destroyed_ && enabled_ && view_ && view_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshLiveState();
}

void Component::refreshLiveState() {
  if (destroyed_ || !view_) return;  // a destroyed component's last hooks come in the Destroy phase
  if (!awoken_ && view_->activeInHierarchy()) {
    awoken_ = true;
    awake();
    if (destroyed_) return;
  }
  // Read after awake(), which may itself disable the component or hide the view; onEnable() is
  // then skipped.
  bool want = awoken_ && enabled_ && view_->activeInHierarchy();
  if (want && !live_) {
    // Set before the hook runs, so an onEnable() that calls setEnabled(false) gets its matching
    // onDisable() from the nested refresh.
    live_ = true;
    engine_->listLive(*this);
    if (!started_ && !startPending_) engine_->requestStart(*this);
    onEnable();
  } else if (!want && live_) {
    live_ = false;
    engine_->unlistLive();
    onDisable();
  }
}

void Component::markDestroyed() {
  destroyed_ = true;
  expireHandles();
  if (routineCount_ > 0) engine_->routines().stopAllOf(this);
  // The final true selects every timer regardless of name; cancelling by name passes false.
  if (timerCount_ > 0) engine_->timers().cancel(this, "", true);
}

void Component::destroy() {
  if (destroyed_ || !view_) return;
  markDestroyed();
  engine_->bury(view_->detachComponent(*this));
}

void Component::invoke(std::string name, double delay, std::function<void()> fn) {
  if (destroyed_ || !engine_) return;
  engine_->timers().schedule(this, std::move(name), engine_->time() + delay, 0, false,
                             std::move(fn));
}

void Component::invokeRepeating(std::string name, double delay, double rate,
                                std::function<void()> fn) {
  if (destroyed_ || !engine_) return;
  // The true flag makes the call repeat, so a rate of 0 still repeats. At time 10 with delay 0.5,
  // the first is due at 10.5.
  engine_->timers().schedule(this, std::move(name), engine_->time() + delay, rate, true,
                             std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
  if (timerCount_ > 0) engine_->timers().cancel(this, name, false);
}

void Component::cancelInvoke() {
  if (timerCount_ > 0) engine_->timers().cancel(this, "", true);
}

bool Component::isInvoking(std::string_view name) const {
  return timerCount_ > 0 && engine_->timers().pending(this, name, false);
}

bool Component::isInvoking() const { return timerCount_ > 0; }

RoutineHandle Component::startRoutine(Routine routine) {
  if (destroyed_ || !view_ || !view_->activeInHierarchy()) {
    // Shared by all components: only the first refused start in the process is logged.
    static bool logged = false;
    if (!logged) {
      logged = true;
      spdlog::warn("[Component.startRoutine]: not started: the view '{}' is {}",
                   view_ ? view_->path() : std::string("?"), destroyed_ ? "destroyed" : "inactive");
    }
    return {};
  }
  return engine_->routines().start(std::move(routine), this);
}

void Component::stopRoutine(RoutineHandle handle) {
  if (routineCount_ > 0) engine_->routines().stop(handle, this);
}

void Component::stopAllRoutines() {
  if (routineCount_ > 0) engine_->routines().stopAllOf(this);
}

bool Component::isRoutineRunning(RoutineHandle handle) const {
  return routineCount_ > 0 && engine_->routines().isRunning(handle);
}

}  // namespace lantern
