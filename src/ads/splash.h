#pragma once
// Fetching the remote configuration at start-up: download, cache, shipped copy (Splash: the
// start-up screen, whose steps these are).
//
// UpdateApp() tries, in this order, and accepts the first text that is a configuration:
//   1. the download of <server>/WordServer/lanternhub_config.json over verified HTTPS, within 4 s
//      and the size limit (a leading UTF-8 byte-order mark is skipped);
//   2. the cache "lanternhub_config" in the data folder (the last download that was accepted);
//   3. the shipped "Config/BeanConfig" -- only when there is no cache text at all: a cache that is
//      not a configuration leaves the game without one, and it still starts and plays.
// An accepted download replaces the cache (written to a temporary file and renamed, so the cache
// is never half-written). An empty server address means no download (logged once) and no
// waiting: the whole step finishes inside UpdateApp(). A plain http:// address is refused.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace lantern {

// Where the configuration comes from.
struct ConfigSource {
  // The server's base address ("https://host/path/"); empty: no download.
  std::string baseUrl;
  // A CA bundle to trust (a self-hosted server); empty: the system's.
  std::string caBundle;
  // The data folder holding the cache.
  std::filesystem::path dataDir;
};

class Splash : public Component {
 public:
  static constexpr const char* kConfigPath = "WordServer/lanternhub_config.json";
  static constexpr const char* kCacheName = "lanternhub_config";
  // A configuration is a few kilobytes; anything this large is not one.
  static constexpr std::size_t kMaxConfigBytes = 256 * 1024;

  ConfigSource source;
  // A configuration was accepted.
  bool isUpdateFinish = false;
  // The whole step is over (accepted or not); `onFinished` has run.
  bool configStepDone = false;
  // Runs once when the step is over.
  std::function<void()> onFinished;
  // Where the accepted configuration came from: "download", "cache", "shipped" or "" (none).
  std::string acceptedFrom;

  // Starts the step (see above).
  void UpdateApp();
  // Parses `json` and, when it is a configuration, hands it to NewCelue (which derives the
  // strategies). True when accepted.
  bool SetUpdateConfig(std::string_view json);

  // The download address for a base address, or "" with the reason in *why (empty base, not
  // https).
  static std::string configUrl(std::string_view base, std::string* why);
  // The text of a downloaded body: from its fourth byte when it starts with the byte-order mark,
  // else the whole body; a body shorter than the mark is empty.
  static std::string bodyText(std::string_view body);
  std::filesystem::path cachePath() const { return source.dataDir / kCacheName; }

 private:
  void downloaded(bool ok, unsigned long long request);
  // Steps 5 and 6: the cache or the shipped copy when nothing is accepted, else the cache write.
  void settle(const std::string& downloadedText, bool downloadAccepted);
  void finish();
};

// Writes `text` to `path` through a temporary file in the same folder and a rename. False (with
// the cause logged) when any step fails; the old file is then untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text);

}  // namespace lantern
