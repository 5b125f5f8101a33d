#pragma once
// FlurryManager is the one way out for analytics events (Flurry was the analytics service the game
// first reported to; the name stayed). Every report of the game comes through LogEvent; the few ad
// and network events that no other reporter composes live here too.
//
// An event with a parameter table goes out as one event per entry, each with that entry as its
// only parameter; an event without a table goes out with none. Nothing is sent before the
// analytics SDK said it is usable (analyticsReady, set once by the start-up's dependency check,
// from the SDK's thread): earlier events are dropped, not kept for later.
//
// All reports are made on the main thread. What was sent is kept (the last kSentKept events) for
// the scenario command `events` and for tests.
#include <atomic>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/recent_list.h"
#include "platform/sdk/analytics_sdk.h"

namespace lantern {

// A parameter table: key and value, both text, in insertion order.
using EventTable = std::vector<std::pair<std::string, std::string>>;

// One event as it was handed to the SDK.
struct SentEvent {
  AnalyticsKind kind = AnalyticsKind::Analytics;
  std::string name;
  std::string key;    // "" when the event has no parameter
  std::string value;
  bool operator==(const SentEvent&) const = default;
};

class FlurryManager {
 public:
  // False until the start-up found the analytics SDK usable; while false every event is dropped.
  static std::atomic<bool> analyticsReady;
  // An interstitial has been shown in this run (set by the ad service).
  static inline bool FirstShowed = false;

  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const EventTable& dic);
  static EventTable GetDictionary(const std::string& key, int value);
  static EventTable GetDictionary(const std::string& key, const std::string& value);

  static void FullAdsShow();
  static void VideoAdsShow();
  // "group{level / 95}": level.
  static void FullAdsByLevel();
  static void VideoAdsByLevel();
  static void FullAdsIsReady(bool ready);
  static void FullAdsIsReadyAfterFirstShow(bool ready);
  // "on" when the device reports a connected network, else "off".
  static void NetworkConnect();
  static void NetworkUseable(bool on);
  static bool IsInternetAvailable();

  // The start-up's first step: runs the SDK's dependency check (platform().analytics); status 0
  // sets analyticsReady, any other is logged. Only the first call of a run starts a check.
  static void StartSdk();

  // Hands an attribution event to the same SDK (no parameters; not held back by analyticsReady,
  // which is the analytics service's).
  static void sendAttribution(const std::string& token);

  static constexpr std::size_t kSentKept = 4096;
  static const RecentList<SentEvent>& sent() { return sent_; }
  // Events sent since start, kept or not; events dropped before the SDK was ready.
  static long sentCount() { return sentCount_; }
  static long droppedBeforeReady() { return droppedBeforeReady_; }

  // Back to the start of the process (the engine's reset runs it).
  static void reset();

 private:
  static void send(AnalyticsKind kind, const std::string& name, const std::string& key,
                   const std::string& value, bool hasParameter);
  static inline RecentList<SentEvent> sent_{kSentKept};
  static inline long sentCount_ = 0;
  static inline long droppedBeforeReady_ = 0;
  static inline bool started_ = false;
};

}  // namespace lantern
