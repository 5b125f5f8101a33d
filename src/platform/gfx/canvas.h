#pragma once
// Canvas scaling: how the 1080 x 1920 reference canvas meets a screen of any size.
//
// The layout is authored for the reference size. With the width-or-height rule the canvas scale
// is a logarithmic blend of "fit the width" (match 0) and "fit the height" (match 1), and the
// canvas then takes the screen's own aspect: a landscape window gets a wider canvas whose
// centre holds the portrait layout. With Fit::Letterbox the canvas keeps the reference size
// exactly and sits centred in the screen with bars on the long sides.
//
// fitOutput picks between the two for an output size: a window wider than the portrait reference
// (a desktop monitor, a phone turned sideways) is letter-boxed, so nothing of the layout is cut;
// a narrower one matches the width, so a tall phone gets a taller canvas and the full width.
//
// Canvas coordinates: (0,0) at the canvas centre, y up. Pixel coordinates: (0,0) top-left of the
// output, y down.
#include "platform/core/math.h"

namespace lantern {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
};

// The result of scaling for one screen size.
struct CanvasMapping {
  float scale = 1;       // pixels per canvas unit
  Vec2 canvasSize{};     // canvas units covered by the viewport
  PixelRect viewport{};  // where the canvas lands in the output, pixels

  Vec2 canvasToPixel(Vec2 canvas) const {
    return Vec2{viewport.x + (canvas.x + canvasSize.x * 0.5f) * scale,
                viewport.y + (canvasSize.y * 0.5f - canvas.y) * scale};
  }
  Vec2 pixelToCanvas(Vec2 pixel) const {
    return Vec2{(pixel.x - viewport.x) / scale - canvasSize.x * 0.5f,
                canvasSize.y * 0.5f - (pixel.y - viewport.y) / scale};
  }
};

class CanvasScaler {
 public:
  enum class Fit { MatchWidthOrHeight, Letterbox };

  static constexpr Vec2 kReferenceSize{1080.0f, 1920.0f};

  CanvasScaler() = default;
  CanvasScaler(Vec2 referenceSize, float match, Fit fit = Fit::MatchWidthOrHeight)
      : reference_(referenceSize), match_(match), fit_(fit) {}

  Vec2 referenceSize() const { return reference_; }
  void setReferenceSize(Vec2 size) { reference_ = size; }
  // 0 = match the width, 1 = match the height; clamped to 0..1.
  float match() const { return match_; }
  void setMatch(float match);
  Fit fit() const { return fit_; }
  void setFit(Fit fit) { fit_ = fit; }

  CanvasMapping map(float screenWidth, float screenHeight) const;

  // Sets the fit (and the match) for an output of this size: letter-boxed when it is wider than
  // the reference aspect, else matching the width. An empty output (a minimised window) changes
  // nothing. Call it again whenever the output is resized.
  void fitOutput(float outputWidth, float outputHeight);

 private:
  Vec2 reference_ = kReferenceSize;
  float match_ = 0.0f;
  Fit fit_ = Fit::MatchWidthOrHeight;
};

}  // namespace lantern
