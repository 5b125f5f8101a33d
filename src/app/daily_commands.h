#pragma once
// Scenario commands of the daily puzzle:
//   daily        prints "daily date=YYYY-MM-DD letters=LETTERS state=open|done streak=N best=M"
//   daily play   opens today's puzzle on the level screen
// (`clock` moves the calendar the puzzle reads as today.)
namespace lantern {

class ScenarioCommands;

void addDailyScenarioCommands(ScenarioCommands& commands);

}  // namespace lantern
