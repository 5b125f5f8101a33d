/*
 * Steps started routines and frees their coroutine frames. start() queues a task and runs its
 * first step; after that resumeDue() walks the queue in start order and hands due tasks to run(),
 * which resumes the innermost frame. The co_await overloads record in the task what it waits for,
 * and isDue() reads that back in a later pass. Awaiting a routine pushes its frame on the task's
 * stack, and finishing pops it, without going through the scheduler. Ended tasks stay queued,
 * marked done, until compact() runs after the pass.
 */
#include "platform/core/routine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <limits>

#include "platform/core/component.h"

namespace lantern {

coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  // Read before destroy(), because the promise holding this pointer is freed with the frame.
  detail::RoutineTask* task = h.promise().task;
  // The frame is suspended here, so freeing it now is allowed; nothing of it is touched after.
  task->stack.pop_back();
  h.destroy();
  // The no-op handle returns control to run(), which frees the outer frames after a failure or
  // stop request and finishes the task once the stack is empty.
  if (task->failed || task->stopRequested || task->stack.empty()) return noop_coroutine();
  return task->stack.back();  // the routine that awaited this one goes on in the same step
}

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    spdlog::error("[Routine]: stopped by an exception: {}", e.what());
  } catch (...) {
    spdlog::error("[Routine]: stopped by an unknown exception");
  }
  // The outer frames never see the exception: this flag keeps the final awaiter from continuing
  // them.
  if (task) task->failed = true;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(UntilWait w) {
  // With a stop pending, the condition is not asked and the routine suspends regardless, so that
  // run() gets control and can free it.
  if (!task->stopRequested && (!w.predicate || w.predicate())) return {true};
  task->wait = detail::WaitKind::Until;
  task->predicate = std::move(w.predicate);
  task->earliestPass = task->scheduler->pass() + 1;
  return {false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RoutineHandle h) noexcept {
  if (!task->stopRequested && !task->scheduler->isRunning(h)) return {true};
  task->wait = detail::WaitKind::Routine;
  task->awaitedId = h.id;
  task->earliestPass = task->scheduler->pass() + 1;
  return {false};
}

Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& inner) noexcept {
  return NestedAwaiter{std::move(inner), task};
}

Routine::NestedAwaiter Routine::promise_type::await_transform(Routine& inner) noexcept {
  return NestedAwaiter{std::move(inner), task};
}

coroutine_handle<> Routine::NestedAwaiter::await_suspend(coroutine_handle<>) noexcept {
  // A stopped routine starts nothing more; the inner frame dies with this awaiter.
  if (task->stopRequested) return noop_coroutine();
  // Ownership moves from the awaiter to the stack; otherwise the frame would be destroyed twice.
  Handle h = inner.release();
  h.promise().task = task;
  task->stack.push_back(h);
  task->wait = detail::WaitKind::None;
  return h;
}

namespace detail {

RoutineScheduler::~RoutineScheduler() {
  // Owners are gone by now (components stop their routines when destroyed); free what is left.
  for (auto& t : tasks_) {
    // Innermost first, since an inner frame may refer to locals of the one awaiting it.
    while (!t->stack.empty()) {
      auto h = t->stack.back();
      t->stack.pop_back();
      h.destroy();
    }
  }
}

RoutineHandle RoutineScheduler::start(Routine routine, Component* owner) {
  if (!routine.valid()) return {};
  auto owned = std::make_unique<RoutineTask>();
  RoutineTask& task = *owned;
  task.id = ++lastId_;
  task.owner = owner;
  task.scheduler = this;
  Routine::Handle h = routine.release();
  h.promise().task = &task;
  task.stack.push_back(h);
  // Appending rising ids keeps the list sorted for find(). The unique_ptr keeps `task` valid if
  // the first step starts more routines and the vector reallocates.
  tasks_.push_back(std::move(owned));
  // Counted before run(), as a routine that ends in its first step is already uncounted there by
  // finish().
  if (owner) ++owner->routineCount_;
  run(task);
  return {task.id};
}

RoutineTask* RoutineScheduler::find(std::uint64_t id) const {
  // With ids 3, 5 and 8, looking for 6 lands on 8 and yields null. Id 0 is never found, as ids
  // start at 1.
  auto it = std::lower_bound(
      tasks_.begin(), tasks_.end(), id,
      [](const std::unique_ptr<RoutineTask>& t, std::uint64_t v) { return t->id < v; });
  return it != tasks_.end() && (*it)->id == id ? it->get() : nullptr;
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
  RoutineTask* t = find(handle.id);
  return t && !t->done;
}

std::size_t RoutineScheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(),
                    [](const std::unique_ptr<RoutineTask>& t) { return !t->done; }));
}

