/*
 * Maps extensionless resource names to files in two steps: normalise() cleans the path or refuses
 * it by returning an empty string, then resolve() probes the disk under root_. Both read calls go
 * through resolve(), and listFolder() returns names that can be passed back to it. The functions
 * at the end pick the default root from a process-wide choice, the environment or the build's
 * setting.
 */
#include "platform/res/resources.h"

#include "build_config.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace lantern {

namespace fs = std::filesystem;

Resources::Resources(fs::path root) : root_(std::move(root)) {}

const std::vector<std::string>& Resources::knownExtensions() {
  // ".flac": the browser build's sounds, packed losslessly in place of the WAV files.
  static const std::vector<std::string> exts = {".json", ".txt", ".zip", ".bytes",
                                                ".png",  ".svg", ".ogg", ".wav",
                                                ".flac", ".ttf", ".otf"};
  return exts;
}

std::string Resources::normalise(std::string_view resourcePath) {
  std::string out(resourcePath);
  // Done first, so the checks below need to look for '/' only.
  std::replace(out.begin(), out.end(), '\\', '/');
  while (!out.empty() && out.back() == '/') out.pop_back();
  if (!out.empty() && out.front() == '/') return {};
  // Refuse any ".." segment: resource paths never climb.
  std::size_t start = 0;
  // Compares whole segments: "a/../b" yields "a", then "..", and is refused, while "a..b" is one
  // segment and passes.
  while (start <= out.size()) {
    std::size_t end = out.find('/', start);
    if (end == std::string::npos) end = out.size();
    if (out.compare(start, end - start, "..") == 0) return {};
    start = end + 1;
  }
  return out;
}

std::optional<fs::path> Resources::resolve(std::string_view resourcePath) const {
  std::string rel = normalise(resourcePath);
  if (rel.empty()) return std::nullopt;
  std::error_code ec;
  fs::path exact = root_ / rel;
  // The path as written wins, so a name that already carries its extension works.
  if (fs::is_regular_file(exact, ec)) return exact;
  for (const std::string& ext : knownExtensions()) {
    fs::path candidate = exact;
    // Appends rather than replaces, so "a.b" is tried as "a.b.json". With both a .json and a .txt
    // present, the earlier one in the list is taken.
    candidate += ext;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::readBytes(std::string_view resourcePath) const {
  auto file = resolve(resourcePath);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> Resources::readText(std::string_view resourcePath) const {
  auto bytes = readBytes(resourcePath);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::vector<std::string> Resources::listFolder(std::string_view folderPath) const {
  std::vector<std::string> out;
  std::string rel = normalise(folderPath);
  // An empty result from a non-empty argument means refusal; an empty argument lists the root
  // itself.
  if (rel.empty() && !folderPath.empty()) return out;
  std::error_code ec;
  fs::path dir = root_ / rel;
  // With the error code, a missing folder gives an empty list instead of an exception.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    std::string stem = entry.path().stem().string();
    out.push_back(rel.empty() ? stem : rel + "/" + stem);
  }
  std::sort(out.begin(), out.end());
  // "a.json" and "a.txt" both become "a"; unique() drops only neighbours, hence the sort before
  // it.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

namespace {
fs::path& chosenRoot() {
  static fs::path root;
  return root;
}
}  // namespace

void setResourceRoot(fs::path root) { chosenRoot() = std::move(root); }

fs::path defaultResourceRoot() {
  // The chosen folder is used as it is, whereas the two fallbacks append "Resources". An empty
  // environment variable counts as unset.
  if (!chosenRoot().empty()) return chosenRoot();
  if (const char* env = std::getenv("LANTERN_ASSETS"); env && *env) return fs::path(env) / "Resources";
  return fs::path(LANTERN_SOURCE_ASSETS) / "Resources";
}

}  // namespace lantern
