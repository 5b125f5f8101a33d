/*
 * Keeps timer calls in a flat vector and runs the ones that are due. While fireDue runs it holds
 * indices into that vector, so entries are only marked dead and compact erases them afterwards. A
 * live entry with an owner is counted in the owner's timerCount_, and whatever marks it dead must
 * lower that count exactly once.
 */
#include "platform/core/timers.h"

#include <algorithm>
#include <limits>

#include "platform/core/component.h"

namespace lantern::detail {

double TimerQueue::nextDue() const {
  double due = std::numeric_limits<double>::infinity();
  for (const Timer& t : timers_) {
    if (!t.dead) due = std::min(due, t.due);
  }
  return due;
}

void TimerQueue::schedule(Component* owner, std::string name, double due, double rate,
                          bool repeating, std::function<void()> fn) {
  // The new entry waits for the next pass number, even if its due time has already come.
  timers_.push_back(Timer{++lastSeq_, owner, std::move(name), due, rate, repeating, false,
                          pass_ + 1, std::move(fn)});
  if (owner) ++owner->timerCount_;
}

int TimerQueue::cancel(const Component* owner, std::string_view name, bool allNames) {
  int n = 0;
  for (Timer& t : timers_) {
    if (t.dead || t.owner != owner || (!allNames && t.name != name)) continue;
    t.dead = true;
    if (t.owner) --t.owner->timerCount_;
    ++n;
  }
  if (!firing_ && n > 0) compact();
  return n;
}

bool TimerQueue::pending(const Component* owner, std::string_view name, bool anyName) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
    return !t.dead && t.owner == owner && (anyName || t.name == name);
  });
}

std::size_t TimerQueue::size() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.dead; }));
}

void TimerQueue::fireDue(double time) {
  firing_ = true;
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    const Timer& t = timers_[i];
    if (!t.dead && t.earliestPass <= pass_ && time + kTimeEpsilon >= t.due) due.push_back(i);
  }
  // The sort is stable, so calls with equal due times run in the order they were scheduled.
  std::stable_sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
    return timers_[a].due < timers_[b].due;
  });
  for (std::size_t index : due) {
    Timer& t = timers_[index];
    if (t.dead) continue;             // cancelled by an earlier call of this phase
    std::function<void()> fn = t.fn;  // the entry may move while the call schedules more
    if (t.repeating) {
      // Stepping from the due time avoids drift: due 1.0 with rate 0.5, run at 1.2, is next due at
      // 1.5. After a long gap it catches up by one call per pass.
      t.due = t.rate > 0 ? t.due + t.rate : time;
      t.earliestPass = pass_ + 1;
    } else {
      // Marked before the call runs, so the callback no longer finds itself pending and a cancel
      // inside it cannot lower the count twice.
      t.dead = true;
      if (t.owner) --t.owner->timerCount_;
    }
    if (fn) fn();
  }
  firing_ = false;
  compact();
}

void TimerQueue::compact() {
  std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

}  // namespace lantern::detail
