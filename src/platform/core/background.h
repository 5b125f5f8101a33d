#pragma once
// Work done away from the frame (reading files, writing the store and the analytics file), behind
// one seam so the same code runs with threads and without them:
//  - Threaded: each queue has a thread of its own that runs its jobs in the order posted.
//  - Stepped: nothing runs by itself; runBackgroundSteps(), called once a frame by the main loop,
//    runs queued jobs of every stepped queue, oldest queue first, for about the time it is given.
//    The page in a browser has one thread and uses this; so can a test, to decide when work runs.
// Jobs of one queue never overlap and run in order, in both modes. A job's exception is logged and
// the queue goes on with the next one.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace lantern {

enum class BackgroundMode { Threaded, Stepped };

// Stepped in the browser build, threaded everywhere else.
BackgroundMode defaultBackgroundMode();

class BackgroundQueue {
 public:
  explicit BackgroundQueue(std::string name, BackgroundMode mode = defaultBackgroundMode());
  // The job in progress (if any) finishes; jobs still queued are dropped.
  ~BackgroundQueue();
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  void post(std::function<void()> job);
  // Jobs posted and not finished yet (queued or running).
  std::size_t pending() const;
  // Returns once every job posted so far has finished: waits for the thread, or (stepped) runs
  // them here and now.
  void waitIdle();
  BackgroundMode mode() const { return mode_; }
  const std::string& name() const { return name_; }

 private:
  friend std::size_t runBackgroundSteps(double budgetSeconds);
  bool runOne();  // stepped: runs the oldest queued job; false when none
  void threadLoop();
  void runJob(std::function<void()>& job);

  std::string name_;
  BackgroundMode mode_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> queued_;
  bool running_ = false;
  bool stop_ = false;
  std::thread thread_;
};

// Runs queued jobs of the stepped queues: at least one when any is queued, then more while less
// than `budgetSeconds` has passed. Returns how many ran. Main thread only.
std::size_t runBackgroundSteps(double budgetSeconds);
// Jobs queued in stepped queues (the main loop keeps drawing while there are some).
std::size_t steppedBackgroundPending();

}  // namespace lantern
