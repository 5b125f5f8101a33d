#pragma once
// Tweens of a view's rectangle: position (local, anchored, world), scale, z-rotation and size.
//
// Each is tied to the view: destroying the view kills them, and killTweens(view) and friends find
// them. Start values are read from the view when the tween's delay ends. Rotation interpolates the
// angle itself (0 -> 360 is a full turn, never the short way round). Colour, opacity and fill
// tweens of graphics are built the same way on tweenValue / tweenColor.
#include <functional>

#include "platform/anim/tween.h"
#include "platform/core/math.h"
#include "platform/core/view.h"

namespace lantern {

Tween tweenLocalMove(View& view, Vec3 to, double duration);
Tween tweenLocalMoveX(View& view, float to, double duration);
Tween tweenLocalMoveY(View& view, float to, double duration);
Tween tweenAnchorPos(View& view, Vec2 to, double duration);
Tween tweenAnchorPosX(View& view, float to, double duration);
Tween tweenAnchorPosY(View& view, float to, double duration);
// Position in the root canvas.
Tween tweenMove(View& view, Vec3 to, double duration);
Tween tweenScale(View& view, Vec3 to, double duration);
// The same scale on every axis.
Tween tweenScale(View& view, float to, double duration);
Tween tweenScaleX(View& view, float to, double duration);
Tween tweenScaleY(View& view, float to, double duration);
// Degrees, counter-clockwise.
Tween tweenRotateZ(View& view, float to, double duration);
// The rect's size delta (its size for point anchors).
Tween tweenSize(View& view, Vec2 to, double duration);

// A colour through a getter and setter, for graphics (tint, text colour).
Tween tweenColor(const Trackable& target, std::function<Color()> getter,
                 std::function<void(Color)> setter, Color to, double duration);

}  // namespace lantern
