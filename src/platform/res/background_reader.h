#pragma once
// Reads resource files away from the frame (a background queue: a thread of its own, or small steps
// on the main loop in the browser), so a big text asset or picture file does not hold up a
// frame, and hands each result back on the main thread: in the engine's Update phase of the first
// frame after the read finished, never inside the call that asked. A result whose owner is gone by
// then is dropped, so nothing calls into a destroyed object. Reads finish in the order asked.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/background.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"

namespace lantern {

class Engine;
class Resources;

class BackgroundReader {
 public:
  using Bytes = std::optional<std::vector<std::uint8_t>>;  // nullopt: missing or unreadable
  using Text = std::optional<std::string>;

  BackgroundReader(Engine& engine, const Resources& resources,
                   BackgroundMode mode = defaultBackgroundMode());
  // Stops the worker after the read in progress; results not handed over yet are dropped.
  ~BackgroundReader();
  BackgroundReader(const BackgroundReader&) = delete;
  BackgroundReader& operator=(const BackgroundReader&) = delete;

  // `owner` (may be null) must still be alive when the result is handed over.
  void readBytes(std::string resourcePath, std::function<void(Bytes)> done,
                 const Trackable* owner = nullptr);
  void readText(std::string resourcePath, std::function<void(Text)> done,
                const Trackable* owner = nullptr);

  // Reads asked for whose result has not been handed over yet.
  std::size_t pending() const;
  // Blocks until the worker has read everything asked so far (tests, and start-up code with
  // nothing else to do); the results still wait for the next Update phase.
  void waitUntilRead();

 private:
  struct Job {
    std::string path;
    bool text = false;
    std::function<void(Bytes)> doneBytes;
    std::function<void(Text)> doneText;
    Weak<const Trackable> owner;
    bool hasOwner = false;
    Bytes bytes;
  };
  void enqueue(Job job);
  void handOver();

  Engine& engine_;
  const Resources& resources_;
  SubscriptionId hook_{};
  mutable std::mutex mutex_;
  std::vector<Job> finished_;
  // Last: destroyed first, so no read still running touches the members above.
  BackgroundQueue queue_;
};

}  // namespace lantern
