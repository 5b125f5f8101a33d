#pragma once
// StasticsReporter (statistics reporter) composes the game's own events: a level finished for the
// first time, the three moments of a rewarded video and of an interstitial, the entry of a player
// into a test group, and the taps of the free-coin panel. Everything goes out through
// FlurryManager.
//
// The game's vocabulary for the moments of an ad: "Click" the player asked for it (pressed a watch
// button; for an interstitial, it was shown), "Watch" the reward was earned, "Skip" the player
// clicked the ad itself. Event names and values are sent exactly as the game always sent them,
// odd blanks and all (" LP_HintDiscountClick", "..._FullScreenADS " when an interstitial is
// clicked): the reports compare across versions by these very strings.
//
// Test groups, each gated on the saved keys of the test (written when the player entered it):
//   hint test         first install 5.5 or later, "HintPrice" and "HintGroup" saved
//   video test        first install 5.5 or later, "IncentiveCoins" and "IncentiveGroup" saved
//   full-screen test  first install 5.5 or later, "FullADGroup" and "FullADType" saved
//   icon test         "IncentiveUserType" saved
// All static, all on the main thread.
#include <string>

namespace lantern {

class StasticsReporter {
 public:
  // A level finished for the first time (ShareClass::level is its index).
  static void FlurryreportLevelcomplet();
  static void ReportNewRewardVideoEntryLevelcomplet();
  static void ReportV55HintLevels();
  static void ReportV55JiliLevels();
  static void ReportV55FullADSLevels();
  // All five above, in that order.
  static void reportLevelComplete();

  // A rewarded video: 0 a watch button was pressed, 1 the reward was earned, 2 the ad was clicked.
  static void reportVideo(int type);
  static void ReportNewRewardVideoEntryOthersReport(int t);
  static void ReportNewRewardVideoEntryLevelPassReport(int t);
  static void ReportNewRewardVideoEntryBonusWordReport(int t);
  static void ReportNewRewardVideoEntryICONReport(int t);
  // The free-coin panel: 0 claim, 1 claim and watch.
  static void IncentiveRewardClaimOrWatchReport(int t);

  // An interstitial was shown / clicked (the argument is the ad service's pause type, unused).
  static void reportFullscreenAds(int type);
  static void reportFullscreenAdsSkip(int type);

  // A player entered a test group.
  static void jiliIcon5_5Players();
  static void ReportV55HintTestPlayer();
  static void ReportV55FullADSPlayer();

  // The range key of level number n: "1_500" for 1..499, "501_1000" for 500..999, and so on.
  static std::string rangeKey(int n);
};

}  // namespace lantern
