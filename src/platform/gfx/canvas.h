#pragma once
// Canvas scaling: how the 1080 x 1920 reference canvas meets a screen of any size.
//
// The layout is authored for the reference size. With the width-or-height rule the canvas scale
// is a logarithmic blend of "fit the width" (match 0) and "fit the height" (match 1), and the
// canvas then takes the screen's own aspect: a landscape window gets a wider canvas whose
// centre holds the portrait layout. With Fit::Letterbox the canvas keeps the reference size
// exactly and sits centred in the screen with bars on the long sides.
//
// fitOutput picks the match for an output size by the screen's rule (MatchRule): a screen whose
// width divided by its height is above `tallAspect` matches the height, a taller one mostly the
// width; an output wider than `widestAspect` (a desktop monitor, a phone turned sideways) gets a
// canvas of that widest shape, letter-boxed, so the layout never spreads across a wide monitor.
//
// Canvas coordinates: (0,0) at the canvas centre, y up. Pixel coordinates: (0,0) top-left of the
// output, y down.
#include "platform/core/math.h"

namespace lantern {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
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

  // How the match follows the screen's shape (the game's screens set theirs, see CanvasMatch).
  struct MatchRule {
    float tallAspect = 0.5f;   // width / height at or below which a screen counts as tall
    float wideMatch = 1.0f;    // the match of a screen that is not tall
    float tallMatch = 0.25f;   // the match of a tall screen
    float widestAspect = 1.0f; // the widest canvas shape; a wider output gets side bars
    bool operator==(const MatchRule&) const = default;
  };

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
  void setFit(Fit fit) {
    fit_ = fit;
    box_ = Vec2{};
  }
  const MatchRule& rule() const { return rule_; }
  void setRule(const MatchRule& rule) { rule_ = rule; }
  // The size of the letter-boxed canvas (the reference size unless fitOutput chose another).
  Vec2 boxSize() const { return box_.x > 0 ? box_ : reference_; }

  CanvasMapping map(float screenWidth, float screenHeight) const;

  // Sets the fit (and the match) for an output of this size by the rule: letter-boxed to the
  // widest shape when it is wider than that, else matching the width or the height. An empty
  // output (a minimised window) changes nothing. Call it again whenever the output is resized.
  void fitOutput(float outputWidth, float outputHeight);

 private:
  Vec2 reference_ = kReferenceSize;
  float match_ = 0.0f;
  Fit fit_ = Fit::MatchWidthOrHeight;
  MatchRule rule_{};
  Vec2 box_{};  // the letter-boxed canvas; 0: the reference size
};

}  // namespace lantern
