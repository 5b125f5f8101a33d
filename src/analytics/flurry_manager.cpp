/*
 * Passes events to the analytics SDK and keeps a record of what went out. LogEvent is the gate:
 * until analyticsReady is true it only counts what it drops, afterwards it calls send() once, or
 * once per table entry. sendAttribution goes straight to send(). StartSdk opens the gate through a
 * callback on the SDK's thread, which is why the flag is atomic while the rest of the state is
 * plain and belongs to the main thread.
 */
#include "analytics/flurry_manager.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/platform.h"
#include "state/share_class.h"
#include "state/wall_clock.h"

namespace lantern {

std::atomic<bool> FlurryManager::analyticsReady{false};

namespace {
// The variable is here for its initializer, which registers reset() to run when the engine resets.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { FlurryManager::reset(); });

// The table of the by-level events: "group{k}" with k = level / 95.
EventTable levelGroup() {
  // Integer division: levels 0 to 94 give "group0", 95 gives "group1", and 200 gives "group2" with
  // the value "200".
  const int level = ShareClass::level;
  return FlurryManager::GetDictionary("group" + std::to_string(level / 95), level);
}

EventTable state(const char* value) { return FlurryManager::GetDictionary("state", value); }
}  // namespace

void FlurryManager::send(AnalyticsKind kind, const std::string& name, const std::string& key,
                         const std::string& value, bool hasParameter) {
  ++sentCount_;
  // Recorded before the SDK is looked up, so the list and the count also grow in a build without
  // one.
  sent_.push_back(SentEvent{kind, name, key, value});
  AnalyticsSdk* sdk = platform().analytics;
  if (!sdk) return;
  AnalyticsRecord record;
  record.kind = kind;
  record.time = WallClock::now();
  record.event = name;
  if (hasParameter) record.parameters.emplace_back(key, value);
  sdk->send(std::move(record));
}

void FlurryManager::LogEvent(const std::string& name) {
  if (!analyticsReady.load(std::memory_order_acquire)) {
    ++droppedBeforeReady_;
    return;
  }
  send(AnalyticsKind::Analytics, name, "", "", false);
}

void FlurryManager::LogEvent(const std::string& name, const EventTable& dic) {
  if (!analyticsReady.load(std::memory_order_acquire)) {
    // Counts entries, since each would have been an event of its own: a table of two adds 2.
    droppedBeforeReady_ += static_cast<long>(dic.size());
    return;
  }
  for (const auto& [key, value] : dic) send(AnalyticsKind::Analytics, name, key, value, true);
}

EventTable FlurryManager::GetDictionary(const std::string& key, int value) {
  return {{key, std::to_string(value)}};
}

EventTable FlurryManager::GetDictionary(const std::string& key, const std::string& value) {
  return {{key, value}};
}

void FlurryManager::FullAdsShow() { LogEvent("FullAdsShow"); }
void FlurryManager::VideoAdsShow() { LogEvent("VideoAdsShow"); }
void FlurryManager::FullAdsByLevel() { LogEvent("FullAdsByLevel", levelGroup()); }
void FlurryManager::VideoAdsByLevel() { LogEvent("VideoAdsByLevel", levelGroup()); }

void FlurryManager::FullAdsIsReady(bool ready) { LogEvent("FullAdsIsReady", state(ready ? "yes" : "no")); }

void FlurryManager::FullAdsIsReadyAfterFirstShow(bool ready) {
  if (!FirstShowed) return;
  LogEvent("FullAdsIsReadyAfterFirstShow", state(ready ? "yes" : "no"));
}

bool FlurryManager::IsInternetAvailable() {
  // The device service stands in for the phone's connectivity service; without one there is
  // nothing to ask, which counts as no network.
  DeviceServices* device = platform().device;
  return device && device->isConnected();
}

void FlurryManager::NetworkConnect() { LogEvent("NetworkConnect", state(IsInternetAvailable() ? "on" : "off")); }

void FlurryManager::NetworkUseable(bool on) { LogEvent("NetworkUseable", state(on ? "on" : "off")); }

void FlurryManager::StartSdk() {
  if (started_) return;
  // Set before the SDK lookup, so a missing SDK is logged once per run and not at every call.
  started_ = true;
  AnalyticsSdk* sdk = platform().analytics;
  if (!sdk) {
    spdlog::error("[FlurryManager]: no analytics SDK in this build; events are not sent");
    return;
  }
  // The answer comes on the SDK's thread: it only sets the flag (or says why not).
  sdk->checkDependencies([](int status) {
    if (status == 0) {
      // Pairs with the acquire loads in LogEvent: a main thread that sees true also sees what this
      // thread wrote before it.
      analyticsReady.store(true, std::memory_order_release);
    } else {
      spdlog::error("[FlurryManager]: Could not resolve all analytics dependencies: status {}", status);
    }
  });
}

void FlurryManager::sendAttribution(const std::string& token) {
  send(AnalyticsKind::Attribution, token, "", "", false);
}

void FlurryManager::reset() {
  analyticsReady.store(false);
  FirstShowed = false;
  sent_.clear();
  sentCount_ = 0;
  droppedBeforeReady_ = 0;
  // Lets the next StartSdk run the check again; otherwise analyticsReady would stay false after a
  // reset.
  started_ = false;
}

}  // namespace lantern
