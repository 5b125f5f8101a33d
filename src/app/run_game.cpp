#include "app/run_game.h"

#include <SDL.h>
#include <spdlog/spdlog.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/game_components.h"
#include "daily/daily_components.h"
#include "stats/player_stats.h"
#include "stats/stats_components.h"
#include "dictionary/dictionary_panels.h"
#include "dictionary/dictionary_value.h"
#include "state/read_puzzle.h"
#include "state/wall_clock.h"
#include "shell/splash.h"
#include "app/daily_commands.h"
#include "app/stats_commands.h"
#include "app/level_start.h"
#include "app/page_hooks.h"
#include "app/play_commands.h"
#include "app/scenario.h"
#include "app/scenario_engine.h"
#include "app/store_notice.h"
#include "app/strategy_command.h"
#include "app/ad_commands.h"
#include "app/clock_command.h"
#include "app/analytics_commands.h"
#include "build_config.h"
#include "platform/anim/tween_runner.h"
#include "platform/audio/audio.h"
#include "platform/audio/speech.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/frame_pacer.h"
#include "platform/device/device.h"
#include "platform/device/process.h"
#include "platform/device/sdl_device.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/core/background.h"
#include "platform/net/curl_http.h"
#include "platform/sdk/house_sdk.h"
#include "platform/sdk/jsonl_analytics.h"
#include "analytics/flurry_manager.h"
#include "ads/ad.h"
#include "ads/house_cards.h"
#include "bible/bible_panels.h"
#include "aids/finish_parent.h"
#include "platform/device/time_zone_country.h"
#include "shell/short_notice.h"
#include "shell/tanchuang.h"
#include <fstream>
#include <limits>
#include <sstream>
#include "platform/platform.h"
#include "platform/res/background_reader.h"
#include "platform/res/resources.h"
#include "platform/store/data_dir.h"
#include "platform/store/log.h"
#include "app/asset_location.h"
#include "app/save_transfer.h"
#include "platform/store/preferences.h"
#include "platform/store/storage_sync.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/page_back.h"
#include "platform/ui/screens.h"
#include "platform/ui/templates.h"
#include "play/board_components.h"
#include "shell/home/theme_start.h"
#include "shell/home_screen.h"
#include "platform/device/notifications.h"
#include "shell/quit_panl.h"
#include "shell/theme_setting.h"
#include "shell/tuisong.h"
#include "shell/sound_players.h"
#include "state/share_class.h"

namespace lantern {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPreferencesFile = "preferences.db";
// Where the window was left: "x,y,w,h,full" (platform/gfx/window_placement.h).
constexpr const char* kWindowKey = "WindowPlacement";
// The screen the game opens with, and the one it opens when that has no template yet.
constexpr const char* kStartScreen = "Splash";
constexpr const char* kHomeScreen = "Start_0";
// Headless pictures are drawn at half the reference size: the same layout, a quarter the pixels.
constexpr int kHeadlessWidth = 540;
constexpr int kHeadlessHeight = 960;
// How long a scripted run waits for the configuration step: past the download's own time-out.
constexpr int kConfigWaitFrames = 60 * 8;
// How often a window at rest polls a download under way.
constexpr double kHttpPollSeconds = 0.01;
constexpr double kAudioPollSeconds = 0.02;

std::atomic<bool> gStopSignal{false};
// SIGUSR1 asks a window run to log how many frames it ran and presented (the measurement scripts
// read it).
std::atomic<bool> gStatsSignal{false};

// Every component type a template may name, and the start-up's background steps.
void prepareGame(ComponentRegistry& registry) {
  registerGameComponents(registry);
  // The definitions are read with the level content, once the configuration is accepted, on a
  // thread of their own: nothing before the level screen looks a word up, and the home screen
  // comes up without waiting for them.
  ReadPuzzle::startupSteps.dictionary = [] { readDictionaryInBackground(); };
}

extern "C" void onStopSignal(int) { gStopSignal = true; }
// A signal cannot end SDL's wait for events (it waits again), so the handler writes to a pipe and
// a thread that reads it wakes the loop the ordinary way.
int gStatsPipe[2] = {-1, -1};
// The event that ends the wait: it asks for no frame, so counting frames does not add one.
Uint32 gStatsEvent = static_cast<Uint32>(-1);
extern "C" void onStatsSignal(int) {
  gStatsSignal = true;
  if (gStatsPipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(gStatsPipe[1], &byte, 1);
  }
}

// Listens for SIGUSR1 while the window loop runs.
class StatsSignal {
 public:
  StatsSignal() {
    gStatsSignal = false;
    gStatsEvent = SDL_RegisterEvents(1);
    if (gStatsEvent == static_cast<Uint32>(-1) || pipe(gStatsPipe) != 0) return;
    reader_ = std::thread([] {
      char byte = 0;
      while (read(gStatsPipe[0], &byte, 1) == 1 && byte == 1) {
        SDL_Event event{};
        event.type = gStatsEvent;
        SDL_PushEvent(&event);
      }
    });
    old_ = std::signal(SIGUSR1, onStatsSignal);
  }
  ~StatsSignal() {
    if (!reader_.joinable()) return;
    std::signal(SIGUSR1, old_);
    const char stop = 0;
    [[maybe_unused]] ssize_t n = write(gStatsPipe[1], &stop, 1);
    reader_.join();
    close(gStatsPipe[0]);
    close(gStatsPipe[1]);
    gStatsPipe[0] = gStatsPipe[1] = -1;
  }
  StatsSignal(const StatsSignal&) = delete;
  StatsSignal& operator=(const StatsSignal&) = delete;

