#pragma once
// Stepwise routines: game steps written as C++20 coroutines, advanced once per frame.
//
//   Routine Panel::flyIn() {
//     co_await seconds(0.5);
//     cell.setValue(letter, 1);
//     co_await until([this] { return landed_; });
//     co_await shake();            // another Routine: runs now, we go on when it has finished
//   }
//   ...
//   startRoutine(flyIn());
//
// Timing rules (the engine's frame N has time T(N); "the Timers phase" is where routines run):
//  - Starting a routine runs its first step immediately, inside startRoutine, up to its first wait.
//  - `co_await seconds(s)` resumes in the Timers phase of the first frame whose time is
//    >= (time when the wait began) + s, within a nanosecond. The time is the frame's time, so a
//    wait begun anywhere in frame N counts from T(N).
//  - `co_await nextFrame()` resumes in the Timers phase of frame N+1, wherever in frame N it began.
//  - `co_await until(pred)` does not wait at all when pred() already holds; otherwise pred is asked
//    in each Timers phase and the routine resumes in the first one where it holds.
//  - `co_await someRoutine()` runs that routine at once as part of this one (its waits are this
//    routine's waits); this routine continues in the same step in which the inner one finishes.
//    Awaiting a Routine variable moves it; an empty one (moved from, or already started) does not
//    wait.
//  - `co_await handle` (a RoutineHandle of a separately started routine) waits until that routine
//    has finished or been stopped; checked in each Timers phase, no wait if it is already over.
//  - No wait ever resumes in the same Timers phase in which it began, so `seconds(0)` begun in the
//    Timers phase of frame N resumes in frame N+1, while begun in the Update phase it resumes in
//    the Timers phase of frame N.
//  - Routines due in the same Timers phase resume in the order they were started.
//  - A routine stops (its frame and everything in it is freed) when stopped by handle, when its
//    component is destroyed, or when its component's view becomes inactive in the hierarchy.
//    Stopping the routine that is running right now takes effect at its next co_await.
//  - An exception escaping a routine, or thrown by its until() condition, is logged and stops
//    the whole routine.
// Capture nothing by reference that may not outlive the routine: write routines as member
// functions or as functions taking their arguments by value (a lambda coroutine's captures die
// with the lambda object).
#include "platform/core/coroutine.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace lantern {

class Component;

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

struct SecondsWait {
  double seconds;
};
struct NextFrameWait {};
struct UntilWait {
  std::function<bool()> predicate;
};

inline SecondsWait seconds(double s) { return {s}; }
inline NextFrameWait nextFrame() { return {}; }
// GCC 12 destroys a temporary with a non-trivial destructor twice when it sits in a co_await
// expression, so `co_await until([ptr] {...})` with a shared_ptr, Weak or std::function captured by
// value frees it twice. A condition passed as a temporary must therefore be trivially destructible
// (capture `this`, raw pointers, numbers); anything else is first named:
//   auto landed = [weak] { return !weak; };  co_await until(landed);
template <class F>
  requires std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>
UntilWait until(F&& predicate) {
  return {std::function<bool()>(std::forward<F>(predicate))};
}

namespace detail {

class RoutineScheduler;

enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, Until, Routine };

// One started routine: the stack of coroutine frames (outermost first) and what it waits for.
struct RoutineTask {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  std::vector<coroutine_handle<>> stack;
  WaitKind wait = WaitKind::None;
  std::uint64_t earliestPass = 0;
  std::uint64_t resumeFrame = 0;
  double resumeAt = 0;
  std::uint64_t awaitedId = 0;
  std::function<bool()> predicate;
  bool running = false;
  bool stopRequested = false;
  bool failed = false;
  bool done = false;
};

}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = coroutine_handle<promise_type>;

  // Suspends the inner frame and hands control back to whoever waits for it (or to the scheduler).
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };
  struct WaitAwaiter {
    bool ready;
    bool await_ready() noexcept { return ready; }
    void await_suspend(coroutine_handle<>) noexcept {}
    void await_resume() noexcept {}
  };
  struct NestedAwaiter;

  struct promise_type {
    promise_type() noexcept {}  // user-declared: GCC 12 would otherwise aggregate-init from args
    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    WaitAwaiter await_transform(SecondsWait w) noexcept;
    WaitAwaiter await_transform(NextFrameWait) noexcept;
    WaitAwaiter await_transform(UntilWait w);
    WaitAwaiter await_transform(RoutineHandle h) noexcept;
    NestedAwaiter await_transform(Routine&& inner) noexcept;
    NestedAwaiter await_transform(Routine& inner) noexcept;

    detail::RoutineTask* task = nullptr;
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  // False once started or awaited (the scheduler owns the frame then) or when moved from.
  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct Routine::NestedAwaiter {
  Routine inner;
  detail::RoutineTask* task;
  bool await_ready() noexcept { return !inner.valid(); }
  coroutine_handle<> await_suspend(coroutine_handle<>) noexcept;
  void await_resume() noexcept {}
};

namespace detail {

// Owns every started routine of one engine and resumes them in its Timers phase.
class RoutineScheduler {
 public:
  static constexpr double kTimeEpsilon = 1e-9;

  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle start(Routine routine, Component* owner);
  void stop(RoutineHandle handle);
  // Stops only if `owner` started it.
  void stop(RoutineHandle handle, const Component* owner);
  void stopAllOf(const Component* owner);
  void stopAll();
  bool isRunning(RoutineHandle handle) const;
  std::size_t runningCount() const;

  // Called by the engine at the start of each frame and for each Timers phase.
  void beginFrame(double time, std::uint64_t frame) {
    time_ = time;
    frame_ = frame;
    endedThisFrame_ = false;
  }
  void beginPass() { ++pass_; }
  void resumeDue();
  // When the next frame is needed for these routines: the earliest seconds() wait, or time() when
  // one waits for the next frame, asks an until() condition, or a routine ended since the frame
  // began (another may be waiting for it); +infinity when none waits.
  double nextDue() const;

  double time() const { return time_; }
  std::uint64_t frame() const { return frame_; }
  std::uint64_t pass() const { return pass_; }

 private:
  RoutineTask* find(std::uint64_t id) const;
  bool isDue(RoutineTask& t) const;
  void run(RoutineTask& t);
  void finish(RoutineTask& t);
  void compact();

  std::vector<std::unique_ptr<RoutineTask>> tasks_;  // in start order, ids increasing
  std::uint64_t lastId_ = 0;
  double time_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t pass_ = 0;
  bool inPass_ = false;
  bool endedThisFrame_ = false;
};

}  // namespace detail

inline Routine::WaitAwaiter Routine::promise_type::await_transform(SecondsWait w) noexcept {
  task->wait = detail::WaitKind::Seconds;
  task->resumeAt = task->scheduler->time() + w.seconds;
  task->earliestPass = task->scheduler->pass() + 1;
  return {false};
}

inline Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrameWait) noexcept {
  task->wait = detail::WaitKind::NextFrame;
  task->resumeFrame = task->scheduler->frame() + 1;
  task->earliestPass = task->scheduler->pass() + 1;
  return {false};
}

}  // namespace lantern
