// Rewarded videos: showing one, the time-out when the SDK never answers, and paying what the
// reward context names.
#include "ads/ad.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "ads/chelue.h"
#include "analytics/flurry_manager.h"
#include "platform/core/view.h"
#include "platform/store/preferences.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"

namespace lantern {

namespace {
constexpr const char* kIncentiveKey = "IncentiveNum1_0";
constexpr const char* kCoinKey = "TotalCoin";
}  // namespace

bool AD::Hascash(bool span) const {
  if (!hascash) return false;
  if (span) return true;
  // The limit, which span skips, counts free-coin videos alone: with freenumb at 12, a saved count
  // of 11 passes and 12 does not.
  return statePrefs().getInt(kIncentiveKey) < chelue::freenumb;
}

bool AD::isRewardLoaded() { return configclient && configclient->IsRewardLoaded(); }

void AD::jili() {
  pauseType = 1;
  if (hascash && configclient) {
    // Used up here and set again by the next OnSuccess, so a second call in between does not ask
    // the client for a video.
    hascash = false;
    // The number ties the answer and the time-out to this one video. Whichever comes first raises
    // the counter and the other then finds a mismatch: from 4, this video is 5, an answer makes it
    // 6, and noVideoWatch(5) ends without acting.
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
        // Makes frame() clear the reward context, so a later video does not pay for this panel.
        rewarddimiss = true;
        ShareEvent::RewardVideoDismiss();
      }
    });
    // A callback that already ran inside the call has raised the counter, and no time-out is
    // needed.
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
    rewarddimiss = true;
    ShareEvent::RewardVideoDismiss();
    return;
  }
}

void AD::payCoins(int n) {
  if (coinGrant && coinGrant(n)) return;
  // The panel and its counter are gone: the coins are saved all the same.
  Preferences& prefs = statePrefs();
  prefs.setInt(kCoinKey, countUp(prefs.getInt(kCoinKey), n));
}

void AD::depositCoins(int n) {
  if (coinDeposit) {
    coinDeposit(n);
    return;
  }
  Preferences& prefs = statePrefs();
  // A negative saved balance counts as 0, so the full n is credited.
  prefs.setInt(kCoinKey, countUp(std::max(0, prefs.getInt(kCoinKey)), n));
}

void AD::closeFinishPanel() {
  if (finishPanelNext) finishPanelNext();
}

// Handles one reward per call: the first context flag found set decides the kind, and with none
// set it is a free-coin video.
void AD::jiangli() {
  ++rewardsPaid;
  if (ShareClass::jiliRewardIsJieshi) {
    // With needJieShiWord empty, nothing is handed out and the flag stays for the dismissal step
    // in frame() to clear.
    if (ShareClass::needJieShiWord.empty()) return;
    ShareClass::jiliRewardIsJieshi = false;
    if (dictionaryFreeBuy) dictionaryFreeBuy();
    ShareClass::needJieShiWord.clear();
    ShareClass::needJieShiWordAlist.clear();
  } else if (ShareClass::isDoubleBonus) {
    // 25 coins with the default freecoin of 20.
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
    {
      // The rest, the count and the coins in one transaction: a kill with the reward panel open
      // keeps the coins; the panel only shows them.
      Preferences::Batch paid(prefs);
      prefs.setString("Freetime", WallClock::dateTime(WallClock::now() + std::chrono::minutes(chelue::freetime)));
      // Raises the count that Hascash(false) checks against freenumb.
      prefs.setInt(kIncentiveKey, countUp(prefs.getInt(kIncentiveKey), 1));
      // payCoins() is not used here, since it may hand the coins to the on-screen counter instead
      // of writing them within this batch.
      depositCoins(chelue::freecoin);
    }
    if (freeCoinPanelOpen) {
      freeCoinPanelOpen();
    } else {
      if (rewardPanelOpen) rewardPanelOpen();
    }
  }
}

}  // namespace lantern