 private:
  std::thread reader_;
  void (*old_)(int) = SIG_DFL;
};

}  // namespace

namespace {
constexpr const char* kNoDisplayMessage =
    "no display found: run under a desktop session or use --headless";
}  // namespace

bool isDisplayDriver(const char* driver) {
  if (!driver || !*driver) return false;
  const std::string name(driver);
  return name != "offscreen" && name != "dummy";
}

std::unique_ptr<GameRun> GameRun::open(const Options& options, std::string* error,
                                       int* exitCode) {
  if (exitCode) *exitCode = kExitCannotStart;
  std::unique_ptr<GameRun> run(new GameRun());
  run->headless_ = options.headless;

  if (!ensureDir(options.dataDir, error)) return nullptr;
  // Before the log: a second copy must not write into the first one's log either.
  run->dataLock_ = DataDirLock::acquire(options.dataDir, error);
  if (!run->dataLock_) return nullptr;
  initLogging(options.dataDir);
  spdlog::info("[App]: Lantern Letters starting, data folder {}", options.dataDir.string());

  // Without its assets the game has nothing to show; say where they were looked for, once,
  // rather than a warning for every picture, sound and text that is not there.
  const std::optional<fs::path> found = findAssets(options.assets, executablePath(), error);
  if (!found) return nullptr;
  const fs::path assets = *found;
  setResourceRoot(assets);
  spdlog::info("[App]: assets from {}", assets.string());
  run->prefs_ = Preferences::open(options.dataDir / kPreferencesFile);
  if (!storageKept()) {
    spdlog::error("[App]: the data folder is not kept after this page (see the [saves] lines)");
    run->prefs_->tellPlayer(StoreNotice::NotKept);
  }
  run->resources_ = std::make_unique<Resources>(assets);
  if (!run->chooseBackends(options, error)) {
    if (exitCode && run->noDisplay_) *exitCode = kExitNoDisplay;
    return nullptr;
  }

  if (run->headless_) {
    auto fake = std::make_unique<FakeClock>();
    run->fakeClock_ = fake.get();
    run->clock_ = std::move(fake);
  } else {
    run->clock_ = std::make_unique<RealClock>();
  }
  run->engine_ = std::make_unique<Engine>(*run->clock_);
  // Headless, the calendar moves with the game's own clock: an hour waited is an hour on the
  // calendar, and the scenario's "clock" moves it further.
  if (run->fakeClock_) WallClock::follow(run->fakeClock_);
  run->seed_ =
      options.seed
          ? *options.seed
          : (static_cast<std::uint64_t>(std::random_device{}()) << 32 | std::random_device{}());
  run->engine_->seed(run->seed_);
  run->tweens_ = std::make_unique<TweenRunner>(*run->engine_);
  run->reader_ = std::make_unique<BackgroundReader>(*run->engine_, *run->resources_);
  spdlog::info("[App]: random seed {}{}", run->seed_, options.seed ? " (--seed)" : "");

  run->input_ = std::make_unique<InputSystem>(*run->engine_);
  // A landscape window shows the portrait canvas whole between bars; a tall phone's canvas grows.
  run->renderer_->fitToOutput();
  run->input_->setCanvasMapping(run->renderer_->mapping());
  run->engine_->addPhaseHook(Phase::Update, [r = run.get()] {
    r->http_->poll();
    // A sound device still opening in the background is looked at again soon.
    if (r->audio_->poll()) r->engine_->requestFrame(kAudioPollSeconds);
    // Transfers move only when polled; while one is under way the loop keeps looking.
    if (r->http_->pendingCount() > 0) r->engine_->requestFrame(kHttpPollSeconds);
  });
  // Reading aloud: espeak-ng when it is there, synthesised on a thread of its own. A headless run
  // (a fake clock running as fast as it can) waits for each utterance, so what it writes does
  // not depend on how fast the machine is.
  // The page has no espeak-ng (and no thread to synthesise on): reading aloud is unavailable
  // there, and the game hides its buttons as it does wherever speech cannot be made. So is it in
  // a run on one thread, as the browser's.
  std::unique_ptr<SpeechSynth> synth;
  if (defaultBackgroundMode() == BackgroundMode::Threaded) synth = createEspeakSynth();
  run->speech_ = std::make_unique<SpeechService>(std::move(synth), run->audio_.get(),
                                                 run->engine_.get());
  run->speech_->setWaitEachFrame(run->fakeClock_ != nullptr);
  if (!options.speechOut.empty()) run->speech_->setOutputDir(options.speechOut);
  run->scene_ = std::make_unique<SceneRenderer>(*run->engine_, *run->renderer_);
  // Headless, no one looks at a frame but a screenshot, and that records the scene itself.
  if (run->headless_ && !run->drawHeadless_) run->scene_->setDrawEveryFrame(false);
  // Going to the background may be the last thing a phone lets the app do: fold the store's
  // log into its file while there is time.
  run->engine_->onAppPause([r = run.get()](bool paused) {
    if (paused) r->prefs_->save();
  });

  // Pictures and fonts are read through this run's resources from here on.
  resetGraphicsAssets(run->resources_.get());
  run->components_ = std::make_unique<ComponentRegistry>();
  prepareGame(*run->components_);
  // The start-up screen reads these when it starts; the home screen is part of this build, so
  // the level screen's ways home are open.
  run->startScreen_ = options.start;
  Splash::startupSource = run->configSource_;
  // The splash's first step starts the analytics SDK; its sixth reports the network.
  Splash::analyticsStart = [] { FlurryManager::StartSdk(); };
  Splash::networkConnect = [] { FlurryManager::NetworkConnect(); };
  installStartupServices();
  HomeScreen::built = true;
  run->templates_ = std::make_unique<TemplateLibrary>(*run->resources_, *run->components_,
                                                      &graphicsAssets().sprites());
  run->screens_ = std::make_unique<ScreenManager>(*run->engine_, *run->templates_);
  run->screens_->attachInput(*run->input_);
  installStoreNotices(*run->engine_, *run->prefs_, *run->screens_, *run->templates_);
  // The first time the level screen is up, the frame that shows it tells how long that took.
  run->screens_->screenLoaded.subscribe([r = run.get()](const std::string& name) {
    // What the screen before it left behind goes back to the system once this one has settled.
    r->trimMemoryAt_ = r->engine_->now() + kTrimAfterScreenSeconds;
    if (name == kLevelScreen && !r->levelShownLogged_) {
      r->levelShownLogged_ = true;
      r->levelShownPending_ = true;
    }
    if (name == kHomeScreen && !r->homeShownLogged_) {
      r->homeShownLogged_ = true;
      r->homeShownPending_ = true;
    }
  });

  Platform& p = platform();
  p.engine = run->engine_.get();
  p.prefs = run->prefs_.get();
  p.resources = run->resources_.get();
  p.reader = run->reader_.get();
  p.device = run->device_.get();
  p.audio = run->audio_.get();
  p.speech = run->speech_.get();
  p.http = run->http_.get();
  p.templates = run->templates_.get();
  p.screens = run->screens_.get();
  p.input = run->input_.get();
  p.renderer = run->renderer_.get();
  p.dataDir = options.dataDir;
  p.analytics = run->analytics_.get();
  // The support mail reports the screen in pixels: the window's drawable size, or headless the
  // size its screenshots are drawn at.
  if (!run->startAds(options, error)) return nullptr;
  // Reminders are recorded in the data folder; a window shows the due ones on the desktop while it
  // is minimised (headless runs record only).
  run->notifications_ = std::make_unique<LocalNotifications>(options.dataDir);
#ifdef __EMSCRIPTEN__
  if (!run->headless_) run->notifier_ = makeBrowserPresenter();
#else
  if (!run->headless_) run->notifier_ = makeSessionBusPresenter();
#endif
  tuisong::service = run->notifications_.get();
  tuisong::presenter = run->notifier_.get();
  installTuisong(*run->engine_);
  ShareClass::screenPixels = [r = run.get()] {
    if (!r->window_) return std::pair{kHeadlessWidth, kHeadlessHeight};
    const Vec2 size = r->renderer_->outputSize();
    return std::pair{static_cast<int>(size.x), static_cast<int>(size.y)};
  };
  return run;
}

