#pragma once
// The SDK's UI thread: posted calls run one after another, in order, away from the game's frame.
// It is a background queue (platform/core/background.h): a thread of its own on the desktop, steps
// of the main loop in the browser, where one thread does everything.
#include <condition_variable>
#include <functional>
#include <mutex>

#include "platform/core/background.h"

namespace lantern {

class UiThread {
 public:
  explicit UiThread(BackgroundMode mode = defaultBackgroundMode());
  ~UiThread();  // runs what is queued first
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  void post(std::function<void()> fn);
  // Returns once everything posted before this call has run (stepped: runs it here).
  void drain();
  bool onThisThread() const { return queue_.inJob(); }
  BackgroundMode mode() const { return queue_.mode(); }

 private:
  BackgroundQueue queue_;
};

// Set by one side, waited for by another; stays set until reset. In the stepped mode (one thread)
// a wait runs the stepped queues' jobs until it is set, since nothing else could set it.
class ManualResetEvent {
 public:
  explicit ManualResetEvent(bool initially, BackgroundMode mode = defaultBackgroundMode())
      : set_(initially), mode_(mode) {}
  void set();
  void reset();
  // Stepped, it also returns unset once no queued job is left that could set it (one thread
  // cannot wait for anything else).
  void wait();
  // False when the time ran out first (stepped: when no queued job set it).
  bool waitFor(double seconds);

 private:
  bool isSet();
  std::mutex mutex_;
  std::condition_variable cv_;
  bool set_;
  BackgroundMode mode_;
};

}  // namespace lantern
