#pragma once
// The page's test hooks: what a browser test may ask the running game, answered as JSON text.
// They are the scenario runner's queries and nothing more: they read, they never change the game.
// In the page they are window.lantern.* (installed by installPageHooks, see page_hooks.cpp for the
// JavaScript side); the desktop tests call pageHook directly.
//
//   pref KEY   the stored value: a number (int or float), a string, or null when absent
//   screen     the current screen's name ("Splash", "Start_0", "Game_0"), "" before the first
//   tree PATH  the views from PATH (the screen's root when empty), depth first in drawing order:
//              [{"depth", "name", "active" (its own flag), "shown" (it and every parent active),
//              "text" (only with a text component), "x", "y" (its centre in output pixels)}];
//              null when there is no view at PATH
//   level      the level on screen: {"level", "words": [{"word", "found"}], "resting" (the keys
//              sit in their slots), "keys": [{"letter", "x", "y"}] (output pixels)}; null when
//              no level is on screen
//   frames     {"run", "presented"}: the frames the game has run and the window has presented
//              since the start (presented is 0 headless), for measuring a page at rest
#include <string>
#include <string_view>

namespace lantern {

class GameRun;

std::string pageHook(GameRun& run, std::string_view what, std::string_view arg);

// The page: defines window.lantern for this run (browser build only; nothing elsewhere).
void installPageHooks(GameRun& run);

}  // namespace lantern