// The desktop ad SDK (house ads) and the ad service on a view that survives screen changes.
bool GameRun::startAds(const Options& options, std::string* error) {
  const std::string name = options.ads.empty() ? (headless_ ? "off" : "house") : options.ads;
  const auto mode = adsModeFromName(name).value_or(AdsMode::House);
  AdScript script = mode == AdsMode::Off ? AdScript::off() : AdScript::house();
  if (mode == AdsMode::Test) {
    script = AdScript{};
    if (!options.adsScript.empty()) {
      std::ifstream in(options.adsScript);
      if (!in) {
        *error = "cannot read the ad script " + options.adsScript;
        return false;
      }
      std::ostringstream text;
      text << in.rdbuf();
      script = AdScript::parse(text.str());
    }
  }
  spdlog::info("[App]: ads {}{}", name, options.adsScript.empty() ? "" : " (" + options.adsScript + ")");
  adSdk_ = std::make_unique<HouseAdSdk>(std::move(script));
  adSdk_->setAnalytics(analytics_.get());
  // With nothing to fill, the start-up does not wait for an app-open ad.
  Splash::adsOff = mode == AdsMode::Off;
  AD::adsSwitchedOff = mode == AdsMode::Off;
  View& adView = engine_->root().createChild("AD");
  adView.setPersistent(true);
  AD::ad.attach(adView, adSdk_.get());
  adCards_ = &adView.addComponent<HouseAdCards>();
  adCards_->setSdk(adSdk_.get());
  AD::ad.finishPanelNext = [] {
    if (finishparent* panel = finishparent::Instance.get()) panel->nextfunc();
  };
  // The word-meaning video's reward: the word it was offered for becomes bought and its meanings
  // open (straight away: the thank-you panel in between is not built).
  AD::ad.dictionaryFreeBuy = &DictionaryBuy::videoReward;
  wireHomeScreen(engine_->root());
  AD::pingUrl = LANTERN_PING_URL;
  // A button that could not open its page or the mail program says so.
  installShortNotices();
  // Panels fit above the banner while it is on screen.
  tanchuang::bannerShow = [] { return AD::bannerShow; };
  tanchuang::bannerHeight = [] { return AD::ad.GetSuggestBannerAdHeight(); };
  // The back key is the game's only while nothing covers it: the ad cover, or a full-screen house
  // ad (on a phone the ad's own screen takes the key).
  tanchuang::isADcovering = [sdk = adSdk_.get()] {
    return AD::isADcovering || sdk->showing() != ShowingAd::None;
  };
  // The banner's height is reported in screen pixels and scaled to the canvas.
  const float screenPixels = headless_ ? static_cast<float>(kHeadlessHeight) : renderer_->outputSize().y;
  AD::screenHeightPixels = screenPixels;
  AD::canvasHeight = engine_->root().rect().rectSize().y;
  adSdk_->setScreenHeight(static_cast<int>(screenPixels));
  engine_->addPhaseHook(Phase::Update, [r = this] {
    // A callback just delivered has left its news for the ad service's next poll, which must
    // come even when nothing else moves (the app-open ad loading over a resting splash).
    if (r->adSdk_->pump(r->engine_->time())) r->engine_->requestFrame();
    const double due = r->adSdk_->nextDue();
    if (due != std::numeric_limits<double>::infinity()) {
      r->engine_->requestFrame(std::max(0.0, due - r->engine_->time()));
    }
  });
  return true;
}

