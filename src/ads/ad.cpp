// The ad policy's life: its reset, its host on the persistent view, the start of the SDK client
// and its listeners, and the per-frame watch of their flags.
#include "ads/ad.h"

#include <spdlog/spdlog.h>

#include "ads/new_celue.h"
#include "analytics/stastics_reporter.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "state/share_class.h"
#include "state/share_event.h"

namespace lantern {

AD AD::ad;

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { AD::reset(); });
}  // namespace

// Runs from the engine's reset hook and puts the service back to its start state. The host is
// destroyed while ad still holds its handle, as assigning a fresh AD empties that; the static
// members are then set one by one because the assignment does not reach them.
void AD::reset() {
  // The SDK must forget the client's listeners before the client goes.
  if (ad.configclient) ad.configclient->CleanUp();
  if (AdHost* h = ad.host_.get()) h->destroy();
  ad = AD();
  bannerShow = false;
  isADcovering = false;
  isFirstFoucs = true;
  BannerHeight = -1;
  adsSwitchedOff = false;
  canvasHeight = 1920;
  screenHeightPixels = 0;
  pingUrl.clear();
  pingCaBundle.clear();
  ShareClass::outsideTrip = [](bool leaving) { ad.playerLeaves(leaving); };
}

AdHost::AdHost() = default;

void AdHost::update() { AD::ad.frame(); }

void AdHost::onDestroy() {
  // A handle to another host means attach() has since moved the service there, so the old host's
  // end leaves the client alone.
  if (AD::ad.host_.get() == nullptr || AD::ad.host_.get() == this) {
    if (AD::ad.configclient) AD::ad.configclient->CleanUp();
  }
}

void AD::attach(View& hostView, AdSdk* sdk) {
  host_.reset(&hostView.addComponent<AdHost>());
  sdk_ = sdk;
  startTime_ = hostView.engine().time();
  ShareClass::outsideTrip = [](bool leaving) { ad.playerLeaves(leaving); };
}

// --- Start -----------------------------------------------------------------------------------------

void AD::init() {
  ++inits;
  // Set even when no client can be made: jili() then still raises rewarddimiss, and frame() must
  // be able to consume it.
  rewardWatcher_ = true;
  if (!sdk_ || !host_ || configclient) return;
  auto client = std::make_unique<ConfigUtilityClient>(*sdk_);
  ConfigUtilityClient* c = client.get();
  // Stored before initialize(), because readyHandler() reaches the client through configclient.
  configclient = std::move(client);
  c->initialize(host_.get(), [this] { readyHandler(); });
}

void AD::readyHandler() {
  IConfigUtilityClient& c = *configclient;
  c.bannerListener.OnSuccess = [] { ShareEvent::BannerLoaded(); };
  Loadbanner();
  // The banner loads hidden; levelBannerCheck() switches it on later.
  SetBannerViewState(false);
  // The app-open ad and the ordinary interstitial share this listener. openAdPending_, set by
  // ShowOpenAd(), tells them apart, and isShowingAd then carries that to OnDismiss.
  c.interadListener.OnShow = [this] {
    screenAdCallbackFlag = true;
    isADcovering = false;
    if (openAdPending_) {
      openAdPending_ = false;
      spdlog::info("[AD]: Displayed app open ad");
      isShowingAd = true;
      ShareEvent::OpenAdShow();
    }
  };
  c.interadListener.OnClick = [this] { StasticsReporter::reportFullscreenAdsSkip(pauseType); };
  c.interadListener.OnDismiss = [this] {
    if (isShowingAd) {
      spdlog::info("[AD]: Closed app open ad");
      isShowingAd = false;
      openAdLoaded_ = false;
      ShareEvent::OpenAdClose();
    }
  };
  c.interadListener.OnSuccess = [this] { openAdFilled(); };
  c.interadListener.OnFailure = [this] {
    if (!openAdRequested_) return;
    openAdRequested_ = false;
    spdlog::info("[AD]: app open ad failed to load: no fill");
  };
  c.LoadInterstitial();
  interWatcher_ = true;
  c.rewardListener.OnFinishWithReward = [this] { jilizcfinish = true; };
  c.rewardListener.OnShow = [this] { videoShowing_ = true; };
  c.rewardListener.OnDismiss = [this] {
    videoShowing_ = false;
    rewarddimiss = true;
    ShareEvent::RewardVideoDismiss();
  };
  c.rewardListener.OnClick = [] { StasticsReporter::reportVideo(2); };
  c.rewardListener.OnSuccess = [this] {
    hascash = true;
    ShareEvent::RewardVideoOnSccess();
  };
  c.LoadRewardVideo();
  // The rewarded interstitial belongs to the mobile-ads network, which this platform lacks.
  rewardedInterLoaded_ = false;
  // LoadOpenAd() only notes the request until ready_ is set, so the flag must be up before a
  // request made during start-up is taken up again.
  ready_ = true;
  if (openAdRequested_) LoadOpenAd();
}

void AD::frame() {
  // Polling comes first, so that flags raised by the listeners are handled in the same frame.
  if (configclient) configclient->poll();
  if (interWatcher_ && screenAdCallbackFlag) {
    screenAdCallbackFlag = false;
    if (pauseType == 2 && levelEndContinue) levelEndContinue();
    StasticsReporter::reportFullscreenAds(pauseType);
    if (AdHost* h = host_.get()) NewCelue::adsTime = static_cast<int>(h->engine().time() - startTime_);
  }
  if (!rewardWatcher_) return;
  // At most one of the two runs per frame, the reward first. If both flags are up, this frame pays
  // and the next clears the context; the other way round jiangli() would find the panel's flags
  // already gone.
  if (jilizcfinish) {
    jilizcfinish = false;
    jiangli();
    StasticsReporter::reportVideo(1);
  } else if (rewarddimiss) {
    rewarddimiss = false;
    ShareClass::jiliRewardIsJieshi = false;
    ShareClass::needJieShiWord.clear();
    ShareClass::needJieShiWordAlist.clear();
    ShareClass::isDoubleBonus = false;
    ShareClass::weakLevelCoinCloseFinishPanel = false;
    ShareClass::LevelHintOffVideo = false;
    ShareClass::isLanguageBonusVideo = false;
    ShareClass::isDailySignDoubleVideo = false;
  }
}

}  // namespace lantern
