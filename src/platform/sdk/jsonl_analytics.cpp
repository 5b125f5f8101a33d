/*
 * Writes analytics events to a size-limited file, one JSON object per line. send() only queues
 * under mutex_; a writer thread, or a step of a background queue in Stepped mode, swaps the whole
 * queue out and writes it without the lock, so senders do not wait for the disk. The open file,
 * its size and the failing state belong to the writer alone and need no lock; the destructor
 * touches the file only after the writer has ended. Events that cannot be queued or written are
 * counted as dropped.
 */
#include "platform/sdk/jsonl_analytics.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <future>
#include <system_error>

namespace lantern {

namespace fs = std::filesystem;

// The names go into the "kind" field of each line; the final return covers a value outside the
// enum.
const char* analyticsKindName(AnalyticsKind kind) {
  switch (kind) {
    case AnalyticsKind::Analytics:
      return "analytics";
    case AnalyticsKind::Attribution:
      return "attribution";
    case AnalyticsKind::Sdk:
      return "sdk";
  }
  return "analytics";
}

namespace {

void appendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (char ch : text) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, pass the
    // < 0x20 test and be escaped. As unsigned it is copied unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void appendUtcTime(std::string& out, std::chrono::system_clock::time_point at) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(at.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  int millis = static_cast<int>(ms % 1000);
  // Division truncates towards zero, so times before 1970 need a borrow: -1 ms gives 0 s and -1
  // ms, which becomes -1 s and 999 ms, printed as 1969-12-31T23:59:59.999Z.
  if (millis < 0) {
    millis += 1000;
    --secs;
  }
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  out += '"';
  out += buf;
  out += '"';
}

}  // namespace

// The result has no line end; writeBatch() adds it. Line breaks inside texts are escaped, so one
// record stays on one line.
std::string JsonlAnalytics::formatLine(const AnalyticsRecord& record) {
  std::string line;
  line.reserve(96 + record.event.size());
  line += "{\"time\":";
  appendUtcTime(line, record.time);
  line += ",\"kind\":\"";
  line += analyticsKindName(record.kind);
  line += "\",\"event\":";
  appendJsonString(line, record.event);
  line += ",\"parameters\":{";
  bool first = true;
  for (const auto& [key, value] : record.parameters) {
    if (!first) line += ',';
    first = false;
    appendJsonString(line, key);
    line += ':';
    appendJsonString(line, value);
  }
  line += "}}";
  return line;
}

JsonlAnalytics::JsonlAnalytics(fs::path dataDir) : JsonlAnalytics(std::move(dataDir), Settings{}) {}

JsonlAnalytics::JsonlAnalytics(fs::path dataDir, Settings settings)
    : dir_(std::move(dataDir)), settings_(std::move(settings)) {
  // The settings are corrected before the thread starts, since it reads them without a lock. A
  // maxQueued of 0 would make send() refuse every event.
  if (settings_.keepRotated < 0) settings_.keepRotated = 0;
  if (settings_.maxQueued == 0) settings_.maxQueued = 1;
  if (settings_.mode == BackgroundMode::Stepped) {
    steps_ = std::make_unique<BackgroundQueue>("analytics writer", BackgroundMode::Stepped);
  } else {
    thread_ = std::thread([this] { run(); });
  }
}

