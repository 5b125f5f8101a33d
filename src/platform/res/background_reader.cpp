/*
 * Each request becomes a Job that enqueue() posts to the queue; the posted task fills in its bytes
 * and moves it to finished_ under mutex_. handOver(), hooked to the Update phase, takes the
 * finished batch and runs the callbacks. Byte and text requests share this path and part only at
 * the end, where the text flag picks the callback.
 */
#include "platform/res/background_reader.h"

#include "platform/core/engine.h"
#include "platform/res/resources.h"

namespace lantern {

BackgroundReader::BackgroundReader(Engine& engine, const Resources& resources, BackgroundMode mode)
    : engine_(engine), resources_(resources), queue_("resource reader", mode) {
  hook_ = engine_.addPhaseHook(Phase::Update, [this] { handOver(); });
}

BackgroundReader::~BackgroundReader() {
  engine_.removePhaseHook(Phase::Update, hook_);
}

void BackgroundReader::readBytes(std::string resourcePath, std::function<void(Bytes)> done,
                                 const Trackable* owner) {
  Job job;
  job.path = std::move(resourcePath);
  job.doneBytes = std::move(done);
  job.owner.reset(owner);
  // Kept apart from the weak reference, which is empty both when no owner was given and when the
  // owner has died; only the second case drops the result.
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
  auto shared = std::make_shared<Job>(std::move(job));
  queue_.post([this, shared] {
    // Resources only reads the file system; it is safe from any thread.
    shared->bytes = resources_.readBytes(shared->path);
    {
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(*shared));
    }
    engine_.wake();  // a sleeping window loop runs the frame that hands it over
  });
}

std::size_t BackgroundReader::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.pending() + finished_.size();
}

void BackgroundReader::waitUntilRead() { queue_.waitIdle(); }

void BackgroundReader::handOver() {
  std::vector<Job> done;
  {
    std::lock_guard lock(mutex_);
    // Taking the batch out lets the callbacks run without mutex_, so one of them may call
    // pending(), which locks it again.
    done.swap(finished_);
  }
  for (Job& job : done) {
    // Checked right before each callback, so an owner destroyed by an earlier callback of the same
    // batch is skipped too.
    if (job.hasOwner && !job.owner) continue;
    if (job.text) {
      Text text;
      // A failed read stays nullopt, while an empty file gives an empty string.
      if (job.bytes) text.emplace(job.bytes->begin(), job.bytes->end());
      job.doneText(std::move(text));
    } else {
      job.doneBytes(std::move(job.bytes));
    }
  }
}

}  // namespace lantern
