#include "platform/gfx/canvas.h"

#include <algorithm>
#include <cmath>

namespace lantern {

void CanvasScaler::setMatch(float match) { match_ = std::clamp(match, 0.0f, 1.0f); }

void CanvasScaler::fitOutput(float outputWidth, float outputHeight) {
  if (outputWidth <= 0 || outputHeight <= 0 || reference_.x <= 0 || reference_.y <= 0) return;
  // Compared as products: no rounding decides whether an exact 1:1 or 1:2 output is on one side.
  if (outputWidth > outputHeight * rule_.widestAspect) {
    // The canvas a screen of the widest shape would get, shown whole between bars.
    fit_ = Fit::Letterbox;
    const float h = reference_.y;
    box_ = Vec2{h * rule_.widestAspect, h};
    return;
  }
  fit_ = Fit::MatchWidthOrHeight;
  box_ = Vec2{};
  setMatch(outputWidth > outputHeight * rule_.tallAspect ? rule_.wideMatch : rule_.tallMatch);
}

CanvasMapping CanvasScaler::map(float screenWidth, float screenHeight) const {
  CanvasMapping m;
  if (screenWidth <= 0 || screenHeight <= 0 || reference_.x <= 0 || reference_.y <= 0) {
    // A minimised window: keep a harmless identity-sized mapping rather than dividing by zero.
    m.scale = 1;
    m.canvasSize = reference_;
    m.viewport = PixelRect{0, 0, std::max(screenWidth, 0.0f), std::max(screenHeight, 0.0f)};
    return m;
  }
  if (fit_ == Fit::Letterbox) {
    const Vec2 box = boxSize();
    m.scale = std::min(screenWidth / box.x, screenHeight / box.y);
    m.canvasSize = box;
    const float w = box.x * m.scale, h = box.y * m.scale;
    m.viewport = PixelRect{(screenWidth - w) * 0.5f, (screenHeight - h) * 0.5f, w, h};
    return m;
  }
  const float logWidth = std::log2(screenWidth / reference_.x);
  const float logHeight = std::log2(screenHeight / reference_.y);
  m.scale = std::exp2(logWidth + (logHeight - logWidth) * match_);
  m.canvasSize = Vec2{screenWidth / m.scale, screenHeight / m.scale};
  m.viewport = PixelRect{0, 0, screenWidth, screenHeight};
  return m;
}

}  // namespace lantern
