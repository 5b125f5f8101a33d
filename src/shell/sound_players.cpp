/*
 * Creates the one view that carries the sound effect and music players, or returns the existing
 * one; the check goes by PlaySound::Psound, so a player made elsewhere counts too.
 */
#include "shell/sound_players.h"

#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/ui/component_registry.h"
#include "shell/bgm_controller.h"
#include "shell/canvas_match.h"
#include "shell/game_match.h"
#include "shell/language_text.h"
#include "shell/play_sound.h"

namespace lantern {

View& installSoundPlayers(Engine& engine) {
  if (PlaySound* existing = PlaySound::Psound.get()) return existing->view();
  View& view = engine.root().createChild("AudioManager");
  view.setPersistent(true);
  view.addComponent<PlaySound>();
  view.addComponent<BgmController>();
  return view;
}


}  // namespace lantern
