/*
 * Runs posted calls in order on one thread, and provides an event that threads can wait on. Calls
 * run with the mutex released, so a call may itself post more work.
 */
#include "platform/sdk/ui_thread.h"

#include <chrono>

#include <spdlog/spdlog.h>

namespace lantern {

UiThread::UiThread() : thread_([this] { run(); }) {}

UiThread::~UiThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void UiThread::post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  wake_.notify_one();
}

void UiThread::drain() {
  // Waiting here from a posted call would never end, because busy_ stays set until that very call
  // returns.
  if (onThisThread()) return;
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void UiThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    // Stopping alone does not end the loop: calls still queued at shutdown, including ones they
    // post, run first.
    if (queue_.empty()) return;  // stop requested and nothing left
    auto fn = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    try {
      fn();
    } catch (const std::exception& e) {
      spdlog::error("[UiThread]: a posted call failed: {}", e.what());
    }
    lock.lock();
    busy_ = false;
    // Waiters in drain() need an empty queue, so waking them between calls would be useless.
    if (queue_.empty()) idle_.notify_all();
  }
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

void ManualResetEvent::wait() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return set_; });
}

bool ManualResetEvent::waitFor(double seconds) {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return set_; });
}

}  // namespace lantern
