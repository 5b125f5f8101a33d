#include "shell/pause_parent.h"

#include "platform/core/view.h"
#include "shell/play_sound.h"
#include "shell/pre_loading.h"
#include "state/share_event.h"

namespace lantern {

View* PauseParent::Open() { return CreatPrefabsForName(kTemplateName, 0, true); }

void PauseParent::guan() {
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

void PauseParent::Home() {
  PlaySound::Psound.playsound(0);
  if (PreLoading* preloader = PreLoading::instance()) preloader->loadScene(kHomeScreen);
}

void PauseParent::tyback() {
  tanchuang::tyback();
  guan();
}

void PauseParent::callback() { ShareEvent::MaskPanelset(false); }

}  // namespace lantern
