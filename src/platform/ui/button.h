#pragma once
// A pressable view: every close, play, hint and option button of the game.
//
// Click listeners run when a press is released over the button and the button is interactable:
// its own flag and every CanvasGroup above it (a panel fading in with interactable off cannot be
// clicked through). While pressed (held and the pointer over it) and while not interactable, the
// target graphic shows the pressed or disabled look: a colour tint multiplied onto the colour it
// had, or another sprite; back to normal it gets its own colour or sprite back. With a colour
// tint, a disabledSprite is shown while disabled as well (a greyed face under the tint). Game code that
// changes the graphic's colour or sprite should do so while the button is in its normal look.
//
// A face whose pressed look sits lower or aside (a pressed picture drawn a few pixels down) names
// that shift in pressedOffset: while pressed, the button's child views (its label, its icon) move
// by it, so what is written on the face moves with the face; they are put back with the resting
// look.
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/pointer_events.h"

namespace lantern {

class Graphic;
class Sprite;

class Button : public Component, public PointerHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class Look { Normal, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  // The graphic whose look changes; when null, the first Graphic on the button's view.
  Weak<Graphic> targetGraphic;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  const Sprite* pressedSprite = nullptr;
  const Sprite* disabledSprite = nullptr;
  // How far the pressed face is drawn from the resting one, in the button's own units (y up).
  Vec2 pressedOffset{};

  EventList<> onClick;

  // The disabled look's sprite and tint, shown at once when the button is disabled already.
  void setDisabledLook(const Sprite* sprite, Color tint);

  // Own flag and the groups above.
  bool isInteractable() const;
  void setInteractable(bool value);
  Look look() const { return look_; }

  // Runs the click listeners as a tap would (scenario runner, keyboard shortcuts); does nothing
  // when not interactable.
  void click();

  void awake() override;
  void update() override;
  void onDisable() override;

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onPointerEnter(const PointerEvent& e) override;
  void onPointerExit(const PointerEvent& e) override;
  void onPointerClick(const PointerEvent& e) override;

 private:
  Graphic* graphic() const;
  void refreshLook();
  void showLook(Look look);
  // Moves the child views by the difference between the offset wanted and the one they carry.
  void offsetChildren(Vec2 offset);

  bool held_ = false;
  bool over_ = false;
  Look look_ = Look::Normal;
  Color normalColor_{};
  const Sprite* normalSprite_ = nullptr;
  Vec2 childOffset_{};
};

}  // namespace lantern