// The one place the backends are picked; each choice is logged with its reason.
bool GameRun::chooseBackends(const Options& options, std::string* error) {
  if (headless_) {
    // Frames are recorded but not drawn: a scripted run lives on its frame rate. Pictures are
    // drawn offscreen only when a screenshot asks for one.
    spdlog::info(
        "[App]: headless: null renderer (offscreen {}x{} for screenshots), silent audio, "
        "no network",
        kHeadlessWidth, kHeadlessHeight);
    // The start-up measurements draw every headless frame offscreen, as a window would, with
    // LANTERN_HEADLESS_DRAW=1.
    const char* draw = std::getenv("LANTERN_HEADLESS_DRAW");
    if (draw && std::string_view(draw) == "1") {
      auto offscreen = std::make_unique<OffscreenRenderer>(kHeadlessWidth, kHeadlessHeight);
      if (offscreen->ok()) {
        spdlog::info("[App]: headless frames are drawn offscreen (LANTERN_HEADLESS_DRAW)");
        drawHeadless_ = true;
        renderer_ = std::move(offscreen);
      }
    }
    if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
  } else {
    SdlWindowRenderer::Options look;
    look.remembered = true;
    const std::string saved = prefs_->getString(kWindowKey);
    look.placement = parsePlacement(saved);
    if (!saved.empty() && !look.placement) {
      spdlog::warn("[App]: the saved window place \"{}\" is not x,y,w,h,full; the window opens "
                   "centred",
                   saved);
    }
    auto window = std::make_unique<SdlWindowRenderer>(look);
    if (window->noDisplay()) {
      noDisplay_ = true;
      *error = kNoDisplayMessage;
      return false;
    }
    if (!window->ok()) {
      // A player without a screen gets a clear message rather than an invisible game.
      *error =
          std::string("cannot open a window (") + SDL_GetError() + "); --headless runs without one";
      return false;
    }
    // Without a desktop session SDL falls back to a driver that draws nowhere: the game would
    // run unseen at full speed. Only --headless runs without a screen, and says so.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!isDisplayDriver(driver)) {
      noDisplay_ = true;
      *error = kNoDisplayMessage;
      spdlog::info("[App]: the video driver that opened is \"{}\"", driver ? driver : "");
      return false;
    }
    spdlog::info("[App]: window renderer ({}), SDL audio when a device opens, network on", driver);
    window_ = window.get();
    renderer_ = std::move(window);
  }
  // createAudio logs which one it made.
  audio_ = createAudio(!headless_);
  // Headless runs are tests and reproductions: they must not depend on the network, so the
  // remote configuration falls back to its cached or shipped copy, unless the run names a
  // configuration server itself.
  const bool network = !headless_ || options.configUrl.has_value();
  if (headless_ && network) spdlog::info("[App]: headless with --config-url: network on");
  http_ = createHttpClient(network);
  configSource_.baseUrl =
      options.configUrl ? *options.configUrl : (headless_ ? std::string() : LANTERN_CONFIG_URL);
  configSource_.caBundle = options.configCa;
  configSource_.dataDir = options.dataDir;

  device_ = std::make_unique<SdlDeviceServices>(options.dataDir);
  // Analytics and attribution events: a JSON-lines file in the data folder, written by a thread of
  // its own; or nowhere.
  if (options.analytics) {
    analytics_ = std::make_unique<JsonlAnalytics>(options.dataDir);
    spdlog::info("[App]: analytics events to {}", (options.dataDir / JsonlAnalytics::kFileName).string());
  } else {
    analytics_ = std::make_unique<DroppingAnalytics>();
    spdlog::info("[App]: analytics off (--analytics off): events are dropped");
  }
  // The desktop stands in for the phone's network country: --country, else the locale's
  // territory, else the country of the time zone the machine is set to.
  std::string country;
  std::string source;
  if (options.country) {
    country = *options.country;
    source = "--country";
  } else {
    country = countryFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    source = "the locale's territory";
    if (country.empty()) {
      const char* tz = std::getenv("TZ");
      const std::string zone = timeZoneName(tz);
      country = zone.empty() ? std::string() : countryOfTimeZone(zone);
      source = zone.empty() ? std::string("no locale territory, no time zone")
                            : "the time zone " + zone + (tz ? " (TZ)" : " (/etc/localtime)");
    }
  }
  for (char& c : country) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  spdlog::info("[App]: country \"{}\" ({})", country, source);
  device_->setCountryCode(country);
  device_->setCaptureHandler([this](const fs::path& png) { return captureScreen(png, nullptr); });
  device_->setQuitHandler([this] {
    spdlog::info("[App]: the game asked to quit");
    quit_ = true;
  });
  if (headless_) {
    device_->setUrlOpener([](const std::string& url) {
      spdlog::info("[App]: headless, not opening {}", url);
      return true;
    });
    // Nor the mail program: without a helper the mail goes to the opener above as a mailto.
    device_->setMailHelper({});
  }
  return true;
}

