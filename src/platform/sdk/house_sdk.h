#pragma once
// The desktop ad SDK: house ads, with the phone SDK's threads. Ad-object calls run on a UI thread;
// listener calls come from a callback thread after the scripted load latency. What it "shows" is
// drawn by the game (the house-ad cards); this class only keeps what covers the screen and ends it
// when the card asks.
//
// Time is the game's clock, handed over by pump() once per frame: a latency of 1 s means one second
// of game time, so runs on the fake clock are repeatable, and pump() returns only when every
// callback due by then has been delivered. Both threads are background queues: threads on the
// desktop, steps of the main loop in the browser (there pump() delivers what is due itself).
//
// Modes: off (nothing ever fills), house (everything fills after a second), test (a script).
// Script, one rule a line, '#' starts a comment:
//   banner fill 0.5        the next banner load fills after 0.5 s ("fail" for a failure)
//   inter fail 0           each load takes the next rule of its kind; the last one repeats
//   reward fill 1
//   mediation 0.3          the mediation network reports after 0.3 s ("never": it does not)
//   config pending 1       the configuration center expects an update, it comes after 1 s
//                          ("config pending never": it does not come; "config none": not expected)
//   banner-height 168      banner height in screen pixels (without it: a standard banner, 150
//   pixels
//                          on a 1920-pixel-high screen, in proportion on others)
// A kind without rules never fills.
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/background.h"
#include "platform/sdk/ad_sdk.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/ui_thread.h"

namespace lantern {

enum class AdsMode { Off, House, Test };
std::optional<AdsMode> adsModeFromName(const std::string& name);

struct AdScript {
  struct Step {
    bool fill = false;
    double latency = 0;
  };
  std::vector<Step> banner, inter, reward;
  double mediation = 0.2;  // < 0: never
  bool configPending = false;
  double configUpdate = -1;  // < 0: never
  int bannerHeight = -1;     // < 0: a standard banner for the screen

  static AdScript house();
  static AdScript off();
  // Lines it cannot read are logged with their number and skipped.
  static AdScript parse(const std::string& text);
};

enum class ShowingAd { None, Interstitial, Rewarded };

class HouseAdSdk : public AdSdk {
 public:
  explicit HouseAdSdk(AdScript script, BackgroundMode mode = defaultBackgroundMode());
  ~HouseAdSdk() override;

  // Main thread, once per frame, with the game time. True when callbacks were delivered: the
  // game reads what they left in its next frame.
  bool pump(double now);
  // Game time of the next callback waiting for its latency; +infinity when none waits.
  double nextDue() const;
  // What covers the game now.
  ShowingAd showing() const { return showing_.load(std::memory_order_acquire); }
  // The card was closed (rewardEarned: a rewarded video ran to its end and pays).
  void endShowing(bool rewardEarned);
  // How many loads of each kind were asked for (for tests and the scenario log).
  int loads(ShowingAd kind) const;
  // How often the ad manager was created (onCreate).
  int creates() const;

  void runOnUiThread(std::function<void()> fn) override { ui_.post(std::move(fn)); }
  void addTestDevice(const std::string&) override {}
  void initializeConfig(const std::string& domain, const std::string& localConfig) override;
  void setConfigCenterUpdateListener(std::function<void()> onUpdated) override;
  bool checkConfigUD() override;
  // Its own reporting: with analytics on, each ad it shows is reported to the analytics SDK given
  // by setAnalytics ("ad_impression", kind sdk, with the ad's format); the attribution side has
  // nothing of the house ads' to report.
  void setReporting(bool attribution, bool analytics) override;
  // Where its own reports go (null: nowhere). Set before the ad service starts.
  void setAnalytics(AnalyticsSdk* analytics) { analytics_ = analytics; }
  void setPreferedBannerSize(BannerSize) override {}
  void setMediationInitListener(std::function<void()> onInitialized) override;
  void onCreate() override;
  SdkInterstitial* getInterstitialAd(const std::string& name) override;
  SdkBannerView* createBannerView(const std::string& name, int kind) override;
  void onStart() override {}
  void onResume() override {}
  void onPause() override {}
  void onStop() override {}
  void onDestroy() override;
  int getSuggestBannerAdHeight() override;
  // The screen's height in pixels, which a standard banner is in proportion to (any thread).
  void setScreenHeight(int pixels) { screenHeight_.store(pixels > 0 ? pixels : kStandardScreen); }
  static constexpr int kStandardScreen = 1920;
  static constexpr int kStandardBanner = 150;
  bool showInterAd(const std::string& name, int placeid) override;
  void loadRewardAd(SdkRewardedListener* listener) override;
  bool isRewardAdLoaded() override;
  bool showReward() override;

  bool bannerVisible() const { return bannerVisible_.load(); }
  bool bannerLoaded() const;

 private:
  class Banner;
  class Interstitial;
  // Queues fn for the callback thread, latency seconds of game time from the last pump. Called
  // with mutex_ held.
  void deliver(double latency, std::function<void()> fn);
  const AdScript::Step* nextStep(std::vector<AdScript::Step>& steps, std::size_t& index);
  void loadInterLocked(std::unique_lock<std::mutex>& lock);
  void loadRewardLocked();
  // Delivers a full-screen load as `step` has it: the kind is loaded or not, and its listener
  // hears success or failure.
  template <class Listener>
  void deliverLoad(const AdScript::Step* step, bool HouseAdSdk::*loaded,
                   Listener* HouseAdSdk::*listener);
  // Shows the loaded full-screen ad of `kind` (false when none is loaded or another is showing);
  // its listener hears onShow("house", tag). Called with mutex_ held.
  template <class Listener>
  bool showLoadedLocked(ShowingAd kind, bool HouseAdSdk::*loaded, Listener* HouseAdSdk::*listener,
                        const char* format, const char* tag);

  AdScript script_;
  mutable std::mutex mutex_;
  double now_ = 0;
  // Waiting for their time; what has come due is on callbacks_. By due time, ties in the order
  // delivered.
  std::multimap<double, std::function<void()>> due_;
  // The first time in due_ (+infinity when empty), kept by noteFirstDue() under mutex_.
  std::atomic<double> firstDue_{std::numeric_limits<double>::infinity()};
  void noteFirstDue();
  bool stop_ = false;
  std::size_t bannerStep_ = 0, interStep_ = 0, rewardStep_ = 0;
  int creates_ = 0;
  int bannerLoads_ = 0, interLoads_ = 0, rewardLoads_ = 0;
  bool bannerLoaded_ = false, interLoaded_ = false, rewardLoaded_ = false;
  SdkBannerListener* bannerListener_ = nullptr;
  SdkInterstitialListener* interListener_ = nullptr;
  SdkRewardedListener* rewardListener_ = nullptr;
  std::function<void()> configListener_;
  std::function<void()> mediationListener_;
  std::atomic<ShowingAd> showing_{ShowingAd::None};
  std::atomic<bool> bannerVisible_{false};
  std::atomic<bool> reportAnalytics_{false};
  std::atomic<std::uint64_t> posted_{0};  // callbacks handed to the callback thread so far
  std::uint64_t pumpedAt_ = 0;            // posted_ at the end of the last pump
  AnalyticsSdk* analytics_ = nullptr;
  void reportImpression(const char* format);
  std::atomic<int> screenHeight_{kStandardScreen};
  std::unique_ptr<Banner> banner_;
  std::unique_ptr<Interstitial> interstitial_;
  UiThread ui_;
  // The SDK callback thread.
  std::unique_ptr<BackgroundQueue> callbacks_;
};

}  // namespace lantern
