#pragma once
// Calendar time for the saved dates (first launch, sign-in days, the last interstitial). The game
// writes dates the invariant way, MM/dd/yyyy, and times as "yyyy-MM-dd HH:mm:ss", in local time.
// Tests pin "now" so that date rules can be checked on any day.
#include <chrono>
#include <optional>
#include <string>

namespace lantern {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // The pinned time when a test set one, else the system clock.
  static TimePoint now();
  static void pin(std::optional<TimePoint> at);

  // "12/22/2026" (local time).
  static std::string shortDate(TimePoint at);
  // "2026-12-22 23:35:00" (local time).
  static std::string dateTime(TimePoint at);

  static void reset() { pin(std::nullopt); }

 private:
  static inline std::optional<TimePoint> pinned_;
};

}  // namespace lantern