GameRun::~GameRun() {
  // A definitions read still under way reads this run's resources.
  waitForDictionary();
  // Components are destroyed with the engine; they may still save preferences or stop sounds.
  offscreen_.reset();
  screens_.reset();
  scene_.reset();
  input_.reset();
  const bool ours = engine_ && platform().engine == engine_.get();
  // Tweens are stepped by the engine: the runner goes first.
  tweens_.reset();
  reader_.reset();  // its hook is in the engine
  if (speech_) {
    // What is being said still reaches its file.
    speech_->waitIdle();
    speech_.reset();
  }
  engine_.reset();
  adSdk_.reset();
  // The game's statics belong to this run; the next one (tests make several) starts clean.
  Engine::resetStatics();
  templates_.reset();
  resetGraphicsAssets();
  if (prefs_) prefs_->save();
  if (ours) {
    platform() = Platform{};
    ShareClass::screenPixels = nullptr;
  }
}

bool GameRun::startGame() {
  // The player's counters run from the start of play (the scenario's set-up comes before).
  PlayerStats::start();
  const bool splash = startScreen_.empty() || startScreen_ == kStartScreen;
  if (splash && resources_->resolve(ScreenManager::templatePath(kStartScreen))) {
    if (screens_->load(kStartScreen)) {
      waitForDownload();
      return true;
    }
    spdlog::error("[App]: the {} screen is broken; opening {} after the start-up steps",
                  kStartScreen, kHomeScreen);
  }
  // Straight to a screen (--start, or no usable splash): the splash's bookkeeping first.
  const std::string target = splash ? kHomeScreen : startScreen_;
  FlurryManager::StartSdk();
  prepareLevelStart(*engine_);
  auto open = [this, target] {
    finishLevelStart();
    waitForDictionary();
    if (screens_->load(target)) return true;
    const std::string other = target == kLevelScreen ? kHomeScreen : kLevelScreen;
    spdlog::error("[App]: the {} screen is broken; opening {}", target, other);
    if (screens_->load(other)) return true;
    spdlog::error("[App]: no screen could be opened");
    return false;
  };
  const bool done = startConfigStep(*engine_, configSource_, [this, open] {
    opened_ = open();
    // Opened after a download in the window: a start without any screen ends the run.
    if (!*opened_ && !headless_) quit_ = true;
  });
  if (done) return opened_.value_or(false);
  if (!headless_) return true;  // the window runs; the screen opens after the download
  waitForDownload();
  return opened_.value_or(false);
}

