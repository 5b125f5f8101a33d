#pragma once
// The desktop's analytics and attribution service: every event becomes one JSON line in
// analytics.jsonl in the data folder,
//
//   {"time":"2026-12-25T07:45:12.345Z","kind":"analytics","event":"Video","parameters":{"VideoType":"Click"}}
//
// (time in UTC; kind analytics, attribution or sdk). The file is rotated before it would pass
// 1 MiB: analytics.jsonl becomes analytics.1.jsonl, .1 becomes .2, and so on; three rotated files
// are kept, so the folder holds at most 4 MiB of events.
//
// send() only puts the event on a queue; a writer thread of its own formats and writes, so a frame
// never waits for the disk. Stepped (the browser build, one thread) there is no thread: the
// writing is a background queue's job that the main loop runs between frames. When the queue is full (the disk is that slow) new events are dropped.
// A folder that cannot be written (missing, a file, full, read-only) drops the events of each batch
// that fails, with one log line per streak of failures; the next batch tries again.
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/background.h"
#include "platform/sdk/analytics_sdk.h"

namespace lantern {

class JsonlAnalytics : public AnalyticsSdk {
 public:
  struct Settings {
    std::size_t maxFileBytes = 1024 * 1024;
    int keepRotated = 3;
    std::size_t maxQueued = 8192;
    // Tests only: runs on the writer thread before each batch is written (to hold the writer up).
    std::function<void()> beforeBatch;
    BackgroundMode mode = defaultBackgroundMode();
  };
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit JsonlAnalytics(std::filesystem::path dataDir);
  JsonlAnalytics(std::filesystem::path dataDir, Settings settings);
  // Writes what is queued, then stops the writer.
  ~JsonlAnalytics() override;
  JsonlAnalytics(const JsonlAnalytics&) = delete;
  JsonlAnalytics& operator=(const JsonlAnalytics&) = delete;

  // Answers 0 from the writer thread; the call itself returns once it has answered (the writer
  // does nothing else first), or after 200 ms if the writer is busy.
  void checkDependencies(std::function<void(int)> done) override;
  void send(AnalyticsRecord record) override;

  // Waits until everything sent so far has been written or dropped; false when `seconds` ran out.
  bool drain(double seconds = 2.0);

  // analytics.jsonl, or analytics.N.jsonl for the N-th rotated file.
  std::filesystem::path file(int rotated = 0) const;
  long written() const;
  long dropped() const;

  // One event as its JSON line, without the newline.
  static std::string formatLine(const AnalyticsRecord& record);

 private:
  void run();
  void writeQueued();  // stepped: writes what is queued now
  void writeBatch(std::deque<AnalyticsRecord>& batch);
  bool openFile();
  void rotate();
  void closeFile();

  std::filesystem::path dir_;
  Settings settings_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<AnalyticsRecord> queue_;
  std::function<void(int)> check_;
  bool busy_ = false;
  bool stop_ = false;
  bool queueFullLogged_ = false;
  long written_ = 0;
  long dropped_ = 0;
  // Writer thread only.
  std::FILE* out_ = nullptr;
  std::size_t size_ = 0;
  bool failing_ = false;
  std::thread thread_;                     // threaded
  std::unique_ptr<BackgroundQueue> steps_;  // stepped
};

}  // namespace lantern
