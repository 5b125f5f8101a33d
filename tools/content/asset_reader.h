#pragma once
// Opens a content archive the way the game does (libzip with the asset password), so the checks
// run against what a player's device would actually read.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lantern::content {

struct ArchiveText {
  std::vector<std::string> entryNames;
  std::string text;  // the last entry's text
};

// nullopt when the archive cannot be opened or an entry cannot be read; `error` says why.
std::optional<ArchiveText> readArchive(const std::vector<std::uint8_t>& bytes,
                                       const std::string& password, std::string& error);
std::optional<ArchiveText> readArchiveFile(const std::filesystem::path& file,
                                           const std::string& password, std::string& error);

}  // namespace lantern::content
