#pragma once
// Scenario commands of the player's statistics:
//   stats          one KEY=VALUE line per figure ("levels=12", "time_played=340" in seconds)
//   achievements   one "achievement ID unlocked=YYYY-MM-DD|no" line per achievement
namespace lantern {

class ScenarioCommands;

void addStatsScenarioCommands(ScenarioCommands& commands);

}  // namespace lantern
