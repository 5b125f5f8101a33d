/*
 * Adds two read-only commands that print the player's figures and achievements, one per line, to
 * the scenario's output. Both are registered as needing the game, so it has started before they
 * read anything, and both refuse extra words while the script is being checked.
 */
#include "app/stats_commands.h"

#include <ostream>

#include "app/scenario.h"
#include "daily/daily_puzzle.h"
#include "stats/achievements.h"
#include "stats/player_stats.h"

namespace lantern {

namespace {

std::string noWords(const ScenarioArgs& a) { return a.size() == 0 ? "" : "no words expected"; }

CommandResult stats(ScenarioContext& ctx, const ScenarioArgs&) {
  for (const PlayerStats::Figure& f : PlayerStats::figures()) ctx.out() << f.key << "=" << f.value << "\n";
  return CommandResult::ok();
}

CommandResult achievements(ScenarioContext& ctx, const ScenarioArgs&) {
  for (const Achievement& a : Achievements::all()) {
    // Empty for an achievement still locked, which prints as "no".
    const std::optional<long> day = Achievements::unlockedOn(a.id);
    ctx.out() << "achievement " << a.id << " unlocked=" << (day ? DailyPuzzle::isoDate(*day) : "no") << "\n";
  }
  return CommandResult::ok();
}

}  // namespace

void addStatsScenarioCommands(ScenarioCommands& commands) {
  commands.add("stats", {"stats", true, noWords, stats});
  commands.add("achievements", {"achievements", true, noWords, achievements});
}

}  // namespace lantern
