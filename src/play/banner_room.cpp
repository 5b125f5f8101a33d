#include "play/banner_room.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "ads/ad.h"
#include "platform/core/view.h"
#include "state/share_event.h"

namespace lantern {

const std::vector<std::string>& BannerRoom::sideButtons() {
  static const std::vector<std::string> paths = {"buttons/shuffle", "buttons/hint", "buttons/multihint",
                                                 "buttons/keytool", "buttons/bonus",   "freevideo"};
  return paths;
}

namespace {

// The lowest edge, in canvas units, of a view and everything under it (labels below a button
// count, shown or not).
float lowestEdge(const View& v) {
  float low = v.rect().worldCorners()[0].y;
  for (const auto& c : v.children()) low = std::min(low, lowestEdge(*c));
  return low;
}

}  // namespace

void BannerRoom::awake() {
  subscription_ = ShareEvent::OnBannerCheck.subscribe([self = Weak<BannerRoom>(this)] {
    if (BannerRoom* room = self.get()) room->check();
  });
}

void BannerRoom::onDestroy() { ShareEvent::OnBannerCheck.unsubscribe(subscription_); }

void BannerRoom::check() {
  AD::ad.levelBannerCheck(removed_, banner_);
  fit();
}

void BannerRoom::fit() {
  const Vec2 canvas = view().rect().rectSize();
  // A canvas taller than the layout has free space below the wheel already.
  const float below = std::max(0.0f, (canvas.y - kLayoutHeight) / 2);
  const float lift = std::max(0.0f, banner_ - below);
  if (lift == lift_) return;
  if (!based_) {
    based_ = true;
    if (View* wheel = view().find("wheel")) {
      wheelBase_ = wheel->rect().anchoredPosition();
      wheelScale_ = wheel->rect().localScale().x;
      wheelHeight_ = wheel->rect().sizeDelta().y * wheelScale_;
    }
    const float layoutBottom = view().rect().worldCorners()[0].y + below;
    for (const std::string& path : sideButtons()) {
      View* v = view().find(path);
      buttonBase_.push_back(v ? v->rect().anchoredPosition() : Vec2{});
      buttonBottom_.push_back(v ? lowestEdge(*v) - layoutBottom : 0.0f);
    }
  }
  // The wheel keeps its top edge (the preview sits on it) and gives up `lift` at its bottom.
  if (View* wheel = view().find("wheel"); wheel && wheelHeight_ > 0) {
    const float s = wheelScale_ * std::max(0.0f, wheelHeight_ - lift) / wheelHeight_;
    wheel->rect().setLocalScale(Vec3{s, s, 1});
    wheel->rect().setAnchoredPosition({wheelBase_.x, wheelBase_.y + lift / 2});
  }
  // A button beside it whose lower edge would be behind the banner moves up just clear of it.
  for (std::size_t i = 0; i < sideButtons().size(); ++i) {
    View* v = view().find(sideButtons()[i]);
    if (!v) continue;
    const Vec2 base = buttonBase_[i];
    const float up = std::max(0.0f, lift + kButtonMargin - buttonBottom_[i]);
    v->rect().setAnchoredPosition({base.x, base.y + up});
  }
  spdlog::info("[BannerRoom]: banner {:.0f} high; the wheel gives up {:.0f} at its bottom", banner_, lift);
  lift_ = lift;
}

}  // namespace lantern
