/*
 * Two triggers lead to one virtual Shake(): update() watches the miss count and tick() runs the
 * idle countdown. Shake() resets both counters itself, which re-arms the triggers. The glow loop
 * runs beside this, paused and restarted by the mask event that awake() subscribes to and
 * onDestroy() drops.
 */
#include "aids/hintshake_p.h"

#include "ads/new_celue.h"
#include "aids/hint_order.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/gfx_tweens.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "play/game_ctro_p.h"
#include "state/share_class.h"
#include "state/share_event.h"

namespace lantern {

namespace {
// The counters are static and outlive any one button, so an engine reset has to put them back.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { HintshakeP::clear(); });

bool maskShown() {
  View* mask = ShareClass::MaskPanel();
  return mask && mask->activeInHierarchy();
}
}  // namespace

void HintshakeP::awake() {
  Weak<HintshakeP> self(this);
  maskSubscription_ = ShareEvent::MaskPanelEvent.subscribe([self](bool shown) {
    HintshakeP* h = self.get();
    if (!h) return;
    if (shown) {
      h->ying.pause();
    } else {
      // onPause has already put the alpha at 0.3, so the loop begins again from its first fade.
      h->ying.restart();
    }
  });
}

void HintshakeP::onDestroy() { ShareEvent::MaskPanelEvent.unsubscribe(maskSubscription_); }

void HintshakeP::start() {
  invokeRepeating("tick", 0, 1, [this] { tick(); });
  Flicker();
  // A daily level has no discount to show; a normal level's controller writes the label.
  if (hinttext && !dynamic_cast<gameCtroP*>(GameScene::single.get())) {
    hinttext->setText(std::to_string(NewCelue::single.GethintPrice()));
  }
}

void HintshakeP::update() {
  InputSystem* input = platform().input;
  if (input && input->pointerUpThisFrame()) timenum = kIdleSeconds;
  // Shake() zeroes the count, so the fifth miss shakes once and not on every frame.
  if (cuowunum == kMisses) Shake();
}

void HintshakeP::tick() {
  if (maskShown()) return;
  // The old value is tested, so from 12 the twelfth unmasked tick sees 1 and shakes; Shake() then
  // refills the count for another round.
  const int before = timenum--;
  if (before == 1) Shake();
}

void HintshakeP::Flicker() {
  if (!yim) return;
  ying.kill();
  ying = sequence();
  Image* glow = yim;
  ying.append(tweenFade(*glow, 0.8f, 1.5))
      .append(tweenFade(*glow, 0.3f, 1.5))
      .setLoops(-1, LoopType::Restart)
      .setTarget(*glow)
      .setAmbient()  // a slow breath: a few frames a second are enough at rest
      .onPause([glow] {
        glow->setColor({1, 1, 1, 0.3f});
      });
  // A mask raised before this loop was built sends no new event for it, so its state is read here.
  if (maskShown()) ying.pause();
}

void HintshakeP::Shake() {
  clear();
  if (yim) yim->setColor({1, 1, 1, 1});
}

void theme_hintshake::Shake() {
  HintshakeP::Shake();
  if (!deng) return;
  // Ends a swing still running, so two never turn the same lamp.
  lamp_.kill(true);
  View* lamp = deng;
  lamp_ = sequence();
  lamp_.append(tweenRotateZ(*lamp, -10, 0.15))
      .append(tweenRotateZ(*lamp, 10, 0.15))
      .setLoops(2, LoopType::Yoyo)
      .setTarget(*lamp)
      .onComplete([lamp] { lamp->rect().setLocalRotationZ(0); });
}

void HintshakeP::registerType(ComponentRegistry& registry) {
  const ComponentType& base = registry.add<HintshakeP>("HintshakeP")
                                  .field("yim", &HintshakeP::yim)
                                  .field("hinttext", &HintshakeP::hinttext)
                                  .type();
  // The base entry is passed on so that yim and hinttext are bound for this type too.
  registry.add<theme_hintshake>("theme_hintshake")
      .inherit<HintshakeP>(&base)
      .field("deng", &theme_hintshake::deng);
}

}  // namespace lantern
