#pragma once
// The short message over the level (tishi: prompt): "Wrong Word Length!" and "Duplicate Bonus
// Word!". It shows for a second, fades out in half a second and hides; a new swipe ends it at
// once. One per level screen; `single` is that one.
#include <array>
#include <string>

#include "platform/anim/tween.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace lantern {

class Text;
class CanvasGroup;

class tishi : public Component {
 public:
  static Weak<tishi> single;

  // The message keys by type. Type 1 is not used by the level.
  std::array<std::string, 3> str{"Wrong Word Length!", "Bonus Word!", "Duplicate Bonus  Word!"};
  // The label and the opacity the fade works on.
  Text* text = nullptr;
  CanvasGroup* group = nullptr;

  void setText(int type);
  // A swipe began: a visible toast ends now, and with it every running animation.
  void oncomplete();

  void awake() override;
  void onDestroy() override;

 private:
  Sequence show_;
};

}  // namespace lantern
