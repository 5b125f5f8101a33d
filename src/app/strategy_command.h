#pragma once
// Scenario command `strategy`: prints the strategies in force as KEY=VALUE lines, in a fixed
// order: where the configuration came from, the country and its groups, the profile and its
// prices, the free-coin video values, the full-screen gap, the released levels and every test
// group drawn for this install ("absent" for a test the player is not in).
#include <string>
#include <vector>

namespace lantern {

class ScenarioCommands;

std::vector<std::string> strategyLines();
void addStrategyScenarioCommands(ScenarioCommands& commands);

}  // namespace lantern
