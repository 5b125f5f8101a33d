#pragma once
// Room for the bottom banner on the level screen, with the screen's present fit: at each level
// start (ShareEvent::BannerCheck, which the level screen raises when a level starts, the first
// one included) the ad service's banner rule may switch the banner on (from level index 4, once
// it has loaded); the lower half of the screen -- the preview, the wheel and the buttons beside
// it -- then moves up by the banner's height less whatever free space a tall canvas already has
// below it, and the board area gives up the same height at its bottom.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace lantern {

class View;

class BannerRoom : public Component {
 public:
  // The views that move up, by path from the level screen's root.
  static const std::vector<std::string>& liftedViews();
  // Without a banner the board area is this share of the canvas height (the board layout gets
  // 94 % of the canvas width and 75 % of the area's height).
  static constexpr float kBoardAreaShare = 1000.0f / 1920.0f;
  static constexpr float kBoardWidthShare = 0.94f;
  static constexpr float kBoardHeightShare = 0.75f;
  // The layout the level screen is drawn for; a taller canvas has its extra height split above
  // and below it.
  static constexpr float kLayoutHeight = 1920.0f;

  void awake() override;
  void onDestroy() override;

  // The banner check; also what the level screen runs before its first level.
  void check();
  // Banner height in canvas units the screen leaves room for (0: no banner) and how far the lower
  // half moved up for it.
  float banner() const { return banner_; }
  float lift() const { return lift_; }

 private:
  void fit();

  bool removed_ = false;  // this screen switched the banner on
  float banner_ = 0;
  float lift_ = 0;
  float boardHeight_ = -1;  // the board area's height as the template has it
  SubscriptionId subscription_ = 0;
};

}  // namespace lantern