void GameRun::waitForDownload() {
  // A scripted run with a configuration server: its frames run at the pace of real time until
  // the download is over, so the transfer gets the time it is given.
  if (!headless_ || configSource_.baseUrl.empty()) return;
  for (int i = 0; i < kConfigWaitFrames && !configStepDone(); ++i) {
    frame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
  }
}

bool GameRun::captureScreen(const fs::path& png, std::string* error) {
  auto fail = [&](std::string why) {
    spdlog::warn("[App]: no screenshot {}: {}", png.string(), why);
    if (error) *error = std::move(why);
    return false;
  };
  if (!png.parent_path().empty()) {
    std::error_code ec;
    fs::create_directories(png.parent_path(), ec);
  }
  if (window_) {
    return window_->saveScreenshot(png) || fail("could not write the file (see the log)");
  }
  if (!offscreen_) {
    offscreen_ = std::make_unique<OffscreenRenderer>(kHeadlessWidth, kHeadlessHeight);
    offscreen_->scaler() = renderer_->scaler();
    offscreen_->fitToOutput();
  }
  if (!offscreen_->ok()) return fail("no offscreen renderer (see the log)");
  // What the last frame left on the screen, drawn now.
  DrawList list;
  recordScene(engine_->root(), list);
  offscreen_->beginFrame(scene_->clearColor());
  offscreen_->submit(list);
  offscreen_->endFrame();
  return offscreen_->saveScreenshot(png) || fail("could not write the file (see the log)");
}

void GameRun::noteFrameShown() {
  // Each line comes once; flushed at once, since scripts that time the start watch the log.
  // Frames run while the configuration step keeps the screen from opening show nothing: the
  // first frame counted is the first with a screen on it.
  if (!firstFrameLogged_ && screens_->currentRoot()) {
    firstFrameLogged_ = true;
    spdlog::info("[App]: first frame after {} ms", msSinceProcessStart());
    spdlog::default_logger()->flush();
  }
  if (homeShownPending_) {
    homeShownPending_ = false;
    spdlog::info("[App]: home screen ready after {} ms", msSinceProcessStart());
    spdlog::default_logger()->flush();
  }
  if (levelShownPending_) {
    levelShownPending_ = false;
    spdlog::info("[App]: level ready after {} ms", msSinceProcessStart());
    spdlog::default_logger()->flush();
  }
}

std::uint64_t GameRun::framesPresented() const { return window_ ? window_->framesPresented() : 0; }

View& GameRun::screenRoot() {
  View* root = screens_->currentRoot();
  return root ? *root : engine_->root();
}

std::string GameRun::screenName() const { return screens_->currentScreen(); }

bool GameRun::frame(double seconds) {
  if (quit_) return false;
  if (fakeClock_) fakeClock_->step(seconds);
  // On the fake clock a background parse must not race the frames: whatever was asked for is
  // parsed before the next frame, so a scripted run takes the same path every time.
  if (fakeClock_) templates_->waitIdle();
  // On one thread (the browser's way, in a test) whatever the queues hold runs before the frame.
  while (runBackgroundSteps(0) > 0) {
  }
  // An app in the background gets no frames, as on a phone; its time still passes. Nor does a
  // game at rest, as in the window: a frame that nothing asked for would change nothing.
  if (!engine_->appPaused() && !(fakeClock_ && engine_->nextFrameDue() > engine_->now())) {
    engine_->frame();
    noteFrameShown();
  }
  return !quit_;
}

