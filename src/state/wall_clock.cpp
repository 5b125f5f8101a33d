#include "state/wall_clock.h"

#include <ctime>

#include "platform/core/engine.h"

namespace lantern {

namespace {
// Registered where the statics are defined, so whoever links them gets their reset too.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { WallClock::reset(); });
}  // namespace

namespace {

std::string format(WallClock::TimePoint at, const char* pattern) {
  std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[64];
  std::size_t n = std::strftime(buf, sizeof buf, pattern, &local);
  return std::string(buf, n);
}

}  // namespace

WallClock::TimePoint WallClock::now() {
  return pinned_ ? *pinned_ : std::chrono::system_clock::now();
}

void WallClock::pin(std::optional<TimePoint> at) { pinned_ = at; }

std::string WallClock::shortDate(TimePoint at) { return format(at, "%m/%d/%Y"); }

std::string WallClock::dateTime(TimePoint at) { return format(at, "%Y-%m-%d %H:%M:%S"); }

}  // namespace lantern
