#pragma once
// The analytics and attribution SDKs as the game sees them: one sink that takes events and never
// makes its caller wait. On a phone these are the analytics service's and the attribution
// service's libraries; on the desktop the events go to a JSON-lines file in the data folder
// (jsonl_analytics.h), or nowhere with --analytics off.
//
// Threads: send() may be called from any thread (the game reports on the main thread, the ad SDK
// reports its own events from its UI thread) and only queues. The dependency check answers on the
// SDK's own worker thread, as on the phone.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace lantern {

// Which service an event is for. Sdk: what the ad SDK reports by itself once its reporting is on.
enum class AnalyticsKind { Analytics, Attribution, Sdk };
const char* analyticsKindName(AnalyticsKind kind);

struct AnalyticsRecord {
  AnalyticsKind kind = AnalyticsKind::Analytics;
  std::chrono::system_clock::time_point time;
  std::string event;
  // Parameter name and value, both text, in the order given (the game sends at most one).
  std::vector<std::pair<std::string, std::string>> parameters;
};

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;

  // The SDK's asynchronous dependency check. `done` is called once, on the SDK's worker thread,
  // with 0 when the SDK can be used and another status when it cannot.
  virtual void checkDependencies(std::function<void(int status)> done) = 0;
  // Queues one event. Never blocks on the disk or the network; an event that cannot be kept is
  // dropped (and counted by the implementation).
  virtual void send(AnalyticsRecord record) = 0;
};

// --analytics off: the SDK is there (the check answers 0 at once) and every event is dropped.
class DroppingAnalytics : public AnalyticsSdk {
 public:
  void checkDependencies(std::function<void(int)> done) override {
    if (done) done(0);
  }
  void send(AnalyticsRecord) override { dropped_.fetch_add(1, std::memory_order_relaxed); }
  long dropped() const { return dropped_.load(std::memory_order_relaxed); }

 private:
  std::atomic<long> dropped_{0};
};

// Test double: keeps every event; the dependency check answers only when the test says so
// (answerCheck), from whichever thread the test calls it.
class RecordingAnalytics : public AnalyticsSdk {
 public:
  void checkDependencies(std::function<void(int)> done) override {
    std::lock_guard lock(mutex_);
    ++checks;
    pendingCheck_ = std::move(done);
  }
  void send(AnalyticsRecord record) override {
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(record));
  }
  // Runs the pending check's completion with `status`; false when no check is pending.
  bool answerCheck(int status) {
    std::function<void(int)> done;
    {
      std::lock_guard lock(mutex_);
      done = std::move(pendingCheck_);
      pendingCheck_ = nullptr;
    }
    if (!done) return false;
    done(status);
    return true;
  }
  std::vector<AnalyticsRecord> records() const {
    std::lock_guard lock(mutex_);
    return records_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
  }
  int checks = 0;

 private:
  mutable std::mutex mutex_;
  std::function<void(int)> pendingCheck_;
  std::vector<AnalyticsRecord> records_;
};

}  // namespace lantern
