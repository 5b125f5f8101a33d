#pragma once
// The thin client of the maker's ad and configuration SDK. It starts the SDK with the built-in ad
// set-up, waits (with time-outs) until the ad manager is ready, and offers load, query and show
// operations to the ad policy.
//
// Threads: every call that touches an ad object is posted to the SDK's UI thread. Results come
// back to the main thread either through a pair of fields the UI call writes (value, then
// finished) and a routine polls once per frame, or through a blocking wait (IsBannerLoaded,
// IsRewardLoaded, CleanUp). Listener calls arrive on SDK threads; the proxies only record which
// callbacks came, and poll() (main thread, once per frame) raises the proxies' events there.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/sdk/ad_sdk.h"

namespace lantern {

// Records SDK callbacks as bits; take() hands them to the main thread.
class ListenerFlags {
 public:
  void raise(std::uint32_t bit) { pending_.fetch_or(bit, std::memory_order_release); }
  bool any() const { return pending_.load(std::memory_order_acquire) != 0; }
  std::uint32_t take() { return pending_.exchange(0, std::memory_order_acq_rel); }

 private:
  std::atomic<std::uint32_t> pending_{0};
};

class BannerAdListener : public SdkBannerListener {
 public:
  enum : std::uint32_t { Success = 1, Failure = 2, Click = 4 };
  void onSuccess() override { flags.raise(Success); }
  void onFailure() override { flags.raise(Failure); }
  void onClick() override { flags.raise(Click); }
  // Main thread.
  void dispatch();
  std::function<void()> OnSuccess, OnFailure, OnClick;
  ListenerFlags flags;
};

class InterstitialAdListener : public SdkInterstitialListener {
 public:
  enum : std::uint32_t { Success = 1, Failure = 2, Show = 4, Click = 8, Dismiss = 16 };
  void onSuccess() override { flags.raise(Success); }
  void onFailure() override { flags.raise(Failure); }
  void onShow(const std::string&, const std::string&) override { flags.raise(Show); }
  void onClick() override { flags.raise(Click); }
  void onDismiss() override { flags.raise(Dismiss); }
  void dispatch();
  std::function<void()> OnSuccess, OnFailure, OnShow, OnClick, OnDismiss;
  ListenerFlags flags;
};

class RewardVideoAdListener : public SdkRewardedListener {
 public:
  enum : std::uint32_t { Success = 1, Failure = 2, Show = 4, FinishWithReward = 8, Click = 16, Dismiss = 32 };
  void onSuccess() override { flags.raise(Success); }
  void onFailure() override { flags.raise(Failure); }
  void onShow(const std::string&, const std::string&) override { flags.raise(Show); }
  void onFinishWithReward() override { flags.raise(FinishWithReward); }
  void onClick() override { flags.raise(Click); }
  void onDismiss() override { flags.raise(Dismiss); }
  // A reward is raised before a dismiss that came in the same frame.
  void dispatch();
  std::function<void()> OnSuccess, OnFailure, OnShow, OnFinishWithReward, OnClick, OnDismiss;
  ListenerFlags flags;
};

struct ILocalConfigCreator {
  virtual ~ILocalConfigCreator() = default;
  virtual std::string CreateLocalConfig() = 0;
};

class IConfigUtilityClient {
 public:
  virtual ~IConfigUtilityClient() = default;
  virtual void initialize(Component* owner, std::function<void()> initializeCallback) = 0;
  virtual int getSuggestBannerAdHeight() = 0;
  virtual void ShowBanner(int placeid, BannerPosition pos) = 0;
  virtual void SetBannerVisibility(bool show) = 0;
  virtual bool IsBannerLoaded() = 0;
  virtual void IsBannerLoadedCo(std::function<void(bool)> callback) = 0;
  virtual void LoadInterstitial() = 0;
  virtual void IsInterstitialLoadedCo(int placeid, std::function<void(bool)> callback) = 0;
  virtual void ShowInterstitialCo(int placeid, std::function<void(bool)> callback) = 0;
  virtual void LoadRewardVideo() = 0;
  virtual bool IsRewardLoaded() = 0;
  virtual void ShowRewardAdCo(std::function<void(bool)> callback) = 0;
  virtual void CleanUp() = 0;
  // Main thread, once per frame: raises the listener events that arrived since the last call.
  virtual void poll() = 0;

