/*
 * Opens the pause panel by template name and leaves it through the preloader's screen switch.
 */
#include "shell/pause_parent.h"

#include "shell/home_screen.h"
#include "shell/play_sound.h"
#include "shell/pre_loading.h"

namespace lantern {

View* PauseParent::Open() { return CreatPrefabsForName(kTemplateName, 0, true); }

void PauseParent::Home() {
  PlaySound::Psound.playsound(0);
  // Null without an engine; then only the click is requested.
  if (PreLoading* preloader = PreLoading::instance()) preloader->loadScene(HomeScreen::kName);
}

}  // namespace lantern
