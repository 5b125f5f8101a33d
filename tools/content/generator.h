#pragma once
// The content run: read the Debian data, build the five assets, check them, write the archives.

#include <cstdint>
#include <filesystem>
#include <string>

#include "content_check.h"

namespace lantern::content {

inline constexpr std::uint64_t kDefaultSeed = 20240601;

struct Inputs {
  std::filesystem::path scowlDir = "/usr/share/dict/scowl";
  std::filesystem::path wordnetDir = "/usr/share/wordnet";
  std::filesystem::path bibleData = "/usr/lib/bible.data";
};

// One asset: where it goes under the resources folder and the name of its single entry.
struct AssetFile {
  const char* path;  // relative to assets/Resources
  const char* entry;
};
inline constexpr AssetFile kLevelAsset{"English/en_level.zip", "en_level.txt"};
inline constexpr AssetFile kBonusAsset{"English/en_bonus.zip", "en_bonus.txt"};
inline constexpr AssetFile kSpecialAsset{"English/en_special.zip", "en_special.txt"};
inline constexpr AssetFile kBibleAsset{"bible.zip", "bible.txt"};
inline constexpr AssetFile kSpaceAsset{"space.zip", "space.json"};

// "" when every input is present, else a message naming the missing package.
std::string missingInput(const Inputs& in);

// Builds the asset texts; `progress` gets one line per step. Throws std::runtime_error.
// `reference`, when given, receives what the check needs from the same data.
AssetTexts generateTexts(const Inputs& in, const std::filesystem::path& listsDir,
                         std::uint64_t seed, void (*progress)(const std::string&),
                         ContentReference* reference = nullptr);

// The common words and chapter lengths the check measures the texts against, from the Debian
// data. Throws std::runtime_error when an input is missing.
ContentReference loadReference(const Inputs& in, const ReviewedLists& lists,
                               void (*progress)(const std::string&));

// Writes the five archives under `resourcesDir`. Throws std::runtime_error.
void writeAssets(const AssetTexts& texts, const std::filesystem::path& resourcesDir,
                 const std::string& password, std::uint64_t seed);

// Reads the five archives back with libzip. Throws std::runtime_error naming a broken asset.
AssetTexts readAssets(const std::filesystem::path& resourcesDir, const std::string& password);

}  // namespace lantern::content
