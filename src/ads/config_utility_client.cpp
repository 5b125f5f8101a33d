/*
 * Brings up the ad SDK, waits for it to become usable and passes load, query and show requests on
 * to it. A configuration update or a timeout starts the creation of the ad objects, and their
 * creation together with the mediation signal, or a final timeout, lets the ready callback run.
 * SDK callbacks only set bits, so poll() has to run every frame or neither the start-up signals
 * nor the listener events take effect. Requests made before the ad objects exist are dropped or
 * answered false, not queued.
 */
#include "ads/config_utility_client.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/sdk/ui_thread.h"

namespace lantern {

namespace {
void call(const std::function<void()>& fn) {
  if (fn) fn();
}
}  // namespace

void BannerAdListener::dispatch() {
  if (!flags.any()) return;
  // Taking all bits in one exchange leaves a callback that arrives during the handlers for the
  // next dispatch. Repeats between two dispatches merge: two successes and a click give 1 | 4 = 5,
  // so OnSuccess and OnClick run once each.
  const std::uint32_t f = flags.take();
  if (f & Success) call(OnSuccess);
  if (f & Failure) call(OnFailure);
  if (f & Click) call(OnClick);
}

void InterstitialAdListener::dispatch() {
  if (!flags.any()) return;
  // Handlers run in the order below, not in order of arrival: 4 | 16 = 20 calls OnShow, then
  // OnDismiss.
  const std::uint32_t f = flags.take();
  if (f & Success) call(OnSuccess);
  if (f & Failure) call(OnFailure);
  if (f & Show) call(OnShow);
  if (f & Click) call(OnClick);
  if (f & Dismiss) call(OnDismiss);
}

void RewardVideoAdListener::dispatch() {
  if (!flags.any()) return;
  const std::uint32_t f = flags.take();
  if (f & Success) call(OnSuccess);
  if (f & Failure) call(OnFailure);
  if (f & Show) call(OnShow);
  if (f & FinishWithReward) call(OnFinishWithReward);
  if (f & Click) call(OnClick);
  if (f & Dismiss) call(OnDismiss);
}

std::string ConfigUtilityClient::getLocalConfig() const {
  // A creator object wins over the static function, and the built-in set-up is the fallback when
  // neither is set.
  if (localConfigCreator) return localConfigCreator->CreateLocalConfig();
  if (getLocalConfigFunc) return getLocalConfigFunc();
  using nlohmann::json;
  json banner = {{"type", "priority"},
                 {"ad", json::array({{{"type", "maxwrap"}, {"id", BannerMax}, {"valid", 30}},
                                     {{"type", "google"}, {"id", BannerGoogle1}, {"valid", 30}, {"bid", 0.6}},
                                     {{"type", "google"}, {"id", BannerGoogle2}, {"valid", 30}, {"bid", 0.3}}})}};
  json inter = {{"type", "priority"}, {"ad", json::array({{{"type", "max"}, {"id", InterMax}}})}};
  json rewarded = {{"type", "priority"}, {"ad", json::array({{{"type", "max"}, {"id", RewardMax}}})}};
  json root = {{"ad", {{"banner", banner}, {"inter", inter}, {"_rewarded", rewarded}}}};
  std::string text = root.dump();
  spdlog::info("[ConfigUtilityClient]: local ad set-up {}", text);
  return text;
}

void ConfigUtilityClient::initialize(Component* owner, std::function<void()> initializeCallback) {
  owner_.reset(owner);
  initializeCallback_ = std::move(initializeCallback);
  isInitialed = true;
  for (const auto& id : TestDevices) sdk_.addTestDevice(id);
  sdk_.initializeConfig(MakerDomain, getLocalConfig());
  sdk_.setReporting(true, true);
  // The update arrives on an SDK thread; it is only recorded here and acted on in poll().
  sdk_.setConfigCenterUpdateListener([this] { configFlags_.raise(1); });
  const bool pending = sdk_.checkConfigUD();
  if (Component* o = owner_.get()) {
    o->startRoutine(waiting(pending ? 3.0 : 0.0));
  } else {
    // Without an owner no routine can wait, so creation is posted and ready is reported at once,
    // whatever the two finished flags say.
    initialAdManager();
    ready();
  }
}

void ConfigUtilityClient::ready() {
  if (readyDone_) return;
  // Set before the callback runs, so a nested or later call cannot report ready twice.
  readyDone_ = true;
  ++readyCalls;
  call(initializeCallback_);
}

Routine ConfigUtilityClient::waiting(double timeout) {
  double elapsed = 0;
  bool started = false;
  // Both limits count from the start of the wait. With timeout 3, creation is forced after 3 s and
  // the wait ends after 6 s; with 0, these are the first frame with a positive deltaTime and 3 s.
  const double finalTimeout = timeout + 3.0;
  if (adCreatingFinished.load() && maxFinished.load()) {
    ready();
    co_return;
  }
  co_await nextFrame();
  for (;;) {
    Component* o = owner_.get();
    elapsed += o ? o->engine().deltaTime() : 0;
    if (!started && elapsed > timeout) {
      started = true;
      if (!adCreating) spdlog::info("[ConfigUtilityClient]: timeout for wait config update");
      // Does nothing more than log if poll() has already started creation on a configuration
      // update.
      initialAdManager();
    }
    if (elapsed > finalTimeout) {
      spdlog::info("[ConfigUtilityClient]: final timeout for wait initialAdManager");
      // Forcing the flag also opens the rewarded calls, which test adCreatingFinished before they
      // go to the SDK.
      adCreatingFinished.store(true);
      maxFinished.store(true);
      ready();
      co_return;
    }
    if (adCreatingFinished.load() && maxFinished.load()) {
      ready();
      co_return;
    }
    co_await nextFrame();
  }
}

void ConfigUtilityClient::initialAdManager() {
  spdlog::info("[ConfigUtilityClient]: Enter initialAdManager");
  // Both the timeout and the configuration update lead here; the first to arrive creates the ad
  // objects.
  if (adCreating) return;
  adCreating = true;
  sdk_.setPreferedBannerSize(preferedBannerSize);
  // Set before the creation task is posted, so a mediation signal raised during onCreate() is not
  // missed.
  sdk_.setMediationInitListener([this] { configFlags_.raise(2); });
  sdk_.runOnUiThread([this] {
    try {
      sdk_.onCreate();
      if (USEINTER) interad_.store(sdk_.getInterstitialAd("inter"));
      if (USEBANNER) adview_.store(sdk_.createBannerView("banner", 2));
      sdk_.onStart();
      sdk_.onResume();
    } catch (const std::exception& e) {
      spdlog::error("[ConfigUtilityClient]: creating the ad objects failed: {}", e.what());
    }
    // Stored after the ad pointers, so a thread that reads true also sees them. It is reached
    // after a caught exception too, which lets the wait end; pointers not yet stored then stay
    // null and their methods return early.
    adCreatingFinished.store(true);
  });
}

void ConfigUtilityClient::poll() {
  if (configFlags_.any()) {
    const std::uint32_t f = configFlags_.take();
    if (f & 1) {
      spdlog::info("[ConfigUtilityClient]: call initial Admanager in callback");
      initialAdManager();
    }
    if (f & 2) {
      spdlog::info("[ConfigUtilityClient]: max finished");
      // waiting() sees this at its next check; the SDK's signal alone does not end the wait.
      maxFinished.store(true);
    }
  }
  bannerListener.dispatch();
  interadListener.dispatch();
  rewardListener.dispatch();
  openadListener.dispatch();
}

void ConfigUtilityClient::ShowBanner(int, BannerPosition pos) {
  SdkBannerView* view = adview_.load();
  if (!view) return;
  view->setPosition(pos);
  view->load(&bannerListener);
}

void ConfigUtilityClient::SetBannerVisibility(bool show) {
  if (SdkBannerView* view = adview_.load()) view->setVisibility(show);
}

bool ConfigUtilityClient::blockingQuery(std::function<bool()> fn, const char* what) {
  struct Shared {
    ManualResetEvent mre{false};
    std::atomic<bool> value{false};
  };
  // Shared ownership keeps the event and the value alive for a UI task that runs after the wait
  // below has timed out; locals on this stack would be gone by then.
  auto shared = std::make_shared<Shared>();
  sdk_.runOnUiThread([shared, fn = std::move(fn)] {
    shared->value.store(fn());
    shared->mre.set();
  });
  if (!shared->mre.waitFor(kBlockingTimeout)) {
    spdlog::warn("[ConfigUtilityClient]: {}: the SDK did not answer within {} s, taken as false", what,
                 kBlockingTimeout);
    return false;
  }
  return shared->value.load();
}

bool ConfigUtilityClient::IsBannerLoaded() {
  SdkBannerView* view = adview_.load();
  if (!view) return false;
  return blockingQuery([view] { return view->isLoaded(); }, "IsBannerLoaded");
}

bool ConfigUtilityClient::IsRewardLoaded() {
  // Rewarded ads have no stored object to test for null, so the creation flag stands in for that
  // check.
  if (!adCreatingFinished.load()) return false;
  AdSdk* sdk = &sdk_;
  return blockingQuery([sdk] { return sdk->isRewardAdLoaded(); }, "IsRewardLoaded");
}

Routine ConfigUtilityClient::awaitUiCall(std::shared_ptr<UiCall> call, std::function<void(bool)> callback) {
  // The coroutine's own copy of the shared pointer keeps the result alive across frames, so the
  // raw pointer stays valid in the condition. The acquire load pairs with the release store in
  // startPolled(), which makes the relaxed read of value see the answer.
  UiCall* c = call.get();
  co_await until([c] { return c->finished.load(std::memory_order_acquire); });
  callback(c->value.load(std::memory_order_relaxed));
}

void ConfigUtilityClient::startPolled(std::function<bool()> fn, std::function<void(bool)> callback) {
  auto c = std::make_shared<UiCall>();
  // Posted before the callback is looked at, so a show request still goes out when nobody wants
  // the answer or no owner can poll for it.
  sdk_.runOnUiThread([c, fn = std::move(fn)] {
    c->value.store(fn(), std::memory_order_relaxed);
    c->finished.store(true, std::memory_order_release);
  });
  if (!callback) return;  // no one waits for the answer
  Component* o = owner_.get();
  if (!o || !o->startRoutine(awaitUiCall(c, std::move(callback)))) {
    spdlog::warn("[ConfigUtilityClient]: no owner to poll the answer on");
  }
}

namespace {
Routine falseNextFrame(std::function<void(bool)> callback) {
  co_await nextFrame();
  callback(false);
}
}  // namespace

void ConfigUtilityClient::IsBannerLoadedCo(std::function<void(bool)> callback) {
  SdkBannerView* view = adview_.load();
  if (!view) {
    Component* o = owner_.get();
    // The answer comes a frame later, never inside this call; without an owner the callback is not
    // called.
    if (callback && o) o->startRoutine(falseNextFrame(std::move(callback)));
    return;
  }
  startPolled([view] { return view->isLoaded(); }, std::move(callback));
}

void ConfigUtilityClient::LoadInterstitial() {
  SdkInterstitial* inter = interad_.load();
  if (!inter) return;
  // The task holds a pointer into this client, so the client must outlive it.
  InterstitialAdListener* l = &interadListener;
  sdk_.runOnUiThread([inter, l] { inter->load(l); });
}

void ConfigUtilityClient::IsInterstitialLoadedCo(int, std::function<void(bool)> callback) {
  SdkInterstitial* inter = interad_.load();
  if (!inter) {
    spdlog::warn("[ConfigUtilityClient]: initial error");
    // Answered inside the call, unlike the banner query, so the caller must be ready for its
    // callback to run before this returns.
    if (callback) callback(false);
    return;
  }
  startPolled([inter] { return inter->isLoaded(); }, std::move(callback));
}

void ConfigUtilityClient::ShowInterstitialCo(int placeid, std::function<void(bool)> callback) {
  // The pointer only shows that the interstitial was created; the show itself goes through the SDK
  // under the same "inter" name.
  if (!interad_.load()) {
    spdlog::warn("[ConfigUtilityClient]: initial error");
    if (callback) callback(false);
    return;
  }
  AdSdk* sdk = &sdk_;
  startPolled([sdk, placeid] { return sdk->showInterAd("inter", placeid); }, std::move(callback));
}

void ConfigUtilityClient::LoadRewardVideo() {
  if (!adCreatingFinished.load()) return;
  AdSdk* sdk = &sdk_;
  RewardVideoAdListener* l = &rewardListener;
  sdk_.runOnUiThread([sdk, l] { sdk->loadRewardAd(l); });
}

void ConfigUtilityClient::ShowRewardAdCo(std::function<void(bool)> callback) {
  if (!adCreatingFinished.load()) {
    if (callback) callback(false);
    return;
  }
  AdSdk* sdk = &sdk_;
  startPolled([sdk] { return sdk->showReward(); }, std::move(callback));
}

void ConfigUtilityClient::CleanUp() {
  if (cleanedUp_) return;
  cleanedUp_ = true;
  // Both pointers are cleared before the SDK is shut down, so later banner and interstitial calls
  // return early.
  if (SdkBannerView* view = adview_.exchange(nullptr)) view->destroy();
  interad_.store(nullptr);
  AdSdk* sdk = &sdk_;
  // Undoes the start-up in reverse order and waits at most kBlockingTimeout for it; the result is
  // not used.
  blockingQuery(
      [sdk] {
        sdk->onPause();
        sdk->onStop();
        sdk->onDestroy();
        return true;
      },
      "CleanUp");
}

}  // namespace lantern
