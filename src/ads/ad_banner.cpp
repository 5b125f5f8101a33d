// The banner: loading, showing and hiding it, and its height in canvas units.
#include "ads/ad.h"

#include "state/share_class.h"

namespace lantern {

void AD::Loadbanner() {
  if (configclient) configclient->ShowBanner(0, BannerPosition::Bottom);
}

void AD::SetBannerViewState(bool show) {
  // Recorded even without a client; levelBannerCheck() takes this flag as the banner being on.
  bannerShow = show;
  if (configclient) configclient->SetBannerVisibility(show);
}

bool AD::IsBannerLoad() { return configclient && configclient->IsBannerLoaded(); }

void AD::IsBannerLoadCo(std::function<void(bool)> callback) {
  if (!configclient) {
    if (callback) callback(false);
    return;
  }
  configclient->IsBannerLoadedCo(std::move(callback));
}

float AD::GetSuggestBannerAdHeight() {
  // -1 marks a height not yet worked out; the first result is kept until reset(). With a canvas of
  // 1920, a screen of 2400 pixels and a banner of 150, it is 1920 * (150 / 2400) = 120.
  if (BannerHeight == -1) {
    const float h = canvasHeight > 0 ? canvasHeight : 1920.0f;
    // With no screen height the ratio uses the canvas height, so pixels count as canvas units.
    const float screen = screenHeightPixels > 0 ? screenHeightPixels : h;
    const int pixels = configclient ? configclient->getSuggestBannerAdHeight() : 0;
    BannerHeight = h * (static_cast<float>(pixels) / screen);
  }
  return BannerHeight;
}

void AD::levelBannerCheck(bool& removed, float& banner) {
  if (!bannerShow) {
    if (removed || ShareClass::level < kFirstBannerLevel || !IsBannerLoad()) return;
    SetBannerViewState(true);
    removed = true;
  }
  banner = GetSuggestBannerAdHeight();
}

}  // namespace lantern
