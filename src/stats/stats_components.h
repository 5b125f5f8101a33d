#pragma once
// The statistics' part of the game: the panel's component, the buttons that open it (the home
// screen's and the pause panel's), and the achievement notice (the counters start with the game: PlayerStats::start).
namespace lantern {

class ComponentRegistry;
class View;

void registerStatsComponents(ComponentRegistry& registry);
// `root`: where the notice's persistent view goes (the engine's root).
void wireStats(View& root);

}  // namespace lantern
