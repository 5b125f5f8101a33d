#pragma once
// Where this copy of the game finds its assets (the folder that holds Resources/):
//   --assets DIR             DIR (or DIR itself when it is the Resources folder), and only there;
//   LANTERN_ASSETS=DIR       likewise, when --assets is not given;
//   otherwise, in order: the installed place beside the program (BIN/../share/lantern-letters,
//   so an installed or unpacked copy works wherever its prefix is), then the assets folder of
//   the source tree the program was built from (a build tree keeps working).
// A folder counts when it holds the level screen's template.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

// The Resources folder to read, or nullopt with one sentence naming every folder tried in *error.
// `program` is the running executable (empty: no installed place is tried).
std::optional<std::filesystem::path> findAssets(const std::string& assetsOption,
                                                const std::filesystem::path& program,
                                                std::string* error);

}  // namespace lantern