void RoutineScheduler::run(RoutineTask& t) {
  t.running = true;
  t.wait = WaitKind::None;
  t.stack.back().resume();
  t.running = false;
  if (t.failed || t.stopRequested) {
    while (!t.stack.empty()) {
      auto h = t.stack.back();
      t.stack.pop_back();
      h.destroy();
    }
  }
  if (t.stack.empty()) finish(t);
}

void RoutineScheduler::finish(RoutineTask& t) {
  t.done = true;
  endedThisFrame_ = true;
  t.predicate = nullptr;
  if (t.owner) --t.owner->routineCount_;
  t.owner = nullptr;
}

void RoutineScheduler::stop(RoutineHandle handle) {
  RoutineTask* t = find(handle.id);
  if (!t || t->done) return;
  if (t->running) {
    t->stopRequested = true;  // freed when it next suspends
    return;
  }
  while (!t->stack.empty()) {
    auto h = t->stack.back();
    t->stack.pop_back();
    h.destroy();
  }
  finish(*t);
}

void RoutineScheduler::stop(RoutineHandle handle, const Component* owner) {
  RoutineTask* t = find(handle.id);
  if (t && t->owner == owner) stop(handle);
}

void RoutineScheduler::stopAllOf(const Component* owner) {
  // Indexed, because destructors run by a stop may start routines and grow the vector, which would
  // invalidate iterators.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask* t = tasks_[i].get();
    if (!t->done && t->owner == owner) stop({t->id});
  }
}

void RoutineScheduler::stopAll() {
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask* t = tasks_[i].get();
    if (!t->done) stop({t->id});
  }
}

bool RoutineScheduler::isDue(RoutineTask& t) const {
  switch (t.wait) {
    case WaitKind::None:
      return true;
    case WaitKind::Seconds:
      // A wait until 0.5 is due at 0.4999999995, so rounding in the frame time does not cost an
      // extra frame.
      return time_ + kTimeEpsilon >= t.resumeAt;
    case WaitKind::NextFrame:
      return frame_ >= t.resumeFrame;
    case WaitKind::Until:
      return !t.predicate || t.predicate();
    case WaitKind::Routine:
      return !isRunning({t.awaitedId});
  }
  return true;
}

void RoutineScheduler::resumeDue() {
  inPass_ = true;
  // Only routines that exist now; one started by a step waits for the next pass anyway.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineTask* t = tasks_[i].get();
    // A wait begun during pass 7 has earliestPass 8 and is skipped until beginPass() has raised
    // the counter.
    if (t->done || t->running || t->earliestPass > pass_) continue;
    bool due = false;
    try {
      due = isDue(*t);
    } catch (const std::exception& e) {
      spdlog::error("[Routine]: stopped: its wait condition threw: {}", e.what());
      stop({t->id});
      continue;
    }
    // If routine 2 awaits routine 1 and that ends here, 2 resumes later in this same loop; if 1
    // awaits 2, it has to wait for the next pass.
    if (due) run(*t);
  }
  inPass_ = false;
  compact();
}

double RoutineScheduler::nextDue() const {
  if (endedThisFrame_) return time_;
  double due = std::numeric_limits<double>::infinity();
  for (const auto& t : tasks_) {
    if (t->done) continue;
    switch (t->wait) {
      case WaitKind::Seconds:
        due = std::min(due, t->resumeAt);
        break;
      case WaitKind::Routine:
        break;  // the awaited routine's own wait decides, and its end asks for a frame
      case WaitKind::None:
      case WaitKind::NextFrame:
      case WaitKind::Until:
        return time_;
    }
  }
  return due;
}

void RoutineScheduler::compact() {
  // Erasing keeps the remaining order, which find() relies on.
  std::erase_if(tasks_,
                [](const std::unique_ptr<RoutineTask>& t) { return t->done && !t->running; });
}

}  // namespace detail
}  // namespace lantern
