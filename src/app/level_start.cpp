#include "app/level_start.h"

#include <spdlog/spdlog.h>

#include "ads/new_celue.h"
#include "shell/language_service.h"
#include "shell/sound_players.h"
#include "state/game_data.h"
#include "state/read_puzzle.h"

namespace lantern {

void prepareLevelStart(Engine& engine) {
  // The text service first: it has to hear the saved language being set.
  LanguageService::Instance();
  GameData::Start();
  installSoundPlayers(engine);
  NewCelue::single.readShipped();
  ReadPuzzle::init();
  // Every shipped level is released: the count is real from the first run.
  NewCelue::initEnableEnglishLevels(static_cast<int>(ReadPuzzle::levelword.size()));
  spdlog::info("[App]: {} levels read", ReadPuzzle::levelword.size());
}

}  // namespace lantern
