#pragma once
// Small readings the strategy holder shares between its files: the configuration's hand-written
// lists and codes, today's date, the test draws and sums of saved values that must not wrap.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace lantern::celue {

std::string lower(std::string_view s);
std::string_view trim(std::string_view s);
// "5, 12,30" -> {"5", "12", "30"}: the parts between commas, blanks around them dropped.
std::vector<std::string> splitCommas(std::string_view s);
// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long daysFromCivil(long y, unsigned m, unsigned d);
// Local time now (the wall clock, pinned in tests), and its day as a day count.
std::tm localNow();
long today();
// A draw in [0, n) from the engine's one generator (0, logged, without an engine).
int randomBelow(int n);
// Clamped to the int range.
int clampInt(std::int64_t v);

}  // namespace lantern::celue