JsonlAnalytics::~JsonlAnalytics() {
  if (steps_) {
    // What is queued is written before the file closes, as the thread does.
    writeQueued();
    steps_.reset();
    closeFile();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the writer cannot miss it between testing its condition and going to
    // sleep. run() leaves only with an empty queue, so join() also waits for the remaining events.
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
  closeFile();
}

// Zero or less names the file being written; higher numbers are older, so file(2) is
// analytics.2.jsonl.
fs::path JsonlAnalytics::file(int rotated) const {
  if (rotated <= 0) return dir_ / kFileName;
  return dir_ / ("analytics." + std::to_string(rotated) + ".jsonl");
}

void JsonlAnalytics::checkDependencies(std::function<void(int)> done) {
  if (steps_) {
    // Nothing to wait for on one thread: the answer comes with the next step.
    steps_->post([done = std::move(done)] {
      if (done) done(0);
    });
    return;
  }
  // The promise is shared because the wait below can time out and return while the writer has yet
  // to answer. It is fulfilled after `done` returns, so a caller holding a lock that `done` needs
  // would sit out the full wait.
  auto answered = std::make_shared<std::promise<void>>();
  std::future<void> wait = answered->get_future();
  {
    std::lock_guard lock(mutex_);
    check_ = [done = std::move(done), answered](int status) {
      if (done) done(status);
      answered->set_value();
    };
  }
  wake_.notify_one();
  // The writer answers before it writes anything; only a writer stuck in a write keeps us here,
  // and then not for long: the answer still comes, later, from its thread.
  wait.wait_for(std::chrono::milliseconds(200));
}

void JsonlAnalytics::send(AnalyticsRecord record) {
  bool wasEmpty = false;
  {
    std::lock_guard lock(mutex_);
    // Only events still in queue_ count towards the limit, not the batch being written. The
    // warning comes once, until the writer takes the next batch.
    if (queue_.size() >= settings_.maxQueued) {
      ++dropped_;
      if (!queueFullLogged_) {
        queueFullLogged_ = true;
        spdlog::warn("[Analytics]: {} events wait for the disk; new events are dropped until it catches up",
                     queue_.size());
      }
      return;
    }
    wasEmpty = queue_.empty() && !busy_;
    queue_.push_back(std::move(record));
  }
  // A writer that is already awake takes the event with its batch: no system call here then.
  if (!wasEmpty) return;
  if (steps_) {
    steps_->post([this] { writeQueued(); });
  } else {
    wake_.notify_one();
  }
}

// The Stepped counterpart of one round of run(). The queue may already be empty when the
// destructor has written it first. The lock is released for writeBatch(), which takes it again to
// add its counts.
void JsonlAnalytics::writeQueued() {
  std::deque<AnalyticsRecord> batch;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    batch.swap(queue_);
    busy_ = true;
    queueFullLogged_ = false;
  }
  writeBatch(batch);
  std::lock_guard lock(mutex_);
  busy_ = false;
}

// True means nothing is left waiting, not that everything reached the file: dropped events also
// leave the queue. In Stepped mode the time limit is not used.
bool JsonlAnalytics::drain(double seconds) {
  if (steps_) {
    steps_->waitIdle();
    return true;
  }
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                        [this] { return queue_.empty() && !busy_ && !check_; });
}

long JsonlAnalytics::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

long JsonlAnalytics::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

void JsonlAnalytics::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || check_ || !queue_.empty(); });
    if (check_) {
      auto check = std::move(check_);
      // A moved-from std::function need not be empty, and a leftover would keep the wait condition
      // true. The call is made unlocked because `done` may itself call send().
      check_ = nullptr;
      lock.unlock();
      check(0);
      lock.lock();
      idle_.notify_all();
      continue;
    }
    if (queue_.empty()) {
      if (stop_) return;
      continue;
    }
    std::deque<AnalyticsRecord> batch;
    batch.swap(queue_);
    busy_ = true;
    queueFullLogged_ = false;
    lock.unlock();
    writeBatch(batch);
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

// Appends, so events from earlier runs stay, and their bytes count towards the size limit through
// size_. failing_ limits the log to one warning per outage and one message on recovery.
bool JsonlAnalytics::openFile() {
  if (out_) return true;
  std::error_code ec;
  const fs::path path = file();
  out_ = std::fopen(path.c_str(), "ab");
  if (!out_) {
    const int err = errno;
    if (!failing_) {
      failing_ = true;
      spdlog::warn("[Analytics]: cannot write {} ({}); events are dropped until it can be written",
                   path.string(), std::strerror(err));
    }
    return false;
  }
  const auto size = fs::file_size(path, ec);
  size_ = ec ? 0 : static_cast<std::size_t>(size);
  if (failing_) {
    failing_ = false;
    spdlog::info("[Analytics]: writing {} again", path.string());
  }
  return true;
}

