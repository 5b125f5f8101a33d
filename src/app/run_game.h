#pragma once
// One run of the game: the data folder, the log, the preferences, the engine and the backends,
// wired together and handed to the game through platform().
//
// main() calls runGame(); the scenario runner drives a GameRun frame by frame instead of letting
// it loop. Exit codes: 0 a normal end; 1 and 2 from a scenario (an unmet expectation, a broken
// script); 3 when the run cannot start (no data folder, no window, an unreadable script); 4 when
// it stopped on an unexpected error (logged).
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "shell/splash.h"
#include "app/options.h"

namespace lantern {

class AnalyticsSdk;
class AudioService;
class BackgroundReader;
class Clock;
class ComponentRegistry;
class DataDirLock;
class DeviceServices;
class Engine;
class FakeClock;
class HttpClient;
class HouseAdSdk;
class LocalNotifications;
class NotificationPresenter;
class HouseAdCards;
class InputSystem;
class OffscreenRenderer;
class Preferences;
class Renderer;
class Resources;
class SceneRenderer;
class ScreenManager;
class SdlDeviceServices;
class SpeechService;
class SdlWindowRenderer;
class TemplateLibrary;
class TweenRunner;
class View;

// The program's exit codes besides 0 (and the scenario runner's 1 and 2, the command line's 2).
inline constexpr int kExitCannotStart = 3;
inline constexpr int kExitUnexpectedError = 4;
// A window was asked for and there is no display to show it on.
inline constexpr int kExitNoDisplay = 5;

// SDL's video drivers that show nothing to anybody (offscreen, dummy) are no display.
bool isDisplayDriver(const char* driver);

class GameRun {
 public:
  // Opens the data folder, the log and the store, picks the backends and fills platform().
  // Null, with the reason in *error, when the run cannot start.
  // *exitCode (when given) says which failure it was: kExitNoDisplay or kExitCannotStart.
  static std::unique_ptr<GameRun> open(const Options& options, std::string* error,
                                       int* exitCode = nullptr);
  // Tears down the screens first (their components may still save or play), then the services,
  // and empties platform().
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Loads the first screen; the game is running from here on. False (logged) when no screen
  // could be opened.
  bool startGame();
  // Headless: steps the fake clock and runs one frame (none while the app is paused: a phone runs
  // no frames in the background, though its time passes). False once the game asked to quit.
  bool frame(double seconds);
  // Window: runs frames until the window is closed or the game quits. Headless without a
  // script: runs fake-clock frames as fast as possible until the game quits or a SIGINT/SIGTERM.
  void loop();

  // Writes what the screen shows as a PNG (headless: drawn offscreen on demand). False with the
  // cause in *error (when given), which is also logged.
  bool captureScreen(const std::filesystem::path& png, std::string* error);

  bool quitRequested() const { return quit_; }
  bool headless() const { return headless_; }
  std::uint64_t seed() const { return seed_; }

  Engine& engine() { return *engine_; }
  InputSystem& input() { return *input_; }
  Preferences& prefs() { return *prefs_; }
  Renderer& renderer() { return *renderer_; }
  SceneRenderer& scene() { return *scene_; }
  ScreenManager& screens() { return *screens_; }
  ComponentRegistry& components() { return *components_; }
  // The desktop ad SDK and its cards (never null after open()).
  HouseAdSdk& adSdk() { return *adSdk_; }
  HouseAdCards& adCards() { return *adCards_; }
  // Frames the window has presented (0 headless).
  std::uint64_t framesPresented() const;
  // The root of the current screen, which scenario paths start from (the canvas before any).
  View& screenRoot();
  std::string screenName() const;

 private:
  GameRun() = default;
  bool chooseBackends(const Options& options, std::string* error);
  bool noDisplay_ = false;
  bool startAds(const Options& options, std::string* error);
  void pollWindowEvents();
  void windowLoop();
  // After each frame shown (presented in the window, run headless): the start-up log lines.
  void noteFrameShown();
  // Headless with a configuration server: real-paced frames until the download is over.
  void waitForDownload();

  bool headless_ = false;
  bool drawHeadless_ = false;  // headless frames drawn offscreen (start-up measurements)
  bool quit_ = false;
  ConfigSource configSource_;
  std::string startScreen_;  // --start; "" for the splash
  // Whether the first screen opened; unset while the configuration step still runs.
  std::optional<bool> opened_;
  std::uint64_t seed_ = 0;
  bool firstFrameLogged_ = false;
  bool levelShownLogged_ = false;   // the level screen was loaded once
  bool levelShownPending_ = false;  // ... and its first frame is still to come
  bool homeShownLogged_ = false;    // the same for the home screen
  bool homeShownPending_ = false;
  // When the window loop next gives freed memory back (a while after a screen change).
  static constexpr double kTrimAfterScreenSeconds = 2;
  double trimMemoryAt_ = std::numeric_limits<double>::infinity();

  // Declared in the order they are made; destroyed in reverse, so the engine (and every
  // component) goes before the services components use.
  std::unique_ptr<DataDirLock> dataLock_;  // held until everything that writes the folder is gone
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Renderer> renderer_;   // draws every frame: the window, or null when headless
  SdlWindowRenderer* window_ = nullptr;  // renderer_, when it is a window
  // Keeps where the window is (size, place, full screen) for the next start.
  void saveWindowPlacement();
  std::unique_ptr<OffscreenRenderer> offscreen_;  // headless screenshots, made on first use
  std::unique_ptr<AudioService> audio_;
  std::unique_ptr<SpeechService> speech_;  // reading aloud; goes before the engine and the audio
  std::unique_ptr<SdlDeviceServices> device_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<AnalyticsSdk> analytics_;  // outlives the engine: components report to it
  std::unique_ptr<LocalNotifications> notifications_;  // outlive the engine: the reminders use them
  std::unique_ptr<NotificationPresenter> notifier_;
  std::unique_ptr<HouseAdSdk> adSdk_;  // outlives the engine: the ad service's client calls it
  HouseAdCards* adCards_ = nullptr;
  std::unique_ptr<Clock> clock_;
  FakeClock* fakeClock_ = nullptr;  // clock_, when headless
  std::unique_ptr<ComponentRegistry> components_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<TweenRunner> tweens_;       // steps every tween in the engine's Tweens phase
  std::unique_ptr<BackgroundReader> reader_;  // hands its results over in the Update phase
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<ScreenManager> screens_;
};

// Builds the run the options ask for, plays it (the window loop, or the scenario) and returns
// the process exit code.
int runGame(const Options& options);

}  // namespace lantern