void GameRun::saveWindowPlacement() {
  if (!window_ || !prefs_) return;
  const std::string now = formatPlacement(window_->placement());
  if (prefs_->getString(kWindowKey) != now) prefs_->setString(kWindowKey, now);
}

void GameRun::pollWindowEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Whatever arrived (input, a window change, a worker's wake-up) gets a frame to show it.
    if (event.type != gStatsEvent) engine_->requestFrame();
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      // What a phone calls going to the background.
      case SDL_APP_WILLENTERBACKGROUND:
        engine_->pauseApp(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        engine_->pauseApp(false);
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
            window_->setVisible(false);
            engine_->pauseApp(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            window_->setVisible(true);
            if (engine_->appPaused()) engine_->pauseApp(false);
            break;
          // Hidden (another workspace): the game goes on but draws nothing.
          case SDL_WINDOWEVENT_HIDDEN:
            window_->setVisible(false);
            break;
          case SDL_WINDOWEVENT_SHOWN:
            window_->setVisible(true);
            break;
          // Uncovered: what the window showed may be gone, so the next frame presents.
          case SDL_WINDOWEVENT_EXPOSED:
            window_->invalidate();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input_->cancelAll();
            engine_->focusApp(false);
            saveWindowPlacement();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_->focusApp(true);
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
          window_->setFullscreen(!window_->fullscreen());
          saveWindowPlacement();
        }
        break;
      default:
        break;
    }
    input_->handleSdlEvent(event);
  }
  // The window may have been resized or moved to another screen since the last frame: the fit
  // follows its shape before the scene sizes the canvas for this frame.
  renderer_->fitToOutput();
  int points = 0, pixels = 0;
  SDL_GetWindowSize(window_->window(), &points, nullptr);
  SDL_GetRendererOutputSize(window_->sdlRenderer(), &pixels, nullptr);
  input_->setCanvasMapping(
      renderer_->mapping(),
      points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1);
}

