#pragma once
// Resource paths as the game writes them ("English\en_level", "Prefabs\theme\Theme_Pause",
// "Localization/English/") mapped onto files under one resource root (assets/Resources).
//
// Like the engine the game was designed for, a resource path has no extension: the loader finds the
// file whose name matches with any known extension. Paths may use '\' or '/'. A path that tries to
// leave the root ("..", an absolute path) is refused.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class Resources {
 public:
  explicit Resources(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // The file behind a resource path, or nullopt when there is none (or the path is refused).
  std::optional<std::filesystem::path> resolve(std::string_view resourcePath) const;

  // Whole file as bytes / text; nullopt when missing or unreadable.
  std::optional<std::vector<std::uint8_t>> readBytes(std::string_view resourcePath) const;
  std::optional<std::string> readText(std::string_view resourcePath) const;

  // The resource paths (without extension, '/'-separated) of the files directly in a folder,
  // sorted by name so that "first file wins" rules are repeatable.
  std::vector<std::string> listFolder(std::string_view folderPath) const;

  // The extensions tried, in order, when a path names no existing file as written.
  static const std::vector<std::string>& knownExtensions();

  // "A\\B/c" -> "A/B/c"; empty when the path is absolute or climbs out with "..".
  static std::string normalise(std::string_view resourcePath);

 private:
  std::filesystem::path root_;
};

// The folder the game's resources are read from: the one the run chose (setResourceRoot) when it
// did, else $LANTERN_ASSETS/Resources when set, else the assets folder of the source tree the
// program was built from.
std::filesystem::path defaultResourceRoot();
// The run's choice of resource folder, made once at start (empty: back to the rule above).
void setResourceRoot(std::filesystem::path root);

}  // namespace lantern
