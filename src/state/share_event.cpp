#include "state/share_event.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "state/share_class.h"
namespace lantern {

namespace {
// Registered where the statics are defined, so whoever links them gets their reset too.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { ShareEvent::reset(); });

// The mask picture whose taps MaskPanelLetTapsThrough turned off, to be turned on again.
Weak<Graphic>& letThrough() {
  static Weak<Graphic> graphic;
  return graphic;
}

void takeTapsAgain() {
  if (Graphic* g = letThrough().get()) g->setRaycastTarget(true);
  letThrough().reset();
}
}  // namespace

EventList<> ShareEvent::OnBannerLoaded;
EventList<> ShareEvent::AdbtnEvent;
EventList<> ShareEvent::RewardVideoDismissEvent;
EventList<> ShareEvent::RewardVideoEvent;
EventList<> ShareEvent::RewardVideoOnSccessEvent;
EventList<> ShareEvent::OnOpenAdLoaded;
EventList<> ShareEvent::OnOpenAdShow;
EventList<> ShareEvent::OnOpenAdClose;
EventList<> ShareEvent::OnBannerCheck;
EventList<> ShareEvent::changeEvent;
EventList<> ShareEvent::bonusCollectEvent;
EventList<> ShareEvent::lookEvent;
EventList<bool> ShareEvent::MaskPanelEvent;
EventList<bool> ShareEvent::scjbChangeEvent;

void ShareEvent::MaskPanelset(bool flag) {
  takeTapsAgain();
  if (View* mask = ShareClass::MaskPanel()) {
    mask->setActive(flag);
  } else {
    // Listeners still hear of it: their state follows the panel, not the mask's presence.
    spdlog::warn("ShareEvent.MaskPanelset({}): the screen has no MaskPanel", flag);
  }
  MaskPanelEvent.fire(flag);
}

void ShareEvent::MaskPanelLetTapsThrough() {
  View* mask = ShareClass::MaskPanel();
  Graphic* g = mask ? mask->getComponent<Graphic>() : nullptr;
  if (!g || !g->raycastTarget()) return;
  g->setRaycastTarget(false);
  letThrough().reset(g);
}

bool ShareEvent::MaskPanelLetsTapsThrough() { return letThrough().get() != nullptr; }

void ShareEvent::reset() {
  letThrough().reset();
  OnBannerLoaded.clear();
  AdbtnEvent.clear();
  RewardVideoDismissEvent.clear();
  RewardVideoEvent.clear();
  RewardVideoOnSccessEvent.clear();
  OnOpenAdLoaded.clear();
  OnOpenAdShow.clear();
  OnOpenAdClose.clear();
  OnBannerCheck.clear();
  changeEvent.clear();
  bonusCollectEvent.clear();
  lookEvent.clear();
  MaskPanelEvent.clear();
  scjbChangeEvent.clear();
}

}  // namespace lantern
