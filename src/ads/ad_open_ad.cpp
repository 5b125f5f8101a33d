// The app-open ad the start-up screen shows over the home screen.
#include "ads/ad.h"

#include <spdlog/spdlog.h>

#include "state/game_data.h"
#include "state/share_event.h"

namespace lantern {

void AD::LoadOpenAd() {
  // On this platform the app-open ad is the interstitial card of the same SDK. The start-up asks
  // for it before the configuration has started the ad service; the request then waits for the
  // service and for the interstitial's fill, and OpenAdLoaded comes when it is there.
  if (!sdk_ || !host_) {
    spdlog::info("[AD]: app open ad failed to load: no ad service");
    return;
  }
  openAdRequested_ = true;
  if (!ready_) return;
  configclient->IsInterstitialLoadedCo(0, [this](bool loaded) {
    if (loaded) openAdFilled();
  });
}

void AD::openAdFilled() {
  if (!openAdRequested_ || openAdLoaded_) return;
  openAdRequested_ = false;
  openAdLoaded_ = true;
  ShareEvent::OpenAdLoaded();
}

bool AD::openAdWanted() { return GameData::HaveShowInterstitial(); }

void AD::ShowOpenAd() {
  if (!openAdLoaded_ || isShowingAd || !configclient) {
    spdlog::info("[AD]: No splash ad cached");
    return;
  }
  pauseType = 1;
  openAdPending_ = true;
  configclient->ShowInterstitialCo(0, [this](bool shown) {
    if (!shown) {
      openAdPending_ = false;
      openAdLoaded_ = false;
      pauseType = 0;
      spdlog::info("[AD]: Failed to present the ad (reason: {})", "the interstitial is no longer loaded");
    }
  });
}

}  // namespace lantern
