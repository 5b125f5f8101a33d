#include "play/banner_room.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "ads/ad.h"
#include "platform/core/view.h"
#include "state/generalfunction.h"
#include "state/share_event.h"

namespace lantern {

const std::vector<std::string>& BannerRoom::liftedViews() {
  static const std::vector<std::string> paths = {"preview",         "wheel",           "buttons/shuffle",
                                                 "buttons/hint",    "buttons/multihint", "buttons/keytool",
                                                 "buttons/bonus"};
  return paths;
}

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
  if (lift != lift_) {
    const float by = lift - lift_;
    for (const std::string& path : liftedViews()) {
      View* v = view().find(path);
      if (!v) continue;
      Vec2 at = v->rect().anchoredPosition();
      at.y += by;
      v->rect().setAnchoredPosition(at);
    }
    if (View* board = view().find("board")) {
      Vec2 size = board->rect().sizeDelta();
      if (boardHeight_ < 0) boardHeight_ = size.y;
      size.y = std::max(0.0f, boardHeight_ - lift);
      board->rect().setSizeDelta(size);
    }
    spdlog::info("[BannerRoom]: banner {:.0f} high; the wheel and its buttons move up {:.0f}", banner_, lift);
    lift_ = lift;
  }
  const float area = std::max(0.0f, kBoardAreaShare * canvas.y - lift);
  Generalfunction::setPanV({canvas.x * kBoardWidthShare, area * kBoardHeightShare});
}

}  // namespace lantern
