/*
 * Registers the level controllers and the button forwarder for the templates. Both controllers
 * take over the fields registered for "GameScene", so that type has to be in the registry first.
 */
#include "play/controller_components.h"

#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "aids/finish_parent.h"
#include "play/game2_control.h"
#include "play/game_ctro_p.h"
#include "play/game_slect.h"

namespace lantern {

void registerControllerComponents(ComponentRegistry& registry) {
  const ComponentType* scene = registry.find("GameScene");
  registry.add<gameCtroP>("gameCtroP").inherit<GameScene>(scene);
  // Inherits straight from the "GameScene" entry although the class derives from gameCtroP: the
  // "gameCtroP" entry adds no fields of its own, so nothing is lost.
  registry.add<Game2Control>("Game2Control")
      .inherit<GameScene>(scene)
      .field("zheimobj", &Game2Control::zheimobj)
      .field("keybuyTextobj", &Game2Control::keybuyTextobj)
      .field("buykeySpr", &Game2Control::buykeySpr)
      .field("LetterFrequencyCoinText", &Game2Control::LetterFrequencyCoinText)
      .field("HintPriceText", &Game2Control::HintPriceText);
  registry.add<GameSlect>("GameSlect")
      .field("shuffleButton", &GameSlect::shuffleButton)
      .field("hintButton", &GameSlect::hintButton)
      .field("pauseButton", &GameSlect::pauseButton)
      .field("buykeyButton", &GameSlect::buykeyButton)
      .field("bonusButton", &GameSlect::bonusButton)
      .field("chapterButton", &GameSlect::chapterButton);
}

}  // namespace lantern
