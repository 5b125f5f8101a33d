/*
 * Asks the player to confirm quitting. open shows the panel through tanchuang, and onEnable notes
 * it in tran so that the next open can find it. Yes leaves the game, while NO and the back key
 * share one closing path that ends in callback.
 */
#include "shell/quit_panl.h"

#include <spdlog/spdlog.h>

#include "platform/anim/tween_runner.h"
#include "platform/core/view.h"
#include "platform/device/device.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "shell/play_sound.h"
#include "state/share_event.h"

namespace lantern {

View* quitPanl::open() {
  if (quitPanl* last = tran.get()) {
    // Finishes animations still running on the last panel before opening again, so that the
    // opening does not start in the middle of one.
    if (TweenRunner* runner = TweenRunner::current()) runner->complete(last->view());
  }
  return CreatPrefabsForName(kTemplateName, 0, true);
}

void quitPanl::awake() {
  // The click handlers hold a weak reference, so a click that comes after the panel is destroyed
  // does nothing.
  Weak<quitPanl> self(this);
  if (YesButton) {
    YesButton->onClick.subscribe([self] {
      if (auto* p = self.get()) p->Yes();
    });
  }
  if (NOButton) {
    NOButton->onClick.subscribe([self] {
      if (auto* p = self.get()) p->NO();
    });
  }
}

void quitPanl::onEnable() {
  tanchuang::onEnable();
  tran.reset(this);
}

void quitPanl::Yes() {
  PlaySound::Psound.playsound(0);
  spdlog::info("[quitPanl]: the player quit");
  // Every change is already committed; this is the last checkpoint before the store closes.
  if (Preferences* prefs = platform().prefs) prefs->save();
  // Comes last, after the save, since the process is about to end.
  if (DeviceServices* device = platform().device) device->quit();
}

void quitPanl::NO() {
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

void quitPanl::tyback() {
  tanchuang::tyback();
  NO();
}

void quitPanl::callback() {
  view().setActive(false);
  ShareEvent::MaskPanelset(false);
}

void quitPanl::registerType(ComponentRegistry& registry) {
  registry.add<quitPanl>("quitPanl")
      .field("YesButton", &quitPanl::YesButton)
      .field("NOButton", &quitPanl::NOButton);
}

}  // namespace lantern
