#pragma once
// The preferences store the game's static classes use: platform().prefs. Start-up sets it before
// anything reads a key; should it still be missing, a store in memory for this run stands in (and
// the log says so once), so nothing crashes and nothing pretends to be saved for good.
namespace lantern {

class Preferences;

Preferences& statePrefs();

}  // namespace lantern
