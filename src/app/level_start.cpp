#include "app/level_start.h"

#include <spdlog/spdlog.h>

#include "ads/new_celue.h"
#include "shell/language_service.h"
#include "shell/sound_players.h"
#include "state/game_data.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"

namespace lantern {

void prepareLevelStart(Engine& engine) {
  // The text service first: it has to hear the saved language being set.
  LanguageService::Instance();
  GameData::Start();
  installSoundPlayers(engine);
  // Accepting the configuration derives the strategies and reads the level content.
  const bool configured = NewCelue::single.readShipped();
  if (!configured) ReadPuzzle::init();
  // The playable count is bounded by the levels really shipped, not by a number fixed in code:
  // content with fewer lines must not offer levels that are not there.
  const int shipped = static_cast<int>(ReadPuzzle::levelword.size());
  if (shipped > 0) ShareClass::MaxEnglishLevel = shipped;
  // Without a configuration every shipped level is released, so the game still plays.
  if (!configured) NewCelue::initEnableEnglishLevels(shipped);
  spdlog::info("[App]: {} levels read", ReadPuzzle::levelword.size());
}

}  // namespace lantern