namespace {

// Memory the allocator holds free (a screen's templates parsed on a worker, pictures decoded
// and handed to textures) is given back to the system: a window at rest should hold only what
// it uses.
void returnFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// In the page: the main thread's time given to the background queues at each turn of the loop.
[[maybe_unused]] constexpr double kPageBackgroundSeconds = 0.004;

#ifndef __EMSCRIPTEN__
// Sleeps until an event arrives or `seconds` have passed (for ever when infinite). The event stays
// in the queue for the next poll.
void waitForEvent(double seconds) {
  if (!(seconds < FramePacer::kNever)) {
    SDL_WaitEvent(nullptr);
    return;
  }
  // Rounded up: waking a little late costs nothing, waking early costs another wait.
  const double ms = std::ceil(seconds * 1000.0);
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(ms, 60'000.0)));
}

#endif

}  // namespace

void GameRun::windowLoop() {
  auto pacing = std::make_shared<FrameLoop>(window_->refreshRate());
  spdlog::info("[App]: drawing with {} on demand, at most {:.0f} frames a second",
               window_->driverName(), 1.0 / pacing->period());
  // Workers that hand something over end the wait through an event of our own.
  const Uint32 wakeEvent = SDL_RegisterEvents(1);
  if (wakeEvent != static_cast<Uint32>(-1)) {
    engine_->setWaker([wakeEvent] {
      SDL_Event event{};
      event.type = wakeEvent;
      SDL_PushEvent(&event);
    });
  }
  // One turn of the loop: events, then a frame if one is due. Answers how long the loop may sleep
  // before the next turn (0: go on at once).
  auto turn = [this, pacing]() -> double {
    pollWindowEvents();
    if (quit_) return 0;
    // A signal ends a wait early, so this is seen at once even at rest.
    if (gStatsSignal.exchange(false)) {
      // The process's own CPU time, for the measurement scripts to hold against /proc.
      rusage use{};
      getrusage(RUSAGE_SELF, &use);
      const long cpuMs = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000L +
                         (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000L;
      spdlog::info("[App]: frames so far: {} run, {} presented, {} pixels redrawn; cached layers "
                   "{} redrawn, {} kept; cpu {} ms; frames for: {}",
                   engine_->frameCount(), window_->framesPresented(), window_->pixelsRedrawnTotal(),
                   window_->layerRedraws(), window_->layerReuses(), cpuMs,
                   engine_->describeFrameCauses());
      spdlog::default_logger()->flush();
    }
    // Minimised: no frames until the window comes back; wake for its events only.
    if (engine_->appPaused()) return FramePacer::kNever;
    const double now = engine_->now();
    if (now >= trimMemoryAt_) {
      trimMemoryAt_ = FramePacer::kNever;
      returnFreedMemory();
    }
    const double due = engine_->nextFrameDue();
    const double wait = pacing->waitBefore(now, due);
    if (wait > 0) return wait;
    pacing->frameStarting(now, due);
    engine_->frame();
    pacing->frameEnded(window_->pictureChanged(), engine_->ambientFrame());
    if (window_->framesPresented() > 0) noteFrameShown();
    return 0;
  };
#ifdef __EMSCRIPTEN__
  // The page cannot sleep: the browser calls a turn from its animation callback, and between turns
  // the background queues get a few milliseconds of the main thread. The turn skips the frame
  // when nothing is due, so a game at rest draws nothing.
  installPageHooks(*this);
  catchPageBack(*input_);
  static std::function<void()> pageTurn;
  pageTurn = [this, turn] {
    runBackgroundSteps(kPageBackgroundSeconds);
    turn();
    if (quit_) {
      emscripten_cancel_main_loop();
      leavePageAfterQuit();
    }
  };
  emscripten_set_main_loop([] { pageTurn(); }, 0, 1);  // does not return
#else
  StatsSignal stats;
  while (!quit_) {
    const double wait = turn();
    if (wait > 0 && !quit_) waitForEvent(wait);
  }
  engine_->setWaker(nullptr);
  saveWindowPlacement();
  spdlog::info("[App]: the window was closed after {} frames, {} of them presented",
               engine_->frameCount(), window_->framesPresented());
#endif
}

void GameRun::loop() {
  if (window_) {
    windowLoop();
    return;
  }
  gStopSignal = false;
  auto oldInt = std::signal(SIGINT, onStopSignal);
  auto oldTerm = std::signal(SIGTERM, onStopSignal);
  while (!quit_ && !gStopSignal) frame(kScenarioFrameSeconds);
  if (gStopSignal) spdlog::info("[App]: stopped by a signal");
  std::signal(SIGINT, oldInt);
  std::signal(SIGTERM, oldTerm);
}

namespace {

bool readScript(const std::string& name, std::string* text, std::string* error) {
  if (name == "-") {
    text->assign(std::istreambuf_iterator<char>(std::cin), {});
    return true;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    *error = "cannot read the script " + name;
    return false;
  }
  text->assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

}  // namespace

int runGame(const Options& options) {
  if (options.listNotifications) {
    // What a phone's notification centre would hold: read from the data folder, nothing started.
    std::cout << LocalNotifications::describe(LocalNotifications(options.dataDir).pending());
    return 0;
  }
  if (!options.exportFile.empty()) return exportSaves(options, options.exportFile, std::cout, std::cerr);
  if (!options.importFile.empty()) return importSaves(options, options.importFile, std::cout, std::cerr);
  std::string script;
  std::string error;
  // Before anything is written: a copy without its assets says so on one line and stops.
  if (!findAssets(options.assets, executablePath(), &error)) {
    std::fprintf(stderr, "lantern-letters: %s\n", error.c_str());
    return kExitCannotStart;
  }
  // The whole script is read first: a script on standard input must not wait on the game.
  if (!options.script.empty() && !readScript(options.script, &script, &error)) {
    std::fprintf(stderr, "lantern-letters: %s\n", error.c_str());
    return kExitCannotStart;
  }
  int failure = kExitCannotStart;
  auto run = GameRun::open(options, &error, &failure);
  if (!run) {
    // One line for the player on stderr; the log file keeps it too.
    std::fprintf(stderr, "lantern-letters: %s\n", error.c_str());
    logToFileOnly(spdlog::level::err, "[App]: " + error);
    return failure;
  }
  if (!options.script.empty()) {
    EngineScenarioHost host(*run);
    ScenarioRunner runner(host, run->prefs(), std::cout, std::cerr);
    addPlayScenarioCommands(runner.commands());
    addStrategyScenarioCommands(runner.commands());
    addAdScenarioCommands(runner.commands(), run->adCards());
    addClockScenarioCommands(runner.commands());
    addAnalyticsScenarioCommands(runner.commands());
    addDailyScenarioCommands(runner.commands());
    addStatsScenarioCommands(runner.commands());
    int code = runner.run(script);
    spdlog::info("[App]: scenario {} ended with {} after {} frames ({})", options.script, code,
                 run->engine().frameCount(), run->engine().describeFrameCauses());
    return code;
  }
  if (!run->startGame()) {
    std::fprintf(stderr, "lantern-letters: no screen could be opened (see the log)\n");
    return kExitCannotStart;
  }
  run->loop();
  return 0;
}

}  // namespace lantern
