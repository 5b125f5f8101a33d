/*
 * Chooses and animates the praise ribbon for a found word. guliAction asks nextPraise for a
 * picture and sound, which also moves the combo counters in ShareClass, and then show takes a
 * ribbon from the pool or builds one. A ribbon leaves ribbonList while visible and returns when
 * its fade ends, so overlapping praises use separate ribbons.
 */
#include "aids/encourage.h"

#include <spdlog/spdlog.h>

#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/gfx_tweens.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/particle_effect.h"
#include "platform/platform.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/templates.h"
#include "shell/my_sprite.h"
#include "shell/play_sound.h"
#include "state/share_class.h"

namespace lantern {

Encourage::Praise Encourage::nextPraise() {
  Praise out;
  if (ShareClass::language != English) {
    // The sound stays at -1, which guliAction takes as silence.
    out.image = engine().randomRange(0, 6);
    return out;
  }
  if (ShareClass::isComboing) {
    const int p = ShareClass::PlayCombo;
    ShareClass::PlayCombo = p + 1;
    ShareClass::wordsWhenNoCombo = 0;
    // The first combo word (p = 0) gets ribbon 1 with sound 12; from p = 4 on it stays at ribbon 5
    // with sound 16.
    out.image = p < 4 ? p + 1 : 5;
    out.sound = out.image + 11;
    return out;
  }
  const int before = ShareClass::wordsWhenNoCombo++;
  // The count before this word is compared, so the words seeing 0 and 1 earn nothing and the one
  // seeing 2, the third, earns ribbon 0 and restarts the count.
  if (before == 2) {
    ShareClass::wordsWhenNoCombo = 0;
    out.image = 0;
    out.sound = 11;
  }
  return out;
}

void Encourage::guliAction() {
  const Praise praise = nextPraise();
  if (praise.image < 0) return;
  if (praise.sound >= 0) PlaySound::Psound.playsound(praise.sound);
  show(praise.image);
}

guliimage* Encourage::take() {
  // Pooled pointers can outlive their views, so destroyed ribbons are dropped until a usable one
  // turns up.
  while (!ribbonList.empty()) {
    guliimage* g = ribbonList.back();
    ribbonList.pop_back();
    if (g && !g->isDestroyed()) return g;
  }
  View& parent = Canvas ? *Canvas : view();
  TemplateLibrary* templates = platform().templates;
  std::string error = "no template library";
  View* v = templates ? templates->instantiate(encourage, parent, &error) : nullptr;
  if (!v) {
    spdlog::error("[Encourage.guliAction] cannot build \"{}\": {}", encourage, error);
    return nullptr;
  }
  auto* g = v->getComponent<guliimage>();
  if (!g) spdlog::error("[Encourage.guliAction] \"{}\" has no guliimage", encourage);
  return g;
}

void Encourage::show(int a) {
  guliimage* g = take();
  if (!g) return;
  const std::string name =
      "jiangli" + std::to_string(a + 1) + "-" + std::to_string(static_cast<int>(ShareClass::language));
  if (g->im) {
    if (const Sprite* sprite = MySprite::GetLanguesprite(name)) {
      g->im->setSprite(sprite);
    } else {
      spdlog::warn("[Encourage.guliAction] no praise picture {}", name);
    }
    g->im->setAlpha(1);
  }
  View& v = g->view();
  v.setActive(true);
  // A reused ribbon keeps its old place among its siblings, so it is moved last to draw over those
  // still fading.
  v.setAsLastSibling();
  v.rect().setLocalScale({0, 0, 0});
  // The screen can close while the tweens run; weak handles let the callbacks find that out
  // instead of touching freed objects.
  Weak<guliimage> self(g);
  Weak<Encourage> owner(this);
  tweenScale(v, 1.2f, 0.2).onComplete([self, owner] {
    guliimage* r = self.get();
    if (!r) return;
    tweenScale(r->view(), 1.0f, 0.2);
    for (ParticleEffect* ps : {r->p, r->p1}) {
      if (ps) ps->play();
    }
    if (!r->im) return;
    tweenFade(*r->im, 0.0f, 0.3).setDelay(0.5).onComplete([self, owner] {
      guliimage* done = self.get();
      if (!done) return;
      // Opaque again before it is pooled, as the fade left it at 0.
      if (done->im) done->im->setAlpha(1);
      done->view().setActive(false);
      if (Encourage* e = owner.get()) e->ribbonList.push_back(done);
    });
  });
}

void Encourage::registerType(ComponentRegistry& registry) {
  registry.add<Encourage>("Encourage")
      .field("encourage", &Encourage::encourage)
      .field("Canvas", &Encourage::Canvas);
  registry.add<guliimage>("guliimage")
      .field("im", &guliimage::im)
      .field("p", &guliimage::p)
      .field("p1", &guliimage::p1);
}

}  // namespace lantern
