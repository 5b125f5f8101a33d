#pragma once
// Calendar time for the saved dates (first launch, sign-in days, gift days, the rest of the
// free-coin video, the last interstitial). The game writes dates the invariant way, MM/dd/yyyy,
// and times as "yyyy-MM-dd HH:mm:ss", in local time.
//
// Where "now" comes from:
//   - the system clock, moved by any offset that `advance` added (a window run);
//   - a pinned time (tests that need one fixed moment);
//   - following an engine clock (headless runs and tests on a fake clock): the wall clock starts
//     at the pinned time (or the system time when none is pinned) and moves with the engine's
//     clock, so a scenario that waits an hour of game time finds an hour passed on the calendar.
// `advance` moves the calendar without running frames (the scenario's "clock +1d").
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace lantern {

class Clock;

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint now();
  // Pins "now" to `at` (none: back to the system clock). While following a clock, the clock's
  // progress from this moment on is added.
  static void pin(std::optional<TimePoint> at);
  // Follows `clock` from now on (null: stops following; the calendar keeps where it was).
  static void follow(const Clock* clock);
  // Moves the calendar by `seconds` (negative sets it back).
  static void advance(double seconds);

  // "12/22/2026" (local time).
  static std::string shortDate(TimePoint at);
  // "2026-12-22 23:35:00" (local time).
  static std::string dateTime(TimePoint at);
  // The local calendar day of `at` as a day number (days since 1970-01-01).
  static long dayNumber(TimePoint at);
  // A short date ("12/22/2026", one or two digits for month and day) as a day number; none when
  // it is not that pattern or no real date (2/31, month 13, year 0 or past 9999).
  static std::optional<long> parseShortDate(std::string_view text);
  // "yyyy-MM-dd HH:mm:ss" (local time) back to a time; none when malformed or no real time.
  static std::optional<TimePoint> parseDateTime(std::string_view text);
  // The local time of these fields (month 1-12, hour 0-23); none when they name no real time
  // (2/31, hour 24, a year before 1970 or past 9999). Times past 2200 read as its start.
  static std::optional<TimePoint> localTime(int year, int month, int day, int hour, int minute,
                                            int second);

  static void reset();

 private:
  static inline std::optional<TimePoint> pinned_;
  static inline const Clock* clock_ = nullptr;
  static inline double clockOrigin_ = 0;
  static inline double offsetSeconds_ = 0;
};

}  // namespace lantern
