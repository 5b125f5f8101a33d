#pragma once
// Room for the bottom banner on the level screen, with the screen's present fit: at each level
// start (ShareEvent::BannerCheck, which the level screen raises when a level starts, the first
// one included) the ad service's banner rule may switch the banner on (from level index 4, once
// it has loaded). The wheel then gives up the banner's height, less whatever free space a tall
// canvas already has below it, at its bottom: it shrinks about its top edge, where the preview
// sits, so the board and the preview stay where they are; a button beside it whose lower edge
// would be behind the banner moves up just clear of it.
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
  // The buttons beside the wheel, by path from the level screen's root.
  static const std::vector<std::string>& sideButtons();
  static constexpr float kButtonMargin = 10;
  // The layout the level screen is drawn for; a taller canvas has its extra height split above
  // and below it.
  static constexpr float kLayoutHeight = 1920.0f;

  void awake() override;
  void onDestroy() override;

  // The banner check; also what the level screen runs before its first level.
  void check();
  // Banner height in canvas units the screen leaves room for (0: no banner) and how much of it
  // the wheel gave up (0 where the canvas has the room already).
  float banner() const { return banner_; }
  float lift() const { return lift_; }

 private:
  void fit();

  bool removed_ = false;  // this screen switched the banner on
  float banner_ = 0;
  float lift_ = 0;
  // The template's wheel and buttons, taken at the first fit.
  bool based_ = false;
  Vec2 wheelBase_;
  float wheelScale_ = 1;
  float wheelHeight_ = 0;
  std::vector<Vec2> buttonBase_;
  std::vector<float> buttonBottom_;  // above the layout's bottom edge
  SubscriptionId subscription_ = 0;
};

}  // namespace lantern
