// The start-up screen's own steps (see splash.h): the order of the start, the waiting bar, the
// app-open ad and the hand-over to the home screen.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <clocale>
#include <locale>

#include "ads/ad.h"
#include "ads/new_celue.h"
#include "shell/splash.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/device/device.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/platform.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/screens.h"
#include "shell/game_match.h"
#include "shell/language_service.h"
#include "shell/pre_loading.h"
#include "shell/sound_players.h"
#include "state/game_data.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/share_event.h"

namespace lantern {

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { Splash::reset(); });

// The bar's steps: while the configuration loads, once it is over, and while it fills.
constexpr double kBarStep = 0.02;
constexpr float kWaitingStep = 0.01f;
constexpr float kAfterConfigStep = 0.05f;
constexpr float kFillStep = 0.12f;
constexpr double kFillInterval = 0.01;
constexpr float kConfigShare = 0.6f;
}  // namespace

void Splash::registerType(ComponentRegistry& registry) {
  registry.add<Splash>("Splash").field("BG", &Splash::BG).field("processBar", &Splash::processBar);
}

void Splash::reset() {
  configDoneAt = -1;
  activationAt = -1;
  activatedWithAd = false;
  lastStepDone = false;
  lastAcceptedFrom.clear();
  GameMatch::canvasSize = {1080, 1920};
}

void Splash::afterConfig() {
  // Accepting a configuration derived the strategies and read the content.
  const bool configured = NewCelue::single.config.has_value();
  if (!configured) ReadPuzzle::init();
  // The playable count is bounded by the levels really shipped, not by a number fixed in code:
  // content with fewer lines must not offer levels that are not there.
  const int shipped = static_cast<int>(ReadPuzzle::levelword.size());
  if (shipped > 0) ShareClass::MaxEnglishLevel = shipped;
  // Without a configuration every shipped level is released, so the game still plays.
  if (!configured) NewCelue::initEnableEnglishLevels(shipped);
  spdlog::info("[App]: {} levels read", ReadPuzzle::levelword.size());
}

void Splash::awake() {
  // Dates and numbers are written and read the same way everywhere.
  std::locale::global(std::locale::classic());
  std::setlocale(LC_ALL, "C");
}

void Splash::start() {
  // A Splash that only runs the configuration step has begun it already.
  if (updateStarted_) return;
  source = startupSource;
  showProcess();
  // 1. Analytics; its readiness arrives on its own thread later.
  if (analyticsStart) {
    analyticsStart();
  } else {
    spdlog::info("[Splash]: no analytics service in this build");
  }
  // 2. The waiting bar.
  startRoutine(waitingBar());
  // The text service hears the saved language being set; the sound players live for the run.
  LanguageService::Instance();
  // 3. First-launch keys and the launch count.
  GameData::Start();
  installSoundPlayers(engine());
  // 4. The home screen, parsed in the background and held until the finish routine.
  if (ScreenManager* screens = platform().screens) screens->loadAsync(kHomeScreen, true);
  // 5. The configuration, the content and the ad service.
  startRoutine(initRoutine());
  // 6. and 7.
  if (networkConnect) networkConnect();
  AD::ad.WaitPingDone();
  // The panels every screen opens, parsed ahead of need; they outlive this screen.
  if (PreLoading* preloader = PreLoading::instance()) preloader->init();
  // 8. The app-open ad, only for a player who has been shown an interstitial before.
  showOpenAd = AD::openAdWanted() && !adsOff;
  if (showOpenAd) {
    Weak<Splash> self(this);
    openAdSubscription_ = ShareEvent::OnOpenAdLoaded.subscribe([self] {
      if (Splash* s = self.get()) s->OnOpenAdLoaded();
    });
    invoke("OpenAdMaxWait", kOpenAdMaxWait, [this] { OpenAdMaxWait(); });
    // Asked before the configuration has started the ad service: the request waits for it.
    AD::ad.LoadOpenAd();
  }
}

void Splash::update() {
  ScreenManager* screens = platform().screens;
  InputSystem* input = platform().input;
  if (homeProblem_) {
    if (input && input->backKeyDown()) quitGame();
    return;
  }
  // Activation was allowed but the held screen never came (its activation failed): try once at
  // once, and say so when that fails too.
  if (activationAt >= 0 && screens && !screens->isLoading() &&
      screens->currentScreen() != kHomeScreen && engine().time() - activationAt > 0.5) {
    if (!screens->load(kHomeScreen)) showHomeProblem();
  }
}

