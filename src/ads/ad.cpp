/*
 * Runs the game's advertising through one client of the ad SDK: level-end and resume
 * interstitials, rewarded videos, the banner, the app-open ad and a connectivity check. attach()
 * must come before init(), which creates the client; readyHandler() then installs the listeners
 * and starts the loads. Listeners and callbacks mostly just raise flags on the single AD object,
 * and frame(), driven by AdHost each frame, turns these into rewards, reports and the continuation
 * of the game. pauseType ties the parts together: 0 means no ad is under way, 2 a level-end
 * interstitial, 1 the other full-screen ads.
 */
#include "ads/ad.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <ctime>
#include <regex>

#include <spdlog/spdlog.h>

#include "ads/chelue.h"
#include "ads/new_celue.h"
#include "ads/request_util.h"
#include "analytics/flurry_manager.h"
#include "analytics/stastics_reporter.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/net/http.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "rewards/free_coins.h"
#include "rewards/scjinbi.h"
#include "state/game_data.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"

namespace lantern {

AD AD::ad;

namespace {
// Registered during static initialisation, so Engine::resetStatics() also resets the ads.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { AD::reset(); });
constexpr const char* kLastInterKey = "LastShowInterstitalTime";
constexpr const char* kIncentiveKey = "IncentiveNum1_0";
constexpr const char* kCoinKey = "TotalCoin";
}  // namespace

void AD::reset() {
  // The SDK must forget the client's listeners before the client goes.
  if (ad.configclient) ad.configclient->CleanUp();
  if (AdHost* h = ad.host_.get()) h->destroy();
  // Assigning a new object restores the members only; the statics below are not part of it and are
  // set back one by one.
  ad = AD();
  bannerShow = false;
  isADcovering = false;
  isFirstFoucs = true;
  BannerHeight = -1;
  canvasHeight = 1920;
  screenHeightPixels = 0;
  pingUrl.clear();
  pingCaBundle.clear();
}

AdHost::AdHost() = default;

void AdHost::update() { AD::ad.frame(); }

void AdHost::onDestroy() {
  // If attach() has already named a newer host, the old one going away must not clean up the
  // client which the new host is using.
  if (AD::ad.host_.get() == nullptr || AD::ad.host_.get() == this) {
    if (AD::ad.configclient) AD::ad.configclient->CleanUp();
  }
}

void AD::attach(View& hostView, AdSdk* sdk) {
  host_.reset(&hostView.addComponent<AdHost>());
  sdk_ = sdk;
  // The zero point for NewCelue::adsTime, which holds whole seconds since this moment.
  startTime_ = hostView.engine().time();
}

// --- Time of the last interstitial ---------------------------------------------------------------

std::string AD::enUsDateTime(TimePoint at) {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Hours 0 and 12 both give 0 here and are written as 12, with AM or PM telling them apart; hour
  // 13 becomes 1 PM. The form must stay in step with the pattern in parseEnUsDateTime(), which
  // reads it back.
  int hour = tm.tm_hour % 12;
  if (hour == 0) hour = 12;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, hour,
                tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
  return buf;
}

std::optional<AD::TimePoint> AD::parseEnUsDateTime(const std::string& text) {
  static const std::regex pattern(R"(^(\d{1,2})/(\d{1,2})/(\d{4}) (\d{1,2}):(\d{2}):(\d{2}) (AM|PM)$)");
  std::smatch m;
  // The length is tested first, so a long saved text never reaches the regex. The pattern limits
  // the digits of each number, so the std::stoi calls below cannot overflow.
  if (text.size() > 40 || !std::regex_match(text, m, pattern)) return std::nullopt;
  const int month = std::stoi(m[1]), day = std::stoi(m[2]), year = std::stoi(m[3]);
  int hour = std::stoi(m[4]);
  const int minute = std::stoi(m[5]), second = std::stoi(m[6]);
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1970 || year > 9999 || hour < 1 || hour > 12 ||
      minute > 59 || second > 59)
    return std::nullopt;
  // 12 AM is hour 0 and 12 PM stays 12; other PM hours gain 12, so 1 PM is 13.
  if (m[7] == "AM" && hour == 12) hour = 0;
  if (m[7] == "PM" && hour != 12) hour += 12;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value makes mktime work out itself whether daylight saving time applies.
  tm.tm_isdst = -1;
  // mktime corrects impossible dates in place instead of refusing them: 4/31 comes back as 5/1.
  // Comparing with this copy finds such a change.
  std::tm check = tm;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1) || tm.tm_mday != check.tm_mday || tm.tm_mon != check.tm_mon)
    return std::nullopt;  // 2/31 and the like
  return std::chrono::system_clock::from_time_t(t);
}