void JsonlAnalytics::closeFile() {
  if (out_) std::fclose(out_);
  out_ = nullptr;
  size_ = 0;
}

// Works from the oldest down so that no move overwrites a file still needed: with keepRotated 3,
// file 3 is removed, 2 becomes 3, 1 becomes 2 and the current file becomes 1.
void JsonlAnalytics::rotate() {
  closeFile();
  std::error_code ec;
  const int keep = settings_.keepRotated;
  if (keep > 0) {
    fs::remove(file(keep), ec);
    for (int i = keep - 1; i >= 1; --i) {
      if (fs::exists(file(i), ec)) fs::rename(file(i), file(i + 1), ec);
    }
    // ec now holds the result of this last move only, so the test below is about the current file.
    fs::rename(file(), file(1), ec);
  }
  if (keep == 0 || ec) {
    // Whatever could not be moved aside is started afresh: the folder must not fill up.
    if (ec) spdlog::warn("[Analytics]: cannot rotate {} ({}); starting it afresh", file().string(), ec.message());
    if (std::FILE* f = std::fopen(file().c_str(), "wb")) std::fclose(f);
  }
}

void JsonlAnalytics::writeBatch(std::deque<AnalyticsRecord>& batch) {
  if (settings_.beforeBatch) settings_.beforeBatch();
  long written = 0;
  long dropped = 0;
  std::string chunk;
  auto flushChunk = [&]() -> bool {
    if (chunk.empty()) return true;
    // The flush brings out errors that buffering would hide. On failure the whole chunk counts as
    // dropped, and the file is closed so that the next batch tries to open it again.
    const bool ok = std::fwrite(chunk.data(), 1, chunk.size(), out_) == chunk.size() &&
                    std::fflush(out_) == 0;
    if (!ok) {
      const int err = errno;
      if (!failing_) {
        failing_ = true;
        spdlog::warn("[Analytics]: writing {} failed ({}); events are dropped until it can be written",
                     file().string(), std::strerror(err));
      }
      closeFile();
    }
    chunk.clear();
    return ok;
  };
  std::size_t pending = 0;  // lines in chunk
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (!out_ && !openFile()) {
      dropped += static_cast<long>(batch.size() - i);
      break;
    }
    std::string line = formatLine(batch[i]);
    line += '\n';
    // size_ includes lines still in chunk, so they are flushed to the old file before rotating.
    // With a limit of 1000, size 950 and a line of 80, 1030 is too much and the line starts a new
    // file. The size_ > 0 test lets a line longer than the limit into an empty file instead of
    // rotating for nothing.
    if (size_ > 0 && size_ + line.size() > settings_.maxFileBytes) {
      const std::size_t lines = pending;
      pending = 0;
      if (flushChunk()) {
        written += static_cast<long>(lines);
      } else {
        dropped += static_cast<long>(lines);
      }
      rotate();
      if (!openFile()) {
        // Earlier lines were counted by the flush above: of 10 events, failing at index 4 adds the
        // remaining 6.
        dropped += static_cast<long>(batch.size() - i);
        break;
      }
    }
    size_ += line.size();
    chunk += line;
    ++pending;
  }
  if (out_) {
    if (flushChunk()) {
      written += static_cast<long>(pending);
    } else {
      dropped += static_cast<long>(pending);
    }
  } else {
    dropped += static_cast<long>(pending);
  }
  // The totals are added once per batch, so the lock is not held during disk work.
  std::lock_guard lock(mutex_);
  written_ += written;
  dropped_ += dropped;
}

}  // namespace lantern
