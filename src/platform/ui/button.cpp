/*
 * Turns pointer events, the button's own flag and the groups above it into one of three looks.
 * Handlers record the press in held_ and over_, refreshLook chooses the look from them, and
 * showLook applies it only when it differs from the current one. Because update repeats the
 * choice, a flag or group changed elsewhere is noticed without a call. The resting colour and
 * sprite are saved on leaving the normal look, and the other looks start from them.
 */
#include "platform/ui/button.h"

#include "platform/core/view.h"
#include "platform/gfx/graphic.h"

namespace lantern {

bool Button::isInteractable() const { return interactable && groupsInteractable(view()); }

void Button::setInteractable(bool value) {
  interactable = value;
  refreshLook();
}

void Button::click() {
  if (isActiveAndEnabled() && isInteractable()) onClick.fire();
}

Graphic* Button::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return view().getComponent<Graphic>();
}

void Button::awake() { refreshLook(); }
void Button::update() { refreshLook(); }

void Button::onDisable() {
  // Forgets the press, so a button disabled while held does not come back pressed.
  held_ = over_ = false;
  showLook(Look::Normal);
}

void Button::onPointerDown(const PointerEvent&) {
  held_ = true;
  // Set here too, so a press shows even when no enter event came before it.
  over_ = true;
  refreshLook();
}

void Button::onPointerUp(const PointerEvent&) {
  held_ = false;
  refreshLook();
}

void Button::onPointerEnter(const PointerEvent&) {
  over_ = true;
  refreshLook();
}

void Button::onPointerExit(const PointerEvent&) {
  // held_ stays set, so sliding back onto the button shows it pressed again.
  over_ = false;
  refreshLook();
}

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::refreshLook() {
  if (!isInteractable()) {
    showLook(Look::Disabled);
  } else if (held_ && over_) {
    showLook(Look::Pressed);
  } else {
    showLook(Look::Normal);
  }
}

void Button::setDisabledLook(const Sprite* sprite, Color tint) {
  const bool shown = look_ == Look::Disabled;
  // Goes back to normal while the old disabledSprite is still set: with a colour tint, showLook
  // restores the sprite only if there is one, so a new null would leave the old face showing. It
  // also makes the second showLook act, as it ignores an unchanged look.
  if (shown) showLook(Look::Normal);
  disabledSprite = sprite;
  disabledColor = tint;
  if (shown) showLook(Look::Disabled);
}

void Button::showLook(Look look) {
  if (look == look_) return;
  Graphic* g = graphic();
  auto* image = dynamic_cast<Image*>(g);
  // Leaving the normal look: remember what "normal" is, so it can be given back exactly.
  if (look_ == Look::Normal && g) {
    normalColor_ = g->color();
    if (image) normalSprite_ = image->sprite();
  }
  look_ = look;
  // Done before the null check, so the children move even without a graphic.
  offsetChildren(look == Look::Pressed ? pressedOffset : Vec2{});
  if (!g) return;
  switch (transition) {
    case Transition::None:
      break;
    case Transition::ColorTint: {
      Color tint = look == Look::Pressed    ? pressedColor
                   : look == Look::Disabled ? disabledColor
                                            : Color::white();
      // Tints the saved colour, not the current one, so looks do not pile up: a red of 0.5 under
      // 0.78 gives 0.39 when pressed, and 0.39 again if the button then becomes disabled.
      g->setColor(Color{normalColor_.r * tint.r, normalColor_.g * tint.g, normalColor_.b * tint.b,
                        normalColor_.a * tint.a});
      // A disabled face of its own (a greyed one), tinted as well.
      if (image && disabledSprite) image->setSprite(look == Look::Disabled ? disabledSprite : normalSprite_);
      break;
    }
    case Transition::SpriteSwap:
      if (!image) break;
      if (look == Look::Pressed && pressedSprite) {
        image->setSprite(pressedSprite);
      } else if (look == Look::Disabled && disabledSprite) {
        image->setSprite(disabledSprite);
      } else {
        // Also reached when the look has no sprite of its own.
        image->setSprite(normalSprite_);
      }
      break;
  }
}

void Button::offsetChildren(Vec2 offset) {
  // Moving by the difference keeps position changes made meanwhile: an offset of (0, -4) moves the
  // children by -4, and returning to zero by +4.
  const Vec2 step = offset - childOffset_;
  if (step.x == 0 && step.y == 0) return;
  childOffset_ = offset;
  for (const auto& child : view().children()) {
    RectTransform& rect = child->rect();
    rect.setAnchoredPosition(rect.anchoredPosition() + step);
  }
}

}  // namespace lantern
