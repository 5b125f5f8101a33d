#pragma once
// The ad and configuration SDK as the game's bridge client sees it. On a phone this is the maker's
// closed library; on the desktop it is the house-ad simulator (house_sdk.h).
//
// Threads, as on the phone: calls that touch an ad object (banner view, interstitial, rewarded
// video, the ad manager's lifecycle) must run on the SDK's UI thread, posted with runOnUiThread.
// Listener calls arrive on SDK callback threads, never on the game's main thread. The remaining
// calls (configuration start, banner height, position and visibility) may come from any thread.
#include <functional>
#include <string>

namespace lantern {

enum class BannerSize { Banner_Smart = 1, Banner_Height_50 = 2, Banner_Height_90 = 3, Banner_320_50 = 4,
                        Banner_768_90 = 5, Banner_Adaptive = 6 };
enum class BannerPosition { Top = 1, Bottom = 2 };

struct SdkBannerListener {
  virtual ~SdkBannerListener() = default;
  virtual void onSuccess() = 0;
  virtual void onFailure() = 0;
  virtual void onClick() = 0;
};

struct SdkInterstitialListener {
  virtual ~SdkInterstitialListener() = default;
  virtual void onSuccess() = 0;
  virtual void onFailure() = 0;
  virtual void onShow(const std::string& source, const std::string& id) = 0;
  virtual void onClick() = 0;
  virtual void onDismiss() = 0;
};

struct SdkRewardedListener {
  virtual ~SdkRewardedListener() = default;
  virtual void onSuccess() = 0;
  virtual void onFailure() = 0;
  virtual void onShow(const std::string& source, const std::string& id) = 0;
  virtual void onFinishWithReward() = 0;
  virtual void onClick() = 0;
  virtual void onDismiss() = 0;
};

// The banner view object (UI thread for load and isLoaded).
class SdkBannerView {
 public:
  virtual ~SdkBannerView() = default;
  virtual void setPosition(BannerPosition pos) = 0;
  virtual void load(SdkBannerListener* listener) = 0;
  virtual void setVisibility(bool show) = 0;
  virtual bool isLoaded() = 0;
  virtual void destroy() = 0;
};

// The interstitial object (UI thread).
class SdkInterstitial {
 public:
  virtual ~SdkInterstitial() = default;
  virtual void load(SdkInterstitialListener* listener) = 0;
  virtual bool isLoaded() = 0;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;

  // Runs fn on the SDK's UI thread, after everything posted before it.
  virtual void runOnUiThread(std::function<void()> fn) = 0;

  // Configuration center (any thread). checkConfigUD: true when an update is expected; the update
  // listener then fires (on a callback thread) when it arrives.
  virtual void addTestDevice(const std::string& id) = 0;
  virtual void initializeConfig(const std::string& domain, const std::string& localConfig) = 0;
  virtual void setConfigCenterUpdateListener(std::function<void()> onUpdated) = 0;
  virtual bool checkConfigUD() = 0;
  virtual void setReporting(bool attribution, bool analytics) = 0;

  // Ad manager. setMediationInitListener fires its callback once the mediation network is up.
  virtual void setPreferedBannerSize(BannerSize size) = 0;
  virtual void setMediationInitListener(std::function<void()> onInitialized) = 0;
  // Lifecycle and object creation: UI thread only.
  virtual void onCreate() = 0;
  virtual SdkInterstitial* getInterstitialAd(const std::string& name) = 0;
  virtual SdkBannerView* createBannerView(const std::string& name, int kind) = 0;
  virtual void onStart() = 0;
  virtual void onResume() = 0;
  virtual void onPause() = 0;
  virtual void onStop() = 0;
  virtual void onDestroy() = 0;
  // Banner height in screen pixels (any thread).
  virtual int getSuggestBannerAdHeight() = 0;
  // UI thread: true when an interstitial / rewarded video is now being shown.
  virtual bool showInterAd(const std::string& name, int placeid) = 0;
  virtual void loadRewardAd(SdkRewardedListener* listener) = 0;
  virtual bool isRewardAdLoaded() = 0;
  virtual bool showReward() = 0;
};

}  // namespace lantern
