#pragma once
// How a screen's canvas scales with the device: a screen whose width is more than half its height
// matches the height, so every phone from 9:16 to a square tablet shows the full 1920 units of
// height; a taller one (1:2 and beyond) matches mostly the width (0.25), so its canvas keeps
// nearly the 1080 units of width and grows in height. A desktop window wider than square shows a
// square canvas between bars that continue the background.
//
// CanvasMatch (on a screen's root) hands that rule to the renderer's scaler when it is created;
// GameMatch does the same for the level screen. The scaler then picks the match from the output's
// shape at every frame, so a resized window follows at once.
#include "platform/core/component.h"
#include "platform/gfx/canvas.h"

namespace lantern {

class ComponentRegistry;

class CanvasMatch : public Component {
 public:
  static constexpr CanvasScaler::MatchRule kRule{0.5f, 1.0f, 0.25f, 1.0f};

  // The match a screen of this shape gets (1: the height, 0.25: mostly the width); a screen wider
  // than square is letter-boxed to a square canvas of matched height.
  static float matchFor(float width, float height);

  // Gives the rule to the renderer (platform().renderer) and fits it to its output now.
  static void apply();

  void awake() override { apply(); }
};

}  // namespace lantern
