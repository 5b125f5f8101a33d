#pragma once
// Scenario command `clock`: the calendar of a headless run.
//   clock                          prints "clock YYYY-MM-DD HH:MM:SS" (local time)
//   clock +N{d|h|m|s} | -N{...}    moves the calendar (no frames run): "clock +1d", "clock +61m"
//   clock at YYYY-MM-DD HH:MM:SS   sets it (before the game starts, so that the install date
//                                  and the sign-in days follow from it)
// A headless run's calendar also moves with every frame, as game time passes.
#include <optional>
#include <string>

namespace lantern {

class ScenarioCommands;

// "+1d" -> 86400, "-30m" -> -1800; none when malformed or beyond ten years.
std::optional<double> parseClockStep(const std::string& text);
void addClockScenarioCommands(ScenarioCommands& commands);

}  // namespace lantern
