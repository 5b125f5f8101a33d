#pragma once
// Scenario commands for the desktop ads: "ad" prints what shows, "ad close" closes the card (as its
// close button does), "ad finish" lets a rewarded video run to its end (an interstitial just closes).
namespace lantern {

class ScenarioCommands;
class HouseAdCards;

void addAdScenarioCommands(ScenarioCommands& commands, HouseAdCards& cards);

}  // namespace lantern
