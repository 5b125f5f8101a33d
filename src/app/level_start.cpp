#include "app/level_start.h"

#include <spdlog/spdlog.h>

#include <memory>

#include "ads/new_celue.h"
#include "shell/splash.h"
#include "bible/read_bible.h"
#include "dictionary/dictionary_value.h"
#include "shell/home/theme_start.h"
#include "platform/core/background.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "rewards/daily.h"
#include "rewards/free_coins.h"
#include "shell/home/theme_start.h"
#include "shell/language_service.h"
#include "shell/sound_players.h"
#include "state/game_data.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"

namespace lantern {

namespace {
Weak<Splash> gSplash;
// Before the finish notice (order 100).
constexpr int kGiftDayPanelOrder = 10;
}  // namespace

namespace {
// The definitions are read off the frame: a thread, or in the browser a step of the main loop.
// Made at the first read.
std::unique_ptr<BackgroundQueue> gDictionaryReader;
}  // namespace

void readDictionaryInBackground() {
  waitForDictionary();
  // Made again when the mode changed since (tests run whole games both ways in one process).
  if (!gDictionaryReader || gDictionaryReader->mode() != defaultBackgroundMode()) {
    gDictionaryReader = std::make_unique<BackgroundQueue>("definitions reader");
  }
  gDictionaryReader->post([] { DictionaryValue::init(); });
}

void waitForDictionary() {
  if (gDictionaryReader) gDictionaryReader->waitIdle();
}

void installStartupServices() {
  // Reading the content (when a configuration is accepted, or without one) ends with the Bible.
  ReadPuzzle::startupSteps.bible = [] { ReadBible::init(); };
  ReadPuzzle::startupSteps.signInCheck = [] { Daily::isdadly(); };
  // The home screen's first day panel: the starting gift, or the gift of its date.
  Theme_start::addDayPanel(kGiftDayPanelOrder, giftPanl::kTemplateName, [] { return giftPanl::giftday(); });
  NewCelue::localText = [](const std::string& key) {
    return LanguageService::Instance().GetStringByKey(key, "");
  };
  Theme_start::beforeLevel = [] { waitForDictionary(); };
}

void prepareLevelStart(Engine& engine) {
  installStartupServices();
  // The text service first: it has to hear the saved language being set.
  LanguageService::Instance();
  GameData::Start();
  installSoundPlayers(engine);
}

bool startConfigStep(Engine& engine, const ConfigSource& source, std::function<void()> then) {
  View& holder = engine.root().createChild("ConfigUpdate");
  holder.setPersistent(true);
  Splash& splash = holder.addComponent<Splash>();
  splash.source = source;
  splash.onFinished = std::move(then);
  gSplash.reset(&splash);
  splash.UpdateApp();
  return splash.configStepDone;
}

void finishLevelStart() { Splash::afterConfig(); }

bool configStepDone() {
  // Either kind of Splash: the step started here, or the one the splash screen runs when its
  // first frame comes (not begun yet is not done).
  return Splash::lastStepDone;
}

std::string configAcceptedFrom() { return Splash::lastAcceptedFrom; }

void prepareLevelStartOffline(Engine& engine) {
  prepareLevelStart(engine);
  startConfigStep(engine, ConfigSource{}, [] {});
  finishLevelStart();
}

}  // namespace lantern
