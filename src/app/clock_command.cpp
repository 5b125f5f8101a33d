/*
 * Registers a scenario command that shifts or pins the shared calendar and then prints the time it
 * now shows. The check and the run parse the same words with the same functions, so the run
 * dereferences the parsed step without testing it and depends on the check having passed first.
 */
#include "app/clock_command.h"

#include <charconv>
#include <ostream>

#include "app/scenario.h"
#include "state/wall_clock.h"

namespace lantern {

std::optional<double> parseClockStep(const std::string& text) {
  if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const char unit = text.back();
  long long n = 0;
  const char* begin = text.data() + 1;
  const char* end = text.data() + text.size() - 1;
  auto [p, ec] = std::from_chars(begin, end, n);
  // from_chars reads a minus sign itself, so "+-5d" gives -5 and is refused by the last test;
  // "+1.5h" stops at the dot, short of end.
  if (ec != std::errc() || p != end || n < 0) return std::nullopt;
  double seconds = 0;
  switch (unit) {
    case 'd': seconds = n * 86400.0; break;
    case 'h': seconds = n * 3600.0; break;
    case 'm': seconds = n * 60.0; break;
    case 's': seconds = static_cast<double>(n); break;
    default: return std::nullopt;
  }
  // The bound itself passes: +3650d is 315360000 seconds, while +3651d is refused.
  if (seconds > 3650 * 86400.0) return std::nullopt;
  return text[0] == '-' ? -seconds : seconds;
}

namespace {

std::string checkClock(const ScenarioArgs& a) {
  if (a.size() == 0) return "";
  if (a.size() == 1 && parseClockStep(a[0])) return "";
  if (a.size() >= 2 && a[0] == "at" && WallClock::parseDateTime(a.join(1))) return "";
  return "clock takes +N or -N with d, h, m or s (\"+1d\", \"+61m\"), or \"at YYYY-MM-DD HH:MM:SS\"";
}

CommandResult runClock(ScenarioContext& ctx, const ScenarioArgs& a) {
  if (a.size() == 1) {
    WallClock::advance(*parseClockStep(a[0]));
  } else if (a.size() >= 2) {
    WallClock::pin(WallClock::parseDateTime(a.join(1)));
  }
  ctx.out() << "clock " << WallClock::dateTime(WallClock::now()) << "\n";
  return CommandResult::ok();
}

}  // namespace

void addClockScenarioCommands(ScenarioCommands& commands) {
  commands.add("clock", {"clock | clock +1d | clock -61m | clock at YYYY-MM-DD HH:MM:SS", false, checkClock, runClock});
}

}  // namespace lantern
