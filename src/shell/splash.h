#pragma once
// The start-up screen "Splash" and its configuration step (download, cache, shipped copy).
//
// On the Splash screen the component runs the whole start-up (start(), in this order): the
// analytics start, the waiting bar, the first-launch keys (GameData::Start), the background load
// of the home screen "Start_0" with its activation held, the initialisation routine (the
// configuration step below, then the content when no configuration was accepted, the canvas size,
// the bar to 0.6), the network report, the connectivity probe, and the app-open ad when an
// interstitial was attempted in an earlier run. The finish routine fills the bar and lets the home
// screen replace the splash, showing the app-open ad over it when one loaded within 5 s.
// With nothing to download the bar does not animate: the splash is up only while loading lasts.
//
// A Splash that only runs the configuration step (the start straight into a level) is put on a
// view of its own and UpdateApp() is called at once; its start() then does nothing more.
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
#include "platform/core/event_list.h"
#include "platform/core/routine.h"

namespace lantern {

class Image;
class View;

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

  // How long the splash waits for an app-open ad before going on without it.
  static constexpr double kOpenAdMaxWait = 5.0;
  static constexpr const char* kHomeScreen = "Start_0";

  // ---- the screen's fields ----
  View* BG = nullptr;            // its rectangle gives the canvas size
  Image* processBar = nullptr;   // filled to `process`
  float process = 0.1f;
  bool showOpenAd = false;
  bool openAdLoaded = false;
  bool sceneReady = false;

  // ---- start-up hooks the app and later services fill ----
  // The configuration source of this run (the app sets it before the screen is built).
  static inline ConfigSource startupSource;
  // Starts the analytics service (its readiness comes later, on its own).
  static inline std::function<void()> analyticsStart;
  // Reports whether a network is connected.
  static inline std::function<void()> networkConnect;
  // No ad SDK in this run (--ads off): no app-open ad is asked for.
  static inline bool adsOff = false;
  // Times of the start-up, in seconds of the engine's clock, for the logs and tests: when the
  // configuration step ended and when the home screen was allowed to take over (< 0: not yet).
  static inline double configDoneAt = -1;
  static inline double activationAt = -1;
  // Whether the last home-screen activation showed the app-open ad.
  static inline bool activatedWithAd = false;
  // The last configuration step of this run (either kind of Splash): over, and its source.
  static inline bool lastStepDone = false;
  static inline std::string lastAcceptedFrom;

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

  // After the configuration step: without an accepted configuration the content is read here and
  // every shipped level is released; in any case the playable count is bounded by the levels
  // shipped.
  static void afterConfig();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // The home screen could not be built: a card says so, with a quit button; the back key quits
  // too. Up: the card is shown.
  void showHomeProblem();
  bool homeProblemShown() const { return homeProblem_; }

  // The app-open ad loaded / the 5 s wait is over (public for the timer and the event).
  void OnOpenAdLoaded();
  void OpenAdMaxWait();

  static void reset();
  // The template type "Splash" with the fields BG and processBar.
  static void registerType(class ComponentRegistry& registry);

 private:
  Routine waitingBar();
  Routine initRoutine();
  Routine finishRoutine(bool withAd);
  void showProcess();

  bool updateStarted_ = false;
  bool downloadWaited_ = false;
  bool finishing_ = false;
  SubscriptionId openAdSubscription_ = 0;

  void downloaded(bool ok, unsigned long long request);
  // Steps 5 and 6: the cache or the shipped copy when nothing is accepted, else the cache write.
  void settle(const std::string& downloadedText, bool downloadAccepted);
  void finish();
  static void quitGame();
  bool homeProblem_ = false;
};

// Writes `text` to `path` through a temporary file in the same folder and a rename. False (with
// the cause logged) when any step fails; the old file is then untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text);

}  // namespace lantern
