/*
 * Wires a two-button quit dialog to the back key and the device. awake() connects the buttons
 * through weak handles, so a click that arrives after the component is gone does nothing. Cancel
 * and the back key both end in close(), while quit() leaves the dialog open and goes straight to
 * the device.
 */
#include "shell/home/confirm_quit.h"

#include <spdlog/spdlog.h>

#include "platform/core/view.h"
#include "platform/device/device.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "shell/play_sound.h"
#include "state/share_event.h"

namespace lantern {

View* ConfirmQuit::open() { return CreatPrefabsForName(kTemplateName, 0, true); }

void ConfirmQuit::awake() {
  Weak<ConfirmQuit> self(this);
  if (quitButton) {
    quitButton->onClick.subscribe([self] {
      if (auto* p = self.get()) p->quit();
    });
  }
  if (cancelButton) {
    cancelButton->onClick.subscribe([self] {
      if (auto* p = self.get()) p->close();
    });
  }
}

void ConfirmQuit::quit() {
  PlaySound::Psound.playsound(0);
  spdlog::info("[ConfirmQuit]: the player quit from the home screen");
  // Preferences are saved before the device is told to quit, since nothing after that call can be
  // relied on to run.
  if (Preferences* prefs = platform().prefs) prefs->save();
  if (DeviceServices* device = platform().device) device->quit();
}

void ConfirmQuit::close() {
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

void ConfirmQuit::tyback() {
  tanchuang::tyback();
  close();
}

void ConfirmQuit::callback() { ShareEvent::MaskPanelset(false); }

void ConfirmQuit::registerType(ComponentRegistry& registry) {
  registry.add<ConfirmQuit>("ConfirmQuit")
      .field("quitButton", &ConfirmQuit::quitButton)
      .field("cancelButton", &ConfirmQuit::cancelButton);
}

}  // namespace lantern