AD::TimePoint AD::LastShowInterstitalTime() {
  Preferences& prefs = statePrefs();
  const TimePoint now = WallClock::now();
  if (prefs.hasKey(kLastInterKey)) {
    const std::string text = prefs.getString(kLastInterKey);
    if (auto at = parseEnUsDateTime(text)) {
      // A time up to one minute ahead is still accepted. One further ahead would make the elapsed
      // time in guangao() negative and hold back interstitials until the clock caught up.
      if (*at <= now + std::chrono::minutes(1)) return *at;
      spdlog::warn("[AD]: {} '{}' lies in the future; taken as absent", kLastInterKey, text);
    } else {
      spdlog::warn("[AD]: {} '{}' is no time; taken as absent", kLastInterKey, text);
    }
  }
  // The assumed time is saved as well, so later calls measure from this fixed moment and not from
  // an hour that moves along with the clock.
  const TimePoint hourAgo = now - std::chrono::hours(1);
  LastShowInterstitalTime(hourAgo);
  return hourAgo;
}

void AD::LastShowInterstitalTime(TimePoint at) { statePrefs().setString(kLastInterKey, enUsDateTime(at)); }

// --- Start -----------------------------------------------------------------------------------------

void AD::init() {
  ++inits;
  // Set before the check below, so frame() handles the reward flags even without an SDK; jili()
  // raises rewarddimiss in that case too.
  rewardWatcher_ = true;
  if (!sdk_ || !host_ || configclient) return;
  auto client = std::make_unique<ConfigUtilityClient>(*sdk_);
  ConfigUtilityClient* c = client.get();
  // The client is stored before it is initialised, because readyHandler() dereferences
  // configclient and may be called from within initialize().
  configclient = std::move(client);
  c->initialize(host_.get(), [this] { readyHandler(); });
}

