#include "state/wall_clock.h"

#include <charconv>
#include <ctime>

#include "platform/core/clock.h"
#include "platform/core/engine.h"

namespace lantern {

namespace {
// Registered where the statics are defined, so whoever links them gets their reset too.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { WallClock::reset(); });

std::string format(WallClock::TimePoint at, const char* pattern) {
  std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[64];
  // strftime returns 0 when the result does not fit, giving an empty string; the patterns used
  // here need 10 and 19 characters.
  std::size_t n = std::strftime(buf, sizeof buf, pattern, &local);
  return std::string(buf, n);
}

long daysFromCivil(int y, int m, int d) {
  // January and February count as months of the previous year, so a leap day is the last day of
  // its year. 1970-01-01 becomes year 1969 with doy 306, era 4 and yoe 369: 584388 + 135080 -
  // 719468 = 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int daysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  // Callers must check that m is 1 to 12 first, since it indexes the table.
  return kDays[m - 1];
}

// Reads `count` numbers separated by the given separators; false unless the whole text is used.
bool readNumbers(std::string_view text, const char* separators, int* out, int count) {
  const char* p = text.data();
  const char* end = p + text.size();
  for (int i = 0; i < count; ++i) {
    // from_chars would accept a minus sign, so the first character must be a digit; results are
    // never negative.
    if (p == end || *p < '0' || *p > '9') return false;
    auto [next, ec] = std::from_chars(p, end, out[i]);
    if (ec != std::errc() || next - p > 4) return false;
    p = next;
    if (i + 1 < count) {
      if (p == end || *p != separators[i]) return false;
      ++p;
    }
  }
  return p == end;
}

}  // namespace

WallClock::TimePoint WallClock::now() {
  TimePoint base = pinned_ ? *pinned_ : std::chrono::system_clock::now();
  double seconds = offsetSeconds_;
  if (clock_) seconds += clock_->now() - clockOrigin_;
  return base + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                    std::chrono::duration<double>(seconds));
}

void WallClock::pin(std::optional<TimePoint> at) {
  pinned_ = at;
  offsetSeconds_ = 0;
  if (clock_) clockOrigin_ = clock_->now();
}

void WallClock::follow(const Clock* clock) {
  // Read before any state changes, because now() depends on the old clock, origin and offset.
  const TimePoint at = now();
  clock_ = clock;
  offsetSeconds_ = 0;
  if (clock) {
    // Pinned at 12:00 with the clock at 50, a later reading of 3650 gives 13:00.
    pinned_ = at;
    clockOrigin_ = clock->now();
  } else if (pinned_) {
    pinned_ = at;
  }
}

void WallClock::advance(double seconds) { offsetSeconds_ += seconds; }

void WallClock::reset() {
  pinned_.reset();
  clock_ = nullptr;
  clockOrigin_ = 0;
  offsetSeconds_ = 0;
}

std::string WallClock::shortDate(TimePoint at) { return format(at, "%m/%d/%Y"); }

std::string WallClock::dateTime(TimePoint at) { return format(at, "%Y-%m-%d %H:%M:%S"); }

long WallClock::dayNumber(TimePoint at) {
  std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  return daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::optional<long> WallClock::parseShortDate(std::string_view text) {
  int part[3] = {0, 0, 0};
  if (text.size() > 10 || !readNumbers(text, "//", part, 3)) return std::nullopt;
  const int m = part[0], d = part[1], y = part[2];
  if (m < 1 || m > 12 || y < 1 || y > 9999 || d < 1 || d > daysInMonth(y, m)) return std::nullopt;
  return daysFromCivil(y, m, d);
}

std::optional<WallClock::TimePoint> WallClock::parseDateTime(std::string_view text) {
  int part[6] = {0, 0, 0, 0, 0, 0};
  if (text.size() != 19 || !readNumbers(text, "-- ::", part, 6)) return std::nullopt;
  return localTime(part[0], part[1], part[2], part[3], part[4], part[5]);
}

std::optional<WallClock::TimePoint> WallClock::localTime(int y, int m, int d, int hh, int mm,
                                                         int ss) {
  if (m < 1 || m > 12 || y < 1970 || y > 9999 || d < 1 || d > daysInMonth(y, m) || hh < 0 ||
      hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 59)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = hh;
  tm.tm_min = mm;
  tm.tm_sec = ss;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  // The clock's time points end in 2262; a later time (a clock set far back) is read as the
  // start of 2200, which is as far ahead as any rule here looks.
  // (Compared as 64 bits: where time_t has 32, as in the browser build, the limit does not fit
  // in it, and a time past 2038 never reaches here.)
  constexpr long long kLatest = 7258118400LL;  // 2200-01-01 00:00:00 UTC
  if (static_cast<long long>(t) > kLatest) t = static_cast<std::time_t>(kLatest);
  return std::chrono::system_clock::from_time_t(t);
}

}  // namespace lantern
