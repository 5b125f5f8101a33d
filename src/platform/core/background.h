#pragma once
// Work done away from the frame (reading files, writing the store and the analytics file), behind
// one seam so the same code runs with threads and without them:
//  - Threaded: each queue has a thread of its own that runs its jobs in the order posted.
//  - Stepped: nothing runs by itself; runBackgroundSteps(), called once a frame by the main loop,
//    runs queued jobs of every stepped queue, oldest queue first, for about the time it is given.
//    The page in a browser has one thread and uses this; so can a test, to decide when work runs.
// Jobs of one queue never overlap and run in order, in both modes. A job's exception is logged and
// the queue goes on with the next one.
//
// A job posted with a delay joins the queue once its time (the steady clock) has come: a thread
// sleeps until then, a stepped queue leaves it out of the steps before. A thread that must wait
// for stepped work (one thread in all) runs it instead: runBackgroundUntil().
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace lantern {

enum class BackgroundMode { Threaded, Stepped };

// Stepped in the browser build, threaded everywhere else, unless a test chose.
BackgroundMode defaultBackgroundMode();
// Tests: the mode everything made from now on takes by default (nullopt: the build's own again),
// so a whole game can run on one thread as it does in the browser.
void setDefaultBackgroundMode(std::optional<BackgroundMode> mode);

class BackgroundQueue {
 public:
  explicit BackgroundQueue(std::string name, BackgroundMode mode = defaultBackgroundMode());
  // The job in progress (if any) finishes; jobs still queued are dropped.
  ~BackgroundQueue();
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  void post(std::function<void()> job);
  // Queues `job` once `seconds` have passed. Until then it is neither pending nor waited for.
  void postAfter(double seconds, std::function<void()> job);
  // Jobs posted and not finished yet (queued or running), delayed ones not counted.
  std::size_t pending() const;
  // Delayed jobs whose time has not come yet.
  std::size_t delayed() const;
  // Returns once every job queued so far has finished: waits for the thread, or (stepped) runs
  // them here and now. Delayed jobs are not waited for.
  void waitIdle();
  // True inside one of this queue's jobs (on its thread, or within a step).
  bool inJob() const;
  BackgroundMode mode() const { return mode_; }
  const std::string& name() const { return name_; }

 private:
  using SteadyClock = std::chrono::steady_clock;
  friend std::size_t runBackgroundSteps(double budgetSeconds);
  bool runOne();  // stepped: runs the oldest queued job; false when none
  void threadLoop();
  void runJob(std::function<void()>& job);
  // Moves the delayed jobs whose time has come to the end of the queue. Under mutex_.
  void queueDueLocked(SteadyClock::time_point now);
  // Keeps outstanding_ in step with queued_ and running_. Under mutex_.
  void countLocked();

  std::string name_;
  BackgroundMode mode_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> queued_;
  // By due time; equal times keep the order they were posted in.
  std::multimap<SteadyClock::time_point, std::function<void()>> delayed_;
  bool running_ = false;
  bool stop_ = false;
  std::atomic<std::size_t> outstanding_{0};  // queued_.size() + running_, read without the lock
  std::thread thread_;
};

// Runs queued jobs of the stepped queues: at least one when any is queued, then more while less
// than `budgetSeconds` has passed. Returns how many ran. Main thread only.
std::size_t runBackgroundSteps(double budgetSeconds);
// Jobs queued in stepped queues (the main loop keeps drawing while there are some).
std::size_t steppedBackgroundPending();
// For code that waits on one thread for what stepped queues do (a blocking call, a parse that
// must be done now): runs their jobs until `done()` holds or none is left to run, delayed jobs
// not waited for. Returns done(). Main thread only; a job that calls it gets no other job of its
// own queue run inside it.
bool runBackgroundUntil(const std::function<bool()>& done);

}  // namespace lantern
