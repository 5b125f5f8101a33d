#include "state/share_event.h"

namespace lantern {

void ShareEvent::reset() {
  OnBannerLoaded.clear();
  AdbtnEvent.clear();
  RewardVideoDismissEvent.clear();
  RewardVideoEvent.clear();
  RewardVideoOnSccessEvent.clear();
  OnOpenAdLoaded.clear();
  OnOpenAdShow.clear();
  OnOpenAdClose.clear();
  OnBannerCheck.clear();
  changeEvent.clear();
  bonusCollectEvent.clear();
  MaskPanelEvent.clear();
  scjbChangeEvent.clear();
}

}  // namespace lantern
