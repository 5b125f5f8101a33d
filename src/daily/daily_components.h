#pragma once
// The daily puzzle's part of the game: its components (the completion card and the calendar) and
// its wiring into the home screen (the calendar-lantern button and its dot).
namespace lantern {

class ComponentRegistry;

void registerDailyComponents(ComponentRegistry& registry);
// The home screen's daily button: today's puzzle, or its card once it is solved; the card after a
// solve on the level screen.
void wireDaily();

}  // namespace lantern
