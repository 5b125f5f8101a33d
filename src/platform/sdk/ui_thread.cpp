/*
 * Hands posted calls to one background queue, and lets a caller wait for a flag by blocking on a
 * condition variable or, stepped, by running queued jobs.
 */
#include "platform/sdk/ui_thread.h"

#include <chrono>

namespace lantern {

UiThread::UiThread(BackgroundMode mode) : queue_("SDK UI thread", mode) {}

UiThread::~UiThread() {
  // What was posted still runs, as on the phone's UI thread: a clean-up posted last is not lost.
  if (!onThisThread()) queue_.waitIdle();
}

void UiThread::post(std::function<void()> fn) { queue_.post(std::move(fn)); }

void UiThread::drain() {
  // A job waiting for its own queue to go idle would wait for itself, so it returns with later
  // jobs still queued.
  if (onThisThread()) return;
  queue_.waitIdle();
}

void ManualResetEvent::set() {
  {
    std::lock_guard lock(mutex_);
    set_ = true;
  }
  cv_.notify_all();
}

void ManualResetEvent::reset() {
  std::lock_guard lock(mutex_);
  set_ = false;
}

bool ManualResetEvent::isSet() {
  std::lock_guard lock(mutex_);
  return set_;
}

void ManualResetEvent::wait() {
  if (mode_ == BackgroundMode::Stepped) {
    // Called without mutex_ held, since isSet() and a job's set() both lock it.
    runBackgroundUntil([this] { return isSet(); });
    return;
  }
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return set_; });
}

bool ManualResetEvent::waitFor(double seconds) {
  // Stepped, seconds is not used.
  if (mode_ == BackgroundMode::Stepped) return runBackgroundUntil([this] { return isSet(); });
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return set_; });
}

}  // namespace lantern