// Each listener is set before the load it belongs to, so an answer that comes at once is not
// missed.
void AD::readyHandler() {
  IConfigUtilityClient& c = *configclient;
  c.bannerListener.OnSuccess = [] { ShareEvent::BannerLoaded(); };
  Loadbanner();
  // The banner is loaded hidden; levelBannerCheck() shows it later.
  SetBannerViewState(false);
  c.interadListener.OnShow = [this] {
    screenAdCallbackFlag = true;
    isADcovering = false;
    // The app-open ad uses the same interstitial listener, and openAdPending_ tells its showing
    // from that of an ordinary interstitial.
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
  // Only a mark: frame() pays the reward. OnShow and OnSuccess pay nothing.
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
  ready_ = true;
  // A request made before the client was ready has left its flag set and is repeated now.
  if (openAdRequested_) LoadOpenAd();
}

// --- Level-end and resume interstitials ----------------------------------------------------------

namespace {

// A whole positive number and nothing else; nullopt otherwise.
std::optional<int> positiveNumber(std::string_view text) {
  int v = 0;
  // The number must reach the end of the text: "12" is taken, "12x" and "12 " are not. An empty or
  // too large number sets ec, and "-3" fails the test for less than 1.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 1) return std::nullopt;
  return v;
}

}  // namespace

bool AD::LevelEndPacing::levelAllowed(int levelIndex) const {
  if (levelIndex < kFirstInterstitialLevel) return false;
  // Levels are counted from 0 but the saved range from 1. The sum is made in long long, so the
  // largest int does not overflow.
  const long long number = static_cast<long long>(levelIndex) + 1;
  if (number < firstNumber || number > lastNumber) return false;
  // Counted from the start of the range: with firstNumber 10 and every 3, the numbers 10, 13 and
  // 16 pass.
  return (number - firstNumber) % every == 0;
}

// The three settings are read independently: a missing or bad one keeps its default and does not
// affect the others.
AD::LevelEndPacing AD::levelEndPacing() {
  Preferences& prefs = statePrefs();
  LevelEndPacing p;
  constexpr const char* kRange = "FullADLevelRange1_0";
  constexpr const char* kEvery = "FullADLevelFrequency1_0";
  constexpr const char* kTime = "FullADLevelTime1_0";
  if (prefs.hasKey(kRange)) {
    const std::string text = prefs.getString(kRange);
    const std::size_t dash = text.find('-');
    // Split at the first dash: "10-50" gives 10 and 50. "-50" has an empty first part and
    // "10-20-30" leaves "20-30" as the last, so both are refused, as is a range that runs
    // backwards.
    const auto first = dash == std::string::npos ? std::nullopt : positiveNumber(std::string_view(text).substr(0, dash));
    const auto last = dash == std::string::npos ? std::nullopt : positiveNumber(std::string_view(text).substr(dash + 1));
    if (first && last && *first <= *last) {
      p.firstNumber = *first;
      p.lastNumber = *last;
    } else {
      spdlog::warn("[AD]: {} '{}' is no range of level numbers; left out", kRange, text);
    }
  }
  if (prefs.hasKey(kEvery)) {
    const std::string text = prefs.getString(kEvery);
    if (auto every = positiveNumber(text)) {
      p.every = *every;
    } else {
      spdlog::warn("[AD]: {} '{}' is no level count; left out", kEvery, text);
    }
  }
  if (prefs.hasKey(kTime)) {
    if (auto seconds = savedInt(kTime); seconds && *seconds >= 0) {
      // A saved value can lengthen the gap but not shorten it: 0 still gives kInterstitialGap.
      p.gapSeconds = std::max(kInterstitialGap, static_cast<double>(*seconds));
    } else {
      spdlog::warn("[AD]: {} holds no number of seconds; left out", kTime);
    }
  }
  return p;
}

// False means nothing was started and levelEndContinue is not called from here. True means only
// that a show was asked for; the game then goes on through levelEndContinue, called below on
// failure, or otherwise by frame() or onApplicationPause().
bool AD::guangao() {
  ++guangaoRequests;
  if (!configclient) return false;
  const LevelEndPacing pacing = levelEndPacing();
  if (!pacing.levelAllowed(ShareClass::level)) return false;
  const auto since = WallClock::now() - LastShowInterstitalTime();
  if (since < std::chrono::duration<double>(pacing.gapSeconds)) return false;
  // Set before the show, since frame() and onApplicationPause() use the 2 to recognise a level-end
  // ad.
  pauseType = 2;
  GameData::HaveShowInterstitial(true);
  // This answer only feeds the statistics; the show below does not wait for it.
  configclient->IsInterstitialLoadedCo(0, [](bool loaded) {
    FlurryManager::FullAdsIsReady(loaded);
    FlurryManager::FullAdsIsReadyAfterFirstShow(loaded);
  });
  ShowInterstitial([this](bool shown) {
    if (!shown) {
      // With no ad to come back from, a 2 left here would make the next resume count as the return
      // from one.
      pauseType = 0;
      if (levelEndContinue) levelEndContinue();
    }
  });
  return true;
}

void AD::ShowInterstitial(std::function<void(bool)> callback) {
  if (!configclient) {
    if (callback) callback(false);
    return;
  }
  configclient->ShowInterstitialCo(0, [this, callback](bool shown) {
    if (shown) {
      // Saved only when the ad was shown, so a failed attempt does not restart the gap.
      // ShowOpenAd() calls the client directly and leaves this time alone.
      LastShowInterstitalTime(WallClock::now());
      FlurryManager::FirstShowed = true;
      FlurryManager::FullAdsShow();
      FlurryManager::FullAdsByLevel();
    }
    if (callback) callback(shown);
  });
}

void AD::onApplicationPause(bool paused) {
  if (paused || isADcovering || !configclient) return;
  // The player is coming back from one of our own ads: it is reported and no further ad is
  // started.
  if (pauseType != 0) {
    if (pauseType == 2 && levelEndContinue) levelEndContinue();
    StasticsReporter::reportFullscreenAds(pauseType);
    if (AdHost* h = host_.get()) NewCelue::adsTime = static_cast<int>(h->engine().time() - startTime_);
    pauseType = 0;
    return;
  }
  // The first resume that does not follow an ad is let pass without one.
  if (isFirstFoucs) {
    isFirstFoucs = false;
    return;
  }
  // A negative interval turns the resume interstitials off.
  if (NewCelue::single.ScreenAdsinterval() < 0) return;
  configclient->IsInterstitialLoadedCo(1, [this](bool loaded) {
    // Tested when the answer comes, as a cover may have started since the question; two must not
    // run at once.
    if (!loaded || coverRunning_) return;
    if (AdHost* h = host_.get()) h->startRoutine(coverRoutine());
  });
}

Routine AD::coverRoutine() {
  coverRunning_ = true;
  co_await nextFrame();
  // Held weakly, because the view may be destroyed by others during the two seconds.
  Weak<View> cover(makeCover ? makeCover() : nullptr);
  isADcovering = true;
  co_await seconds(2.0);
  if (View* v = cover.get()) v->destroy();
  // Another ad has set pauseType during the wait, so this one is not shown on top of it.
  if (pauseType != 0) {
    pauseType = 0;
  } else {
    pauseType = 1;
    ShowInterstitial([this](bool shown) {
      if (!shown) pauseType = 0;
    });
  }
  isADcovering = false;
  coverRunning_ = false;
}

// --- Rewarded videos --------------------------------------------------------------------------------

bool AD::Hascash(bool span) const {
  if (!hascash) return false;
  // With span true the count of free-coin videos, which jiangli() raises, is not compared with the
  // limit.
  if (span) return true;
  return statePrefs().getInt(kIncentiveKey) < chelue::freenumb;
}

bool AD::isRewardLoaded() { return configclient && configclient->IsRewardLoaded(); }

void AD::jili() {
  pauseType = 1;
  if (hascash && configclient) {
    // One fill serves one show; the flag returns with the next OnSuccess.
    hascash = false;
    // The number decides whether the SDK or the time-out answers, and whichever comes first moves
    // it on. If this is 1, the first makes it 2, and the other, still holding 1, does nothing.
    const int generation = ++videoGeneration_;
    configclient->ShowRewardAdCo([this, generation](bool shown) {
      if (generation != videoGeneration_) return;  // the time-out already answered
      ++videoGeneration_;
      if (shown) {
        FlurryManager::VideoAdsShow();
        FlurryManager::VideoAdsByLevel();
      } else {
        spdlog::info("[AD]: the rewarded video did not show; no video");
        pauseType = 0;
        rewarddimiss = true;
        ShareEvent::RewardVideoDismiss();
      }
    });
    // If the SDK answered within the call, the number has already moved on and no watch is needed.
    if (generation == videoGeneration_) {
      if (AdHost* h = host_.get()) h->startRoutine(noVideoWatch(generation));
    }
  } else {
    showRewardedInterstitial();
  }
  ShareEvent::adevent();
}

Routine AD::noVideoWatch(int generation) {
  co_await seconds(kNoVideoTimeout);
  if (generation != videoGeneration_) co_return;
  ++videoGeneration_;
  spdlog::warn("[AD]: the SDK did not answer the rewarded video within {} s; no video", kNoVideoTimeout);
  pauseType = 0;
  rewarddimiss = true;
  ShareEvent::RewardVideoDismiss();
}

void AD::showRewardedInterstitial() {
  if (!rewardedInterLoaded_) {
    spdlog::info("[AD]: No reward interstitial ad cached");
    // Nothing will show: the caller must not wait for a close that never comes.
    pauseType = 0;
    // Makes frame() clear the flags that say what the video was to pay for, so they cannot decide
    // the reward of a later one.
    rewarddimiss = true;
    ShareEvent::RewardVideoDismiss();
    return;
  }
}

void AD::payCoins(int n) {
  if (scjinbi* counter = scjinbi::single.get()) {
    counter->addcoin(n, ShareClass::coinTrans.get(), 0, false);
    return;
  }
  // The panel and its counter are gone: the coins are saved all the same.
  Preferences& prefs = statePrefs();
  prefs.setInt(kCoinKey, countUp(prefs.getInt(kCoinKey), n));
}

void AD::closeFinishPanel() {
  if (finishPanelNext) finishPanelNext();
}

// One finished video pays one reward. The flags are tested in this order, and with none set it is
// the free-coin video.
void AD::jiangli() {
  ++rewardsPaid;
  if (ShareClass::jiliRewardIsJieshi) {
    if (ShareClass::needJieShiWord.empty()) return;
    ShareClass::jiliRewardIsJieshi = false;
    // Called before the word is cleared, so the callback can still read it.
    if (dictionaryFreeBuy) dictionaryFreeBuy();
    ShareClass::needJieShiWord.clear();
    ShareClass::needJieShiWordAlist.clear();
  } else if (ShareClass::isDoubleBonus) {
    payCoins(chelue::freecoin + 5);
    if (ShareClass::weakLevelCoinCloseFinishPanel) {
      ShareClass::weakLevelCoinCloseFinishPanel = false;
      if (AdHost* h = host_.get()) h->invoke("closeFinishPanel", 1.6, [this] { closeFinishPanel(); });
    }
    ShareClass::isDoubleBonus = false;
  } else if (ShareClass::isLanguageBonusVideo) {
    ShareClass::isLanguageBonusVideo = false;
    ShareEvent::RewardVideo();
  } else if (ShareClass::LevelHintOffVideo) {
    ShareClass::LevelHintOffVideo = false;
    statePrefs().setInt("HintState", 1);
    if (AdHost* h = host_.get()) h->invoke("closeFinishPanel", 0.2, [this] { closeFinishPanel(); });
  } else if (ShareClass::isDailySignDoubleVideo) {
    ShareClass::isDailySignDoubleVideo = false;
    ShareEvent::RewardVideo();
  } else {
    Preferences& prefs = statePrefs();
    prefs.setString("Freetime", WallClock::dateTime(WallClock::now() + std::chrono::minutes(chelue::freetime)));
    // The count that Hascash(false) compares with chelue::freenumb.
    prefs.setInt(kIncentiveKey, countUp(prefs.getInt(kIncentiveKey), 1));
    if (freeCoinPanelOpen) {
      freeCoinPanelOpen();
    } else {
      jilijiangli::Open();
    }
  }
}

void AD::frame() {
  // Polled first, so that flags raised by listeners during the poll are handled in this same
  // frame.
  if (configclient) configclient->poll();
  if (interWatcher_ && screenAdCallbackFlag) {
    screenAdCallbackFlag = false;
    if (pauseType == 2 && levelEndContinue) levelEndContinue();
    StasticsReporter::reportFullscreenAds(pauseType);
    if (AdHost* h = host_.get()) NewCelue::adsTime = static_cast<int>(h->engine().time() - startTime_);
  }
  if (!rewardWatcher_) return;
  // The reward goes before the dismissal. When both are set, this frame pays and the next one
  // clears the flags; the other way round, jiangli() would no longer know what to pay for.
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

// --- Banner, app-open ad, connectivity ------------------------------------------------------------

void AD::Loadbanner() {
  if (configclient) configclient->ShowBanner(0, BannerPosition::Bottom);
}

void AD::SetBannerViewState(bool show) {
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
  // -1 means not measured yet; the result is then kept until reset().
  if (BannerHeight == -1) {
    const float h = canvasHeight > 0 ? canvasHeight : 1920.0f;
    const float screen = screenHeightPixels > 0 ? screenHeightPixels : h;
    const int pixels = configclient ? configclient->getSuggestBannerAdHeight() : 0;
    // From screen pixels to canvas units: 50 pixels on a screen of 960 with a canvas of 1920 give
    // 100. With no screen height set, pixels count as units.
    BannerHeight = h * (static_cast<float>(pixels) / screen);
  }
  return BannerHeight;
}

void AD::levelBannerCheck(bool& removed, float& banner) {
  if (!bannerShow) {
    // banner keeps the caller's value when the banner stays hidden; it gets the height only once
    // the banner is shown.
    if (removed || ShareClass::level < kFirstBannerLevel || !IsBannerLoad()) return;
    SetBannerViewState(true);
    removed = true;
  }
  banner = GetSuggestBannerAdHeight();
}

void AD::LoadOpenAd() {
  // On this platform the app-open ad is the interstitial card of the same SDK. The start-up asks
  // for it before the configuration has started the ad service; the request then waits for the
  // service and for the interstitial's fill, and OpenAdLoaded comes when it is there.
  if (!sdk_ || !host_) {
    spdlog::info("[AD]: app open ad failed to load: no ad service");
    return;
  }
  // Stays set until a fill or a failure, so readyHandler() can repeat the call and a later
  // OnSuccess can still answer it.
  openAdRequested_ = true;
  if (!ready_) return;
  configclient->IsInterstitialLoadedCo(0, [this](bool loaded) {
    if (loaded) openAdFilled();
  });
}

void AD::openAdFilled() {
  // The loaded check and OnSuccess may both report the same fill; clearing the request lets the
  // event go out once.
  if (!openAdRequested_ || openAdLoaded_) return;
  openAdRequested_ = false;
  openAdLoaded_ = true;
  ShareEvent::OpenAdLoaded();
}

// guangao() sets this flag, so the app-open ad is wanted only after a level-end interstitial has
// been asked for.
bool AD::openAdWanted() { return GameData::HaveShowInterstitial(); }

void AD::ShowOpenAd() {
  if (!openAdLoaded_ || isShowingAd || !configclient) {
    spdlog::info("[AD]: No splash ad cached");
    return;
  }
  pauseType = 1;
  // Set before the show, because OnShow may come before the callback below.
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

void AD::WaitPingDone() {
  auto report = [this](bool ok) {
    networkUseable = ok;
    FlurryManager::NetworkUseable(ok);
  };
  AdHost* h = host_.get();
  if (!h || !platform().http) {
    report(false);
    return;
  }
  if (pingUrl.empty()) {
    // No page of anyone else's is fetched: the HTTP client answers from its own transfers (the
    // configuration's download at start-up), once those under way have ended.
    h->startRoutine(networkFromClient(std::move(report)));
    return;
  }
  // rfind from position 0 tests the start of the text only, so an address with any other scheme is
  // refused before a request is made.
  if (pingUrl.rfind("https://", 0) != 0) {
    spdlog::warn("[AD]: the connectivity probe needs an https address, not '{}'", pingUrl);
    report(false);
    return;
  }
  HttpOptions options;
  options.httpsOnly = true;
  options.verifyTls = true;
  options.caBundle = pingCaBundle;
  options.timeoutSeconds = kPingTimeout;
  options.maxBody = 256 * 1024;
  RequestUtil::DoServerRequest(*h, pingUrl, options, report, kPingTimeout);
}

// report is taken by value: the routine outlives WaitPingDone() and needs its own copy.
Routine AD::networkFromClient(std::function<void(bool)> report) {
  AdHost* h = host_.get();
  const double start = h ? h->engine().time() : 0;
  // The client is looked up again after each wait, as it may have gone meanwhile. The small margin
  // saves an extra frame when summed frame times end just below the limit. After a time-out the
  // client is asked all the same.
  while (h && platform().http && platform().http->pendingCount() > 0 &&
         h->engine().time() - start < kPingTimeout - 1e-9)
    co_await nextFrame();
  HttpClient* http = platform().http;
  report(http && http->networkUsable());
}

}  // namespace lantern
