/*
 * Runs the message on one sequence, show_: setText restarts it at full opacity, its closing
 * callback hides the view, and oncomplete cuts it short.
 */
#include "play/tishi.h"

#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/gfx_tweens.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "shell/language_service.h"

namespace lantern {

Weak<tishi> tishi::single;

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { tishi::single.reset(); });
}  // namespace

void tishi::awake() {
  single.reset(this);
  view().setActive(false);
}

void tishi::onDestroy() {
  // Only the registered instance clears the handle, so destroying an older one leaves its
  // successor registered.
  if (single.get() == this) single.reset();
}

void tishi::setText(int type) {
  if (type < 0 || type >= static_cast<int>(str.size())) return;
  if (text) text->setText(LanguageService::Instance().GetStringByKey(str[type], ""));
  // Killed before the alpha is restored; a fade still running would dim the new message and its
  // callback would hide it early.
  show_.kill();
  if (group) group->setAlpha(1);
  view().setActive(true);
  // The callback holds a weak handle, so it does nothing once the component is gone.
  Weak<tishi> self(this);
  show_ = sequence();
  show_.setTarget(view());
  show_.appendInterval(1.0);
  if (group)
    show_.append(tweenFade(*group, 0, 0.5));
  else
    show_.appendInterval(0.5);
  show_.appendCallback([self] {
    tishi* t = self.get();
    if (!t) return;
    t->view().setActive(false);
    if (t->group) t->group->setAlpha(1);
  });
}

void tishi::oncomplete() {
  if (view().activeSelf()) completeAllTweens();
}

}  // namespace lantern
