#include "platform/core/background.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

namespace lantern {

namespace {

// The stepped queues, oldest first. Touched only from the main thread. Never destroyed, so a
// queue that is itself a static can leave it at exit.
std::vector<BackgroundQueue*>& steppedQueues() {
  static auto* queues = new std::vector<BackgroundQueue*>;
  return *queues;
}

// A stepped job at least this long is logged.
constexpr double kLongStepMillis = 50;

// The queue whose job this thread is running (the innermost one when a step runs inside a job).
thread_local const BackgroundQueue* tCurrentQueue = nullptr;

}  // namespace

namespace {
std::optional<BackgroundMode> gChosenMode;
}  // namespace

void setDefaultBackgroundMode(std::optional<BackgroundMode> mode) { gChosenMode = mode; }

BackgroundMode defaultBackgroundMode() {
  if (gChosenMode) return *gChosenMode;
#ifdef __EMSCRIPTEN__
  return BackgroundMode::Stepped;
#else
  return BackgroundMode::Threaded;
#endif
}

BackgroundQueue::BackgroundQueue(std::string name, BackgroundMode mode)
    : name_(std::move(name)), mode_(mode) {
  if (mode_ == BackgroundMode::Threaded) {
    thread_ = std::thread([this] { threadLoop(); });
  } else {
    steppedQueues().push_back(this);
  }
}

BackgroundQueue::~BackgroundQueue() {
  if (mode_ == BackgroundMode::Threaded) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      queued_.clear();
      countLocked();
      delayed_.clear();
    }
    wake_.notify_all();
    thread_.join();
  } else {
    auto& queues = steppedQueues();
    queues.erase(std::remove(queues.begin(), queues.end(), this), queues.end());
  }
}

void BackgroundQueue::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(job));
    countLocked();
  }
  wake_.notify_one();
}

void BackgroundQueue::postAfter(double seconds, std::function<void()> job) {
  const auto due = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                            std::chrono::duration<double>(std::max(seconds, 0.0)));
  {
    std::lock_guard lock(mutex_);
    delayed_.emplace(due, std::move(job));
  }
  // The thread may be sleeping until a later job: it looks at the new one.
  wake_.notify_one();
}

std::size_t BackgroundQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queued_.size() + (running_ ? 1 : 0);
}

std::size_t BackgroundQueue::delayed() const {
  std::lock_guard lock(mutex_);
  return delayed_.size();
}

bool BackgroundQueue::inJob() const { return tCurrentQueue == this; }

void BackgroundQueue::queueDueLocked(SteadyClock::time_point now) {
  while (!delayed_.empty() && delayed_.begin()->first <= now) {
    queued_.push_back(std::move(delayed_.begin()->second));
    delayed_.erase(delayed_.begin());
  }
  countLocked();
}

void BackgroundQueue::countLocked() {
  outstanding_.store(queued_.size() + (running_ ? 1 : 0), std::memory_order_release);
}

void BackgroundQueue::waitIdle() {
  if (mode_ == BackgroundMode::Stepped) {
    while (runOne()) {
    }
    return;
  }
  // Nothing queued or running (the common case, once a frame): no lock taken. What the last job
  // did is seen here, as it would be after the lock.
  if (outstanding_.load(std::memory_order_acquire) == 0) return;
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queued_.empty() && !running_; });
}

void BackgroundQueue::runJob(std::function<void()>& job) {
  const BackgroundQueue* outer = tCurrentQueue;
  tCurrentQueue = this;
  struct Restore {
    const BackgroundQueue* outer;
    ~Restore() { tCurrentQueue = outer; }
  } restore{outer};
  try {
    job();
  } catch (const std::exception& e) {
    spdlog::error("[Background]: a job of {} failed: {}", name_, e.what());
  } catch (...) {
    spdlog::error("[Background]: a job of {} failed", name_);
  }
}

bool BackgroundQueue::runOne() {
  std::function<void()> job;
  {
    std::lock_guard lock(mutex_);
    // A job that waits for its own queue (stepped) must not run the next one inside itself.
    if (running_) return false;
    queueDueLocked(SteadyClock::now());
    if (queued_.empty()) return false;
    job = std::move(queued_.front());
    queued_.pop_front();
    running_ = true;
    countLocked();
  }
  const auto start = SteadyClock::now();
  runJob(job);
  // A step holds the page's only thread: one that takes frames' worth of time is worth knowing.
  const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
  if (ms >= kLongStepMillis) spdlog::info("[Background]: a step of {} took {:.0f} ms", name_, ms);
  std::lock_guard lock(mutex_);
  running_ = false;
  countLocked();
  return true;
}

void BackgroundQueue::threadLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (delayed_.empty()) {
      wake_.wait(lock, [this] { return stop_ || !queued_.empty() || !delayed_.empty(); });
    } else if (queued_.empty()) {
      // Until the first delayed job is due, or something else is posted. The wait reads its time
      // again after waking, when the job (and its key) may be gone: it gets a copy.
      const SteadyClock::time_point due = delayed_.begin()->first;
      wake_.wait_until(lock, due);
    }
    if (stop_) return;
    queueDueLocked(SteadyClock::now());
    if (queued_.empty()) continue;
    std::function<void()> job = std::move(queued_.front());
    queued_.pop_front();
    running_ = true;
    countLocked();
    lock.unlock();
    runJob(job);
    job = nullptr;  // whatever the job holds is let go outside the lock
    lock.lock();
    running_ = false;
    countLocked();
    if (queued_.empty()) idle_.notify_all();
  }
}

std::size_t runBackgroundSteps(double budgetSeconds) {
  // Threaded (the desktop) there are none: the main loop asks on every frame, so the clock is
  // not read for nothing.
  if (steppedQueues().empty()) return 0;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  std::size_t ran = 0;
  for (;;) {
    bool any = false;
    // A job may create or destroy queues: walk a copy and check each is still there.
    const std::vector<BackgroundQueue*> queues = steppedQueues();
    for (BackgroundQueue* queue : queues) {
      const auto& live = steppedQueues();
      if (std::find(live.begin(), live.end(), queue) == live.end()) continue;
      if (!queue->runOne()) continue;
      any = true;
      ++ran;
      if (std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds) return ran;
    }
    if (!any) return ran;
  }
}

bool runBackgroundUntil(const std::function<bool()>& done) {
  while (!done()) {
    if (runBackgroundSteps(0) == 0) return done();
  }
  return true;
}

std::size_t steppedBackgroundPending() {
  std::size_t n = 0;
  for (const BackgroundQueue* queue : steppedQueues()) n += queue->pending();
  return n;
}

}  // namespace lantern
