/*
 * Wraps a property's getter and setter in closures and hands them to the generic value tween, with
 * the component as its target.
 */
#include "platform/gfx/gfx_tweens.h"

namespace lantern {

Tween tweenColor(Graphic& graphic, Color to, double duration) {
  // The closures capture a weak handle, not the reference, because they can outlive this call and
  // perhaps the component. Once the handle is empty, reads give a default value and writes do
  // nothing. The other tweens below follow the same pattern.
  Weak<Graphic> g(&graphic);
  return tweenValue<Color>(
      graphic, [g] { return g ? g->color() : Color{}; },
      [g](Color c) {
        if (g) g->setColor(c);
      },
      to, duration);
}

Tween tweenFade(Graphic& graphic, float alpha, double duration) {
  Weak<Graphic> g(&graphic);
  return tweenFloat(
      graphic, [g] { return g ? g->alpha() : 0.0f; },
      [g](float a) {
        if (g) g->setAlpha(a);
      },
      alpha, duration);
}

Tween tweenFade(CanvasGroup& group, float alpha, double duration) {
  Weak<CanvasGroup> g(&group);
  return tweenFloat(
      group, [g] { return g ? g->alpha() : 0.0f; },
      [g](float a) {
        if (g) g->setAlpha(a);
      },
      alpha, duration);
}

Tween tweenFill(Image& image, float amount, double duration) {
  Weak<Image> i(&image);
  return tweenFloat(
      image, [i] { return i ? i->fillAmount() : 0.0f; },
      [i](float a) {
        if (i) i->setFillAmount(a);
      },
      amount, duration);
}

}  // namespace lantern
