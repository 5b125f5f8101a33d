#pragma once
// The level screen's division of its height (game match): the board area at the top, the letter
// wheel's area below it, and the strip at the bottom behind the banner. With H the canvas height
// and b the banner's height in canvas units (0 until the banner shows):
//
//   board area   hv = (1000 - b) / 1920 * H high, the full width
//   board panel  inside it, 0.17 hv from its top and 0.07 hv from its bottom, 94 % of the width
//   wheel area   H - hv high; the wheel sits in its middle, raised by b / 2
//   bottom strip b + 188 high
//
// and the board layout gets 0.94 W x 0.75 hv (Generalfunction::setPanV). The views that stand
// beside the wheel (the preview above it, the shuffle, hint, key and bonus buttons at its sides)
// keep the distance from the wheel's centre the template gives them; on a canvas wider than the
// 1080-unit layout the side buttons come in to the wheel rather than stay at the screen's edges,
// and on a narrower one the wheel shrinks a little so that they stay clear of its rim.
//
// The screen fits when the banner check fires (each normal level's start, ShareEvent::
// BannerCheck) and again whenever the canvas changes size (a resized window); a refit tells
// OnRefit, on which the level screen lays its board out again.
//
// Template type "GameMatch". Fields: valueParent, valuePanel, keyParent, keyPanel, bottom (views),
// besideWheel (views).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/math.h"

namespace lantern {

class ComponentRegistry;
class View;

// The arithmetic of one fit, apart from any view.
struct GameFit {
  float bottomHeight = 0;    // the strip behind the banner
  float hv = 0;              // the board area's height
  float panelTop = 0;        // the board panel's inset from the board area's top
  float panelBottom = 0;     // ... and from its bottom
  float wheelAreaHeight = 0; // H - hv
  float wheelRaise = 0;      // the wheel above its area's middle: b / 2
  float wheelScale = 1;      // below 1 on a canvas narrower than the layout
  Vec2 pan{};                // what setPanV receives
};

class GameMatch : public Component {
 public:
  static constexpr float kBoardShare = 1000;  // of 1920, less the banner
  static constexpr float kBottomStrip = 188;
  static constexpr float kPanelTopShare = 0.17f;
  static constexpr float kPanelBottomShare = 0.07f;
  static constexpr float kBoardWidthShare = 0.94f;
  static constexpr float kBoardHeightShare = 0.75f;
  // The width the side buttons are laid out for.
  static constexpr float kLayoutWidth = 1080;
  // The painted rim of the wheel's base (its picture is 800 units with a soft glow around), and
  // the room the side buttons take between it and the screen's edge on the 1080-unit layout. On
  // a narrower canvas (a phone taller than 1:2) the wheel shrinks to keep that room.
  static constexpr float kWheelRim = 367;
  static constexpr float kSideRoom = kLayoutWidth / 2 - kWheelRim;

  View* valueParent = nullptr;
  View* valuePanel = nullptr;
  View* keyParent = nullptr;
  View* keyPanel = nullptr;
  View* bottom = nullptr;
  std::vector<View*> besideWheel;
  // This screen has switched the banner on.
  bool removed = false;
  // The banner's height in canvas units; 0 until it shows.
  float banner = 0;

  // The canvas size the start-up screen measured from its background; the banner height is
  // worked out against its height.
  static inline Vec2 canvasSize{1080, 1920};
  // The canvas size of the last fit, and the board area's height then (the swipe guide reads it).
  static inline float canvasSize_x = 0;
  static inline float canvasSize_y = 0;
  static inline float hv = 0;
  // Fired after a fit that changed the board area of a screen already laid out.
  static EventList<> OnRefit;

  static GameFit compute(Vec2 canvas, float banner);

  void awake() override;
  void update() override;
  void onDestroy() override;

  // The banner check: switches the banner on from the fifth level when it has loaded, then fits.
  void BannerCheck();
  // Fits the views to the canvas and the current banner.
  void SetPanelSize();

  static void registerType(ComponentRegistry& registry);

 private:
  struct Beside {
    View* view;
    float dy;        // world y less the wheel's, as the template places them
    float x;         // the anchored x the template gives
    float inward;    // +1 anchored to the left edge, -1 to the right, 0 neither
  };
  std::vector<Beside> beside_;
  SubscriptionId bannerSub_ = 0;
  Vec2 fitted_{};
  bool laidOut_ = false;
};

}  // namespace lantern
