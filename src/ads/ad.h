#pragma once
// The ad service: when an interstitial may be shown (at the end of a level and when the player comes
// back to the app), rewarded videos for the panels that offer them and the reward the calling panel
// prepared, the banner and its height, the app-open ad, the ad cover, and a report of each ad.
//
// AD::ad is the single service. It does its per-frame work on a host component (AdHost) that the
// start-up puts on a persistent view with the SDK of this platform (attach). Without a host or an
// SDK nothing ever shows: every query answers "not loaded", guangao() false, jili() pays nothing.
//
// Threads: the SDK's listener calls only set flags in the client's proxies; the client's poll()
// hands them to the handlers here once per frame on the main thread, so everything below runs on
// the main thread.
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/config_utility_client.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace lantern {

class AdSdk;
class View;

class AdHost;

class AD {
 public:
  static AD ad;

  using TimePoint = std::chrono::system_clock::time_point;

  static inline bool bannerShow = false;
  static inline bool isADcovering = false;
  static inline bool isFirstFoucs = true;
  static inline float BannerHeight = -1;
  // The desktop's ads are switched off (--ads off): nothing will ever fill.
  static inline bool adsSwitchedOff = false;
  // The canvas reference height the banner height is scaled to (0: 1920).
  static inline float canvasHeight = 1920;
  // Screen height in pixels (0: the canvas height).
  static inline float screenHeightPixels = 0;
  // The connectivity probe: the page it fetches over verified https (a build setting), and a CA
  // bundle to trust for it (empty: the system's). With no page the HTTP client answers from its
  // own transfers, so no one else's server is asked.
  static inline std::string pingUrl;
  static inline std::string pingCaBundle;
  static constexpr double kPingTimeout = 30.0;
  // How long a rewarded video may show nothing before the caller gets "no video".
  static constexpr double kNoVideoTimeout = 5.0;
  static constexpr int kFirstBannerLevel = 4;
  static constexpr double kInterstitialGap = 30.0;
  static constexpr int kFirstInterstitialLevel = 4;

  // The level-end pacing of this install. The built-in rule: from level index 4 on, at least 30 s
  // after the last interstitial. The full-screen test the strategies drew adds to it:
  // "FullADLevelRange1_0" ("5-2360": the level numbers, from 1, that may have one),
  // "FullADLevelFrequency1_0" ("3": every third of them, counted from the range's first) and
  // "FullADLevelTime1_0" (a longer gap in seconds). A value that is absent leaves the built-in rule;
  // one that cannot be read is logged and left out the same way.
  struct LevelEndPacing {
    int firstNumber = kFirstInterstitialLevel + 1;
    int lastNumber = std::numeric_limits<int>::max();
    int every = 1;
    double gapSeconds = kInterstitialGap;
    // Whether the level with this index may end with an interstitial, the gap aside.
    bool levelAllowed(int levelIndex) const;
  };
  static LevelEndPacing levelEndPacing();

  // Seams to the screens that the ad service continues (set by them or by the start-up).
  std::function<void()> levelEndContinue;  // GameScene.single.startSuccesstor()
  std::function<void()> finishPanelNext;   // finishparent.Instance.nextfunc()
  std::function<void()> freeCoinPanelOpen; // unset: jilijiangli.Open()
  std::function<void()> dictionaryFreeBuy; // DictionaryBuy.FreeBuy() and AfterVideoWatchGetJieShi.Open()
  // The coins and the gift panel live above the ad policy; the composition root connects them
  // (app/game_components.cpp), and a reset leaves them connected. coinGrant: an animated grant of
  // n coins through the screen's counter, false when no counter is on screen (the coins are then
  // saved directly). rewardPanelOpen: the free-coin gift panel, jilijiangli.Open(). coinDeposit:
  // n coins added to the saved balance with no counter (scjinbi::deposit), inside the caller's
  // transaction; unset, they are added to "TotalCoin" here.
  static inline std::function<bool(int)> coinGrant;
  static inline std::function<void()> rewardPanelOpen;
  static inline std::function<void(int)> coinDeposit;
  // Puts the ad cover on top of everything and returns it (the start-up gives the template).
  std::function<View*()> makeCover;

  int pauseType = 0;
  bool hascash = false;
  bool jilizcfinish = false;
  bool rewarddimiss = false;
  bool screenAdCallbackFlag = false;
  bool isShowingAd = false;
  std::unique_ptr<IConfigUtilityClient> configclient;

  // The start-up: the host component goes on `host` (a persistent view); sdk null: no SDK here.
  void attach(View& host, AdSdk* sdk);
  AdHost* host() const { return host_.get(); }

  void init();
  bool guangao();
  void ShowInterstitial(std::function<void(bool)> callback);
  void jili();
  bool Hascash(bool span) const;
  // A rewarded video is on screen now (shown and not yet closed).
  bool videoShowing() const { return videoShowing_; }
  bool isRewardLoaded();
  void Loadbanner();
  void SetBannerViewState(bool show);
  bool IsBannerLoad();
  void IsBannerLoadCo(std::function<void(bool)> callback);
  float GetSuggestBannerAdHeight();
  // The level screen's banner check (when the screen is created and at each level start): a
  // banner not yet on screen is switched on from level index 4 once it has loaded, unless this
  // screen did so before (`removed`, set here); whenever it is on, `banner` becomes its height in
  // canvas units, and otherwise keeps its value.
  void levelBannerCheck(bool& removed, float& banner);
  // The app-open ad. LoadOpenAd may come before init(): the request waits for the ad service;
  // ShareEvent::OpenAdLoaded says it is there, ShowOpenAd() puts it up (OpenAdShow, then OpenAdClose
  // with isShowingAd set in between); without a loaded ad it logs "No splash ad cached".
  void LoadOpenAd();
  void ShowOpenAd();
  bool openAdLoaded() const { return openAdLoaded_; }
  // The start-up shows one only after a level-end interstitial was tried in an earlier run.
  static bool openAdWanted();
  void WaitPingDone();
  void closeFinishPanel();
  // The player leaves for a page or the mail app at their own request (true): the return is taken
  // as the end of a full-screen ad, so it shows none; false: nothing opened, nothing to wait for.
  void playerLeaves(bool leaving);
  // The result of the last connectivity probe; none before it ends.
  std::optional<bool> networkUseable;

  // The time of the last interstitial; a missing, malformed or future value is stored as one hour
  // ago and returned as such.
  TimePoint LastShowInterstitalTime();
  void LastShowInterstitalTime(TimePoint at);
  // "3/7/2025 4:05:06 PM" (local time) and back; nullopt when not that pattern or no real date.
  static std::string enUsDateTime(TimePoint at);
  static std::optional<TimePoint> parseEnUsDateTime(const std::string& text);

  // The reward step: pays the kind the calling panel set.
  void jiangli();

  // Main thread, from the host.
  void frame();
  void onApplicationPause(bool paused);

  // Counts kept for the scenario log and tests.
  int guangaoRequests = 0;
  int inits = 0;
  int rewardsPaid = 0;

  static void reset();

 private:
  friend class AdHost;
  void readyHandler();
  void rewardStepTimers(double delay);
  Routine coverRoutine();
  Routine noVideoWatch(int generation);
  Routine networkFromClient(std::function<void(bool)> report);
  void showRewardedInterstitial();
  void openAdFilled();
  void payCoins(int n);
  // Saves n coins into the balance (inside the caller's transaction): see coinDeposit.
  void depositCoins(int n);

  Weak<AdHost> host_;
  AdSdk* sdk_ = nullptr;
  bool rewardWatcher_ = false;
  bool interWatcher_ = false;
  bool rewardedInterLoaded_ = false;
  bool openAdLoaded_ = false;
  bool openAdPending_ = false;
  bool openAdRequested_ = false;
  bool ready_ = false;
  bool coverRunning_ = false;
  int videoGeneration_ = 0;
  bool videoShowing_ = false;
  double startTime_ = 0;
  int pauseTypeBeforeTrip_ = 0;
};

// The service's component: per-frame watchers, routines, timer calls and the app's pause/resume.
class AdHost : public Component {
 public:
  AdHost();
  void update() override;
  void onApplicationPause(bool paused) override { AD::ad.onApplicationPause(paused); }
  void onDestroy() override;
};

}  // namespace lantern
