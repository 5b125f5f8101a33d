#pragma once
// Where the game keeps its files on this machine: the preferences store, the log, the cached remote
// configuration, analytics and notification records.
#include <filesystem>
#include <string>

namespace lantern {

// $XDG_DATA_HOME/lantern-letters, or ~/.local/share/lantern-letters when XDG_DATA_HOME is unset or
// not absolute (as the XDG rules say to ignore a relative one). Does not create it.
std::filesystem::path defaultDataDir();

// Creates the folder and its parents when missing. Returns false with a sentence naming the folder
// and the cause in *error (when given) if it cannot, or if the path exists but is not a folder.
bool ensureDir(const std::filesystem::path& dir, std::string* error = nullptr);

}  // namespace lantern
