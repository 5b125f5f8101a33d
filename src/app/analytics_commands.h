#pragma once
// Scenario command "events [NAME...]": prints the analytics and attribution events sent since the
// start (the last few thousand), or only those with one of the names given, one a line:
//   event analytics "Video" "VideoType"="Click"
//   event attribution "wincnt"
// then "events: N" with the number printed. Names with blanks are quoted in the script.
namespace lantern {

class ScenarioCommands;

void addAnalyticsScenarioCommands(ScenarioCommands& commands);

}  // namespace lantern
