#include "app/level_start.h"

#include <spdlog/spdlog.h>

#include "ads/new_celue.h"
#include "ads/splash.h"
#include "bible/read_bible.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "shell/language_service.h"
#include "shell/sound_players.h"
#include "state/game_data.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"

namespace lantern {

namespace {
Weak<Splash> gSplash;
}  // namespace

void prepareLevelStart(Engine& engine) {
  // The text service first: it has to hear the saved language being set.
  LanguageService::Instance();
  GameData::Start();
  installSoundPlayers(engine);
  // Reading the content (when a configuration is accepted, or without one) ends with the Bible.
  ReadPuzzle::startupSteps.bible = [] { ReadBible::init(); };
  NewCelue::localText = [](const std::string& key) {
    return LanguageService::Instance().GetStringByKey(key, "");
  };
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

void finishLevelStart() {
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

bool configStepDone() {
  Splash* splash = gSplash.get();
  return !splash || splash->configStepDone;
}

std::string configAcceptedFrom() {
  Splash* splash = gSplash.get();
  return splash ? splash->acceptedFrom : std::string();
}

void prepareLevelStartOffline(Engine& engine) {
  prepareLevelStart(engine);
  startConfigStep(engine, ConfigSource{}, [] {});
  finishLevelStart();
}

}  // namespace lantern
