/*
 * Picks candidate folders from a single source, in the order of the option, the environment
 * variable and the built-in places, and returns the first that passes the template check. No
 * result is remembered, so each call looks at the disk again.
 */
#include "app/asset_location.h"

#include <cstdlib>

#include "app/level_start.h"
#include "build_config.h"
#include "platform/res/resources.h"
#include "platform/ui/screens.h"

namespace lantern {

namespace fs = std::filesystem;

namespace {

bool holdsGame(const fs::path& resources) {
  std::error_code ec;
  // The error_code overload turns a missing or unreadable folder into a plain no instead of an
  // exception.
  return fs::is_directory(resources, ec) &&
         Resources(resources).resolve(ScreenManager::templatePath(kLevelScreen)).has_value();
}

// A folder given by the player: its Resources folder, or the folder itself if it is one.
std::vector<fs::path> given(const fs::path& dir) { return {dir / "Resources", dir}; }

}  // namespace

std::optional<fs::path> findAssets(const std::string& assetsOption, const fs::path& program,
                                   std::string* error) {
  std::vector<fs::path> tried;
  std::string how;
  if (!assetsOption.empty()) {
    tried = given(fs::absolute(assetsOption));
    how = " (from --assets)";
  } else if (const char* env = std::getenv("LANTERN_ASSETS"); env && *env) {
    tried = given(fs::absolute(env));
    how = " (from LANTERN_ASSETS)";
  } else {
    if (!program.empty()) {
      // Two parent steps drop the file name and its folder, so /opt/x/bin/game leads to
      // /opt/x/share/lantern-letters/Resources.
      tried.push_back(program.parent_path().parent_path() / "share" / "lantern-letters" /
                      "Resources");
    }
    tried.push_back(fs::path(LANTERN_SOURCE_ASSETS) / "Resources");
  }
  for (const fs::path& dir : tried) {
    if (holdsGame(dir)) return dir.lexically_normal();
  }
  // Reached only when every candidate failed; error must not be null here.
  std::string list;
  for (const fs::path& dir : tried) {
    list += (list.empty() ? "" : ", ") + dir.lexically_normal().string();
  }
  *error = "no game assets found" + how + "; looked in " + list +
           " (give the folder that holds Resources with --assets DIR)";
  return std::nullopt;
}

}  // namespace lantern
