/*
 * Two script commands over DailyPuzzle's static functions: one prints the state of today's puzzle
 * on one line, the other opens it and runs two frames.
 */
#include "app/daily_commands.h"

#include <ostream>

#include "app/scenario.h"
#include "daily/daily_puzzle.h"

namespace lantern {

namespace {

std::string noWords(const ScenarioArgs& a) { return a.size() == 0 ? "" : "no words expected"; }

CommandResult daily(ScenarioContext& ctx, const ScenarioArgs&) {
  // Read once, so that the level, date, state and streak printed below all belong to the same day.
  const long today = DailyPuzzle::today();
  const int level = DailyPuzzle::levelForDay(today, DailyPuzzle::pool());
  ctx.out() << "daily date=" << DailyPuzzle::isoDate(today)
            << " letters=" << DailyPuzzle::lettersOf(level)
            << " state=" << (DailyPuzzle::solvedOn(today) ? "done" : "open")
            << " streak=" << DailyPuzzle::streakOn(today) << " best=" << DailyPuzzle::best() << "\n";
  return CommandResult::ok();
}

CommandResult dailyPlay(ScenarioContext& ctx, const ScenarioArgs&) {
  if (!DailyPuzzle::play()) return CommandResult::fail("there is no daily puzzle to play");
  // The level screen sets the puzzle up before its first frame.
  return ctx.frames(2);
}

}  // namespace

void addDailyScenarioCommands(ScenarioCommands& commands) {
  commands.add("daily", {"daily", true, noWords, daily});
  // A name of its own rather than an argument of "daily", whose noWords check objects to any word.
  commands.add("daily play", {"daily play", true, noWords, dailyPlay});
}

}  // namespace lantern
