#pragma once
// Every component type a template may name: the engine's own, then each game folder's, which
// registers its own. The game, the tests of whole screens, the benchmarks and the fuzz targets all
// build their registry here, so a screen finds the same types wherever it is built.
namespace lantern {

class ComponentRegistry;
class View;

void registerGameComponents(ComponentRegistry& registry);

// The home screen's side buttons (the chapter browser, the settings, the daily puzzle, the
// statistics) and what Play opens once every level is finished, wired as the game wires them; the
// achievement notices go on `root`. The game calls it at start-up, and the tests of the home screen
// call it to see the screen a player sees. unwireHomeScreen undoes it.
void wireHomeScreen(View& root);
void unwireHomeScreen();

}  // namespace lantern
