#pragma once
// Where the tests find the reviewed word lists and the committed assets (the test runner starts in
// the source root; CTest also passes both paths in the environment).

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lantern::content::testing {

inline std::filesystem::path listsDir() {
  const char* env = std::getenv("LANTERN_CONTENT_LISTS");
  return env ? std::filesystem::path(env) : std::filesystem::path("tools/content/lists");
}

inline std::filesystem::path assetsDir() {
  const char* env = std::getenv("LANTERN_CONTENT_ASSETS");
  return env ? std::filesystem::path(env) : std::filesystem::path("assets/Resources");
}

// The skip message of a test that needs the generator's Debian inputs: what is missing, and the
// command that installs it.
inline std::string inputsMissing(const std::string& what) {
  return what + " -- install the content generator's inputs with `scripts/setup --content` (README, Level content)";
}

}  // namespace lantern::content::testing
