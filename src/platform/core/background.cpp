#include "platform/core/background.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

namespace lantern {

namespace {

// The stepped queues, oldest first. Touched only from the main thread.
std::vector<BackgroundQueue*>& steppedQueues() {
  static std::vector<BackgroundQueue*> queues;
  return queues;
}

}  // namespace

BackgroundMode defaultBackgroundMode() {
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
  }
  wake_.notify_one();
}

std::size_t BackgroundQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queued_.size() + (running_ ? 1 : 0);
}

void BackgroundQueue::waitIdle() {
  if (mode_ == BackgroundMode::Stepped) {
    while (runOne()) {
    }
    return;
  }
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queued_.empty() && !running_; });
}

void BackgroundQueue::runJob(std::function<void()>& job) {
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
    if (queued_.empty() || running_) return false;
    job = std::move(queued_.front());
    queued_.pop_front();
    running_ = true;
  }
  runJob(job);
  std::lock_guard lock(mutex_);
  running_ = false;
  return true;
}

void BackgroundQueue::threadLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queued_.empty(); });
    if (stop_) return;
    std::function<void()> job = std::move(queued_.front());
    queued_.pop_front();
    running_ = true;
    lock.unlock();
    runJob(job);
    job = nullptr;  // whatever the job holds is let go outside the lock
    lock.lock();
    running_ = false;
    if (queued_.empty()) idle_.notify_all();
  }
}

std::size_t runBackgroundSteps(double budgetSeconds) {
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

std::size_t steppedBackgroundPending() {
  std::size_t n = 0;
  for (const BackgroundQueue* queue : steppedQueues()) n += queue->pending();
  return n;
}

}  // namespace lantern