  BannerAdListener bannerListener;
  InterstitialAdListener interadListener;
  RewardVideoAdListener rewardListener;
  InterstitialAdListener openadListener;
  ILocalConfigCreator* localConfigCreator = nullptr;

 protected:
  Weak<Component> owner_;
};

class ConfigUtilityClient : public IConfigUtilityClient {
 public:
  static inline bool USEBANNER = true, USEINTER = true, USENATIVE = false, USEOPEN = false;
  // Ad units (settings). The mobile-ads network's: publisher and unit numbers; the mediation
  // network's: 16 hexadecimal digits.
  static inline std::string OpenADID = "ca-app-pub-0000000000000000/0000000001";
  static inline std::string InterRewardADID = "ca-app-pub-0000000000000000/0000000002";
  static inline std::string BannerGoogle1 = "ca-app-pub-0000000000000000/0000000003";
  static inline std::string BannerGoogle2 = "ca-app-pub-0000000000000000/0000000004";
  static inline std::string BannerMax = "0000000000000001";
  static inline std::string InterMax = "0000000000000002";
  static inline std::string RewardMax = "0000000000000003";
  static inline std::string MakerDomain = "lanternhub.app";
  static inline std::string TestDevices[4] = {"00000000000000000000000000000000",
                                              "00000000000000000000000000000001",
                                              "00000000-0000-0000-0000-000000000000",
                                              "00000000-0000-0000-0000-000000000001"};
  static inline std::function<std::string()> getLocalConfigFunc;
  // How long a blocking call waits for the UI thread before it gives up with "not loaded".
  static constexpr double kBlockingTimeout = 2.0;

  explicit ConfigUtilityClient(AdSdk& sdk) : sdk_(sdk) {}
  ~ConfigUtilityClient() override = default;

  void initialize(Component* owner, std::function<void()> initializeCallback) override;
  int getSuggestBannerAdHeight() override { return sdk_.getSuggestBannerAdHeight(); }
  void ShowBanner(int placeid, BannerPosition pos) override;
  void SetBannerVisibility(bool show) override;
  bool IsBannerLoaded() override;
  void IsBannerLoadedCo(std::function<void(bool)> callback) override;
  void LoadInterstitial() override;
  void IsInterstitialLoadedCo(int placeid, std::function<void(bool)> callback) override;
  void ShowInterstitialCo(int placeid, std::function<void(bool)> callback) override;
  void LoadRewardVideo() override;
  bool IsRewardLoaded() override;
  void ShowRewardAdCo(std::function<void(bool)> callback) override;
  void CleanUp() override;
  void poll() override;

  std::string getLocalConfig() const;

  bool isInitialed = false;
  bool adCreating = false;
  std::atomic<bool> adCreatingFinished{false};
  std::atomic<bool> maxFinished{false};
  BannerSize preferedBannerSize = BannerSize::Banner_Adaptive;
  // How often the ready callback ran (once, by design).
  int readyCalls = 0;

  // One UI-thread call's result, written there (value, then finished) and read on the main thread.
  struct UiCall {
    std::atomic<bool> value{false};
    std::atomic<bool> finished{false};
  };

 private:
  void initialAdManager();
  void ready();
  Routine waiting(double timeout);
  static Routine awaitUiCall(std::shared_ptr<UiCall> call, std::function<void(bool)> callback);
  // Posts fn to the UI thread and blocks until it has run (or the guard time passed: false).
  bool blockingQuery(std::function<bool()> fn, const char* what);
  void startPolled(std::function<bool()> fn, std::function<void(bool)> callback);

  AdSdk& sdk_;
  std::function<void()> initializeCallback_;
  ListenerFlags configFlags_;  // bit 1: configuration updated; bit 2: mediation initialised
  std::atomic<SdkBannerView*> adview_{nullptr};
  std::atomic<SdkInterstitial*> interad_{nullptr};
  bool readyDone_ = false;
  bool cleanedUp_ = false;
};

}  // namespace lantern
