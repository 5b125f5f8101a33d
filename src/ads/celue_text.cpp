/*
 * Text helpers for hand-written lists and codes, a calendar-to-day-count conversion, a random draw
 * and a clamp. They keep no state of their own: the date comes from the wall clock and the draw
 * from the engine. A local date passes from localNow through today into daysFromCivil, so two
 * results of today can be subtracted to get whole days.
 */
#include "ads/celue_text.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>

#include "platform/core/engine.h"
#include "platform/platform.h"
#include "state/wall_clock.h"

namespace lantern::celue {

std::string lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values, hence the unsigned char parameter.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::vector<std::string> splitCommas(std::string_view s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    // Empty parts are kept: "5," gives "5" and "", and empty text gives one empty part.
    std::size_t end = s.find(',', start);
    std::string_view part =
        s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Configurations are written by hand: "5, 12" means "5,12".
    out.emplace_back(trim(part));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long daysFromCivil(long y, unsigned m, unsigned d) {
  // The year is counted from March, so a leap day falls at its end. 1970-01-01 becomes year 1969,
  // era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

std::tm localNow() {
  std::time_t t = std::chrono::system_clock::to_time_t(WallClock::now());
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

long today() {
  const std::tm local = localNow();
  return daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                       static_cast<unsigned>(local.tm_mday));
}

int randomBelow(int n) {
  if (Engine* engine = platform().engine) return engine->randomRange(0, n);
  spdlog::warn("[NewCelue]: no engine for the test draw; group 0");
  return 0;
}

// Clamped to the int range (sums of saved values must not wrap).
int clampInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace lantern::celue
