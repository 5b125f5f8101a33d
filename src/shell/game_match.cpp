#include "shell/game_match.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "ads/ad.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/platform.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "shell/canvas_match.h"
#include "state/generalfunction.h"
#include "state/share_class.h"
#include "state/share_event.h"

namespace lantern {

EventList<> GameMatch::OnRefit;

namespace {

// A banner taller than this (in canvas units) would leave the board no room; the SDK's answer is
// outside input, so it is held to it.
constexpr float kTallestBanner = 500;

[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  GameMatch::canvasSize_x = 0;
  GameMatch::canvasSize_y = 0;
  GameMatch::hv = 0;
  GameMatch::OnRefit.clear();
});

// Moves a view vertically so its world y becomes `y` (its parents are not scaled on this screen;
// a scaled parent would only make the move proportionally smaller).
void moveWorldY(View& v, float y) {
  RectTransform& r = v.rect();
  const float now = r.worldPosition().y;
  const float scale = v.parent() ? v.parent()->rect().worldScale().y : 1.0f;
  const Vec2 a = r.anchoredPosition();
  r.setAnchoredPosition({a.x, a.y + (y - now) / (scale != 0 ? scale : 1.0f)});
}

}  // namespace

GameFit GameMatch::compute(Vec2 canvas, float banner) {
  const float b = std::clamp(banner, 0.0f, kTallestBanner);
  GameFit f;
  f.bottomHeight = b + kBottomStrip;
  f.hv = (kBoardShare - b) / 1920.0f * canvas.y;
  f.panelTop = kPanelTopShare * f.hv;
  f.panelBottom = kPanelBottomShare * f.hv;
  f.wheelAreaHeight = canvas.y - f.hv;
  f.wheelRaise = b / 2;
  if (canvas.x < kLayoutWidth) {
    f.wheelScale = std::clamp((canvas.x / 2 - kSideRoom) / kWheelRim, 0.5f, 1.0f);
  }
  f.pan = Vec2{canvas.x * kBoardWidthShare, f.hv * kBoardHeightShare};
  return f;
}

void GameMatch::awake() {
  CanvasMatch::apply();
  // Where the template puts the views beside the wheel, relative to the wheel's centre.
  if (keyPanel) {
    const float wheelY = keyPanel->rect().worldPosition().y;
    for (View* v : besideWheel) {
      if (!v) continue;
      const RectTransform& r = v->rect();
      float inward = 0;
      if (r.anchorMin().x == 0 && r.anchorMax().x == 0) inward = 1;
      if (r.anchorMin().x == 1 && r.anchorMax().x == 1) inward = -1;
      beside_.push_back({v, r.worldPosition().y - wheelY, r.anchoredPosition().x, inward});
    }
  }
  bannerSub_ = ShareEvent::OnBannerCheck.subscribe([this] { BannerCheck(); });
}

void GameMatch::onDestroy() { ShareEvent::OnBannerCheck.unsubscribe(bannerSub_); }

namespace {

// The banner's height in canvas units for the canvas as it is now: the SDK answers in pixels.
float bannerHeightNow(float canvasHeight) {
  AD::canvasHeight = canvasHeight;
  if (InputSystem* input = platform().input) {
    const float scale = input->canvasMapping().scale;
    if (scale > 0) AD::screenHeightPixels = canvasHeight * scale;
  }
  AD::BannerHeight = -1;
  const float h = AD::ad.GetSuggestBannerAdHeight();
  if (!(h >= 0 && h <= kTallestBanner)) {
    spdlog::warn("[GameMatch]: banner height {} canvas units is outside 0..{}; held to it", h,
                 kTallestBanner);
    return std::isnan(h) ? 0.0f : std::clamp(h, 0.0f, kTallestBanner);
  }
  return h;
}

}  // namespace

void GameMatch::BannerCheck() {
  // The ad policy's rule: switched on from the fifth level once it has loaded, by one screen.
  AD::ad.levelBannerCheck(removed, banner);
  // Its height for the canvas as it is now (the SDK answers in pixels).
  if (AD::bannerShow) banner = bannerHeightNow(view().rect().rectSize().y);
  SetPanelSize();
}

void GameMatch::update() {
  const Vec2 canvas = view().rect().rectSize();
  // A minimised window has no canvas to fit; nothing is fitted before the first banner check.
  if (canvas.x <= 0 || canvas.y <= 0 || !laidOut_ || canvas == fitted_) return;
  if (banner > 0) banner = bannerHeightNow(canvas.y);
  SetPanelSize();
  OnRefit.fire();
}

void GameMatch::SetPanelSize() {
  const Vec2 canvas = view().rect().rectSize();
  canvasSize_x = canvas.x;
  canvasSize_y = canvas.y;
  const GameFit f = compute(canvas, banner);
  hv = f.hv;
  if (bottom) {
    RectTransform& r = bottom->rect();
    r.setSizeDelta({r.sizeDelta().x, f.bottomHeight});
  }
  if (valueParent) {
    RectTransform& r = valueParent->rect();
    r.setSizeDelta({r.sizeDelta().x, f.hv});
  }
  if (valuePanel) {
    RectTransform& r = valuePanel->rect();
    r.setOffsetMin({r.offsetMin().x, f.panelBottom});
    r.setOffsetMax({r.offsetMax().x, -f.panelTop});
  }
  if (keyParent) {
    RectTransform& r = keyParent->rect();
    r.setSizeDelta({r.sizeDelta().x, f.wheelAreaHeight});
  }
  if (keyPanel) {
    // The middle of the wheel area (at the bottom of the screen), raised by half the banner.
    const float top = view().rect().worldPosition().y + canvas.y * 0.5f;
    const float wheelY = top - f.hv - f.wheelAreaHeight * 0.5f + f.wheelRaise;
    moveWorldY(*keyPanel, wheelY);
    keyPanel->rect().setLocalScale({f.wheelScale, f.wheelScale, 1});
    const float inward = std::max(0.0f, (canvas.x - kLayoutWidth) * 0.5f);
    for (const Beside& b : beside_) {
      moveWorldY(*b.view, wheelY + b.dy);
      RectTransform& r = b.view->rect();
      r.setAnchoredPosition({b.x + b.inward * inward, r.anchoredPosition().y});
    }
  }
  Generalfunction::setPanV(f.pan);
  fitted_ = canvas;
  laidOut_ = true;
}

void GameMatch::registerType(ComponentRegistry& registry) {
  registry.add<GameMatch>("GameMatch")
      .field("valueParent", &GameMatch::valueParent)
      .field("valuePanel", &GameMatch::valuePanel)
      .field("keyParent", &GameMatch::keyParent)
      .field("keyPanel", &GameMatch::keyPanel)
      .field("bottom", &GameMatch::bottom)
      .field("besideWheel", &GameMatch::besideWheel);
}

}  // namespace lantern
