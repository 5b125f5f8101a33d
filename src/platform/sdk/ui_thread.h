#pragma once
// A worker thread that runs posted calls one after another, in order: the SDK's UI thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace lantern {

class UiThread {
 public:
  UiThread();
  ~UiThread();  // runs what is queued, then joins
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  void post(std::function<void()> fn);
  // Blocks until everything posted before this call has run.
  void drain();
  bool onThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

// Set by one thread, waited for by another; stays set until reset.
class ManualResetEvent {
 public:
  explicit ManualResetEvent(bool initially) : set_(initially) {}
  void set();
  void reset();
  void wait();
  // False when the time ran out first.
  bool waitFor(double seconds);

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool set_;
};

}  // namespace lantern