void Splash::showHomeProblem() {
  if (homeProblem_) return;
  homeProblem_ = true;
  spdlog::error("[Splash]: the home screen \"{}\" cannot be built; the player can only quit",
                kHomeScreen);
  // Made here, not from a template: the templates are what could not be read.
  View& card = view().createChild("problem");
  card.rect().setAnchors({0, 0}, {1, 1});
  card.rect().setSizeDelta({0, 0});
  card.addComponent<Image>().setColor(Color{0.05f, 0.06f, 0.12f, 0.97f});
  View& message = card.createChild("message");
  message.rect().setAnchors({0.08f, 0.45f}, {0.92f, 0.75f});
  message.rect().setSizeDelta({0, 0});
  Text& text = message.addComponent<Text>();
  text.setText(
      "Lantern Letters cannot open its home screen: a file it needs is damaged or missing. "
      "Reinstalling the game mends it; your progress is kept.");
  text.setFontSize(48);
  text.setAlignment(TextAnchor::MiddleCenter);
  text.setColor(Color::white());
  text.setRaycastTarget(false);
  View& quit = card.createChild("quit");
  quit.rect().setAnchors({0.5f, 0.32f}, {0.5f, 0.32f});
  quit.rect().setSizeDelta({420, 130});
  quit.addComponent<Image>().setColor(Color{0.98f, 0.8f, 0.35f, 1});
  quit.addComponent<Button>().onClick.subscribe([] { quitGame(); });
  View& label = quit.createChild("label");
  label.rect().setAnchors({0, 0}, {1, 1});
  label.rect().setSizeDelta({0, 0});
  Text& l = label.addComponent<Text>();
  l.setText("Quit");
  l.setFontSize(56);
  l.setAlignment(TextAnchor::MiddleCenter);
  l.setColor(Color{0.16f, 0.1f, 0.04f, 1});
  l.setRaycastTarget(false);
  card.setAsLastSibling();
}

void Splash::quitGame() {
  spdlog::info("[Splash]: the player quit from the problem card");
  if (DeviceServices* device = platform().device) device->quit();
}

void Splash::onDestroy() {
  if (openAdSubscription_) ShareEvent::OnOpenAdLoaded.unsubscribe(openAdSubscription_);
  openAdSubscription_ = 0;
}

void Splash::showProcess() {
  if (processBar) processBar->setFillAmount(process);
}

Routine Splash::waitingBar() {
  while (process < kConfigShare && !isUpdateFinish && !configStepDone) {
    co_await seconds(kBarStep);
    if (isUpdateFinish || configStepDone) break;
    process = std::min(kConfigShare, process + kWaitingStep);
    showProcess();
  }
}

Routine Splash::initRoutine() {
  // One frame first, so the splash is on screen while the content is read.
  co_await nextFrame();
  const double began = engine().time();
  UpdateApp();
  if (!configStepDone) {
    downloadWaited_ = true;
    co_await until([this] { return configStepDone; });
  }
  afterConfig();
  configDoneAt = engine().time();
  spdlog::info("[Splash]: configuration step over after {:.2f} s", configDoneAt - began);
  if (BG) {
    const Vec2 size = BG->rect().rectSize();
    if (size.x > 0 && size.y > 0) GameMatch::canvasSize = size;
  }
  AD::canvasHeight = GameMatch::canvasSize.y;
  if (downloadWaited_) {
    // The bar catches up with the download's end.
    while (process < kConfigShare) {
      process = std::min(kConfigShare, process + kAfterConfigStep);
      showProcess();
      co_await seconds(kBarStep);
    }
  } else {
    process = std::max(process, kConfigShare);
    showProcess();
  }
  if (showOpenAd) {
    if (openAdLoaded) {
      startRoutine(finishRoutine(true));
    } else {
      sceneReady = true;  // the ad's load or the 5 s wait goes on from here
    }
  } else {
    startRoutine(finishRoutine(false));
  }
}

void Splash::OnOpenAdLoaded() {
  if (sceneReady) {
    startRoutine(finishRoutine(true));
  } else {
    openAdLoaded = true;
  }
}

void Splash::OpenAdMaxWait() {
  if (!AD::ad.isShowingAd) {
    spdlog::info("[Splash]: no app-open ad within {:.0f} s; going on without it", kOpenAdMaxWait);
    startRoutine(finishRoutine(false));
  }
}

Routine Splash::finishRoutine(bool withAd) {
  // A second run (the ad loaded, then the 5 s timer) allows the same activation; only the one
  // with the ad shows it, and the bar fills once.
  if (!finishing_) {
    finishing_ = true;
    if (downloadWaited_ || withAd) {
      while (process < 1 && isUpdateFinish) {
        process = std::min(1.0f, process + kFillStep);
        showProcess();
        co_await seconds(kFillInterval);
      }
      process = 1;
      showProcess();
      co_await seconds(kFillInterval);
    } else {
      process = 1;
      showProcess();
    }
  }
  ScreenManager* screens = platform().screens;
  if (screens) {
    if (screens->isLoading()) {
      screens->allowActivation();
    } else if (screens->currentScreen() != kHomeScreen) {
      // The background load failed (logged by the screen manager): the home screen at once, or,
      // when it cannot be built either, the word of it and a way out.
      if (!screens->load(kHomeScreen)) showHomeProblem();
    }
  }
  if (activationAt < 0) {
    activationAt = engine().time();
    spdlog::info("[Splash]: the home screen takes over{}", withAd ? ", with the app-open ad" : "");
  }
  if (withAd) {
    activatedWithAd = true;
    AD::ad.ShowOpenAd();
  }
}

}  // namespace lantern
