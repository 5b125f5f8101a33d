/*
 * Consumes a shared one-shot flag to build a notice panel; the close button and the back key both
 * end in close(), while callback() hides the view and takes the mask down.
 */
#include "aids/finishtishi.h"

#include "aids/finish_parent.h"
#include "platform/core/view.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "shell/play_sound.h"
#include "state/share_event.h"

namespace lantern {

bool finishtishi::open() {
  if (!finishparent::levelCflag) return false;
  // Cleared before the panel is built, so one completion gives one attempt: a failed creation
  // returns false and is not retried.
  finishparent::levelCflag = false;
  return CreatPrefabsForName(kTemplateName, 0, true) != nullptr;
}

void finishtishi::awake() {
  if (!closeButton) return;
  Weak<finishtishi> self(this);
  closeButton->onClick.subscribe([self] {
    if (auto* p = self.get()) p->close();
  });
}

void finishtishi::close() {
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

void finishtishi::tyback() {
  tanchuang::tyback();
  close();
}

void finishtishi::callback() {
  view().setActive(false);
  ShareEvent::MaskPanelset(false);
}

void finishtishi::registerType(ComponentRegistry& registry) {
  registry.add<finishtishi>("finishtishi").field("closeButton", &finishtishi::closeButton);
}

}  // namespace lantern
