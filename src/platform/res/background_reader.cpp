/*
 * Passes jobs from the calling thread to one worker and back. Requests join a queue, the worker
 * reads them one at a time outside the lock, and a hook in the engine's Update phase runs their
 * callbacks. The mutex guards both lists and the two flags.
 */
#include "platform/res/background_reader.h"

#include "platform/core/engine.h"
#include "platform/res/resources.h"

namespace lantern {

BackgroundReader::BackgroundReader(Engine& engine, const Resources& resources)
    : engine_(engine), resources_(resources) {
  hook_ = engine_.addPhaseHook(Phase::Update, [this] { handOver(); });
  // Started last, when everything the worker touches has been set up.
  worker_ = std::thread([this] { workerLoop(); });
}

BackgroundReader::~BackgroundReader() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stop_ = true;
  }
  wake_.notify_all();
  // The join comes before the members go away, as the worker uses them until it returns.
  worker_.join();
  engine_.removePhaseHook(Phase::Update, hook_);
}

void BackgroundReader::readBytes(std::string resourcePath, std::function<void(Bytes)> done,
                                 const Trackable* owner) {
  Job job;
  job.path = std::move(resourcePath);
  job.doneBytes = std::move(done);
  job.owner.reset(owner);
  // An empty weak handle alone could mean no owner or a dead one; this flag tells them apart.
  job.hasOwner = owner != nullptr;
  enqueue(std::move(job));
}

void BackgroundReader::readText(std::string resourcePath, std::function<void(Text)> done,
                                const Trackable* owner) {
  Job job;
  job.path = std::move(resourcePath);
  job.text = true;
  job.doneText = std::move(done);
  job.owner.reset(owner);
  job.hasOwner = owner != nullptr;
  enqueue(std::move(job));
}

void BackgroundReader::enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(job));
  }
  wake_.notify_one();
}

std::size_t BackgroundReader::pending() const {
  std::lock_guard lock(mutex_);
  // The job being read is in neither list, so it is counted through the flag.
  return queued_.size() + finished_.size() + (reading_ ? 1 : 0);
}

void BackgroundReader::waitUntilRead() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queued_.empty() && !reading_; });
}

void BackgroundReader::workerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queued_.empty(); });
    if (stop_) return;
    Job job = std::move(queued_.front());
    queued_.pop_front();
    reading_ = true;
    // Unlocked during the read, so callers can queue more without waiting for the disk.
    lock.unlock();
    // Resources only reads the file system; it is safe from any thread.
    job.bytes = resources_.readBytes(job.path);
    lock.lock();
    // Stored before reading_ is cleared and under the same lock, so pending() never loses sight of
    // the job.
    finished_.push_back(std::move(job));
    reading_ = false;
    if (queued_.empty()) idle_.notify_all();
    engine_.wake();  // a sleeping window loop runs the frame that hands it over
  }
}

void BackgroundReader::handOver() {
  std::vector<Job> done;
  {
    std::lock_guard lock(mutex_);
    // Callbacks run without the lock, so they may ask for further reads; those results wait for a
    // later hand-over.
    done.swap(finished_);
  }
  for (Job& job : done) {
    if (job.hasOwner && !job.owner) continue;
    if (job.text) {
      Text text;
      // An empty file gives an empty string, while a failed read stays nullopt.
      if (job.bytes) text.emplace(job.bytes->begin(), job.bytes->end());
      job.doneText(std::move(text));
    } else {
      job.doneBytes(std::move(job.bytes));
    }
  }
}

}  // namespace lantern
