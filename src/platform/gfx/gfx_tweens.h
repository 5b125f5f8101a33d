#pragma once
// Tweens of graphics properties, built on the generic value tween: colour and opacity of images
// and texts, opacity of canvas groups, fill amount of images. The tween's target is the
// component, so killTweens(image) stops them and destroying the view kills them.
#include "platform/anim/tween.h"
#include "platform/gfx/graphic.h"

namespace lantern {

Tween tweenColor(Graphic& graphic, Color to, double duration);
// The colour's alpha only (the look of "DOFade" on an image or a text).
Tween tweenFade(Graphic& graphic, float alpha, double duration);
Tween tweenFade(CanvasGroup& group, float alpha, double duration);
Tween tweenFill(Image& image, float amount, double duration);

}  // namespace lantern
