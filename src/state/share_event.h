#pragma once
// The static event hub. The ad service, the bonus-word counter, the coin counter, the language
// setter and the input mask announce things here; whichever screens and panels are alive listen.
// The lists outlive every screen, so a subscriber removes itself (by its SubscriptionId) before it
// is destroyed or hidden. Firing calls every subscriber in subscription order; with none it does
// nothing.
#include "platform/core/event_list.h"

namespace lantern {

class ShareEvent {
 public:
  // The banner ad has loaded.
  static EventList<> OnBannerLoaded;
  // A rewarded video has just been requested; the video icon re-checks whether to show itself.
  static EventList<> AdbtnEvent;
  // A rewarded video was closed.
  static EventList<> RewardVideoDismissEvent;
  // A rewarded video paid a reward that the listening panel grants itself.
  static EventList<> RewardVideoEvent;
  // A rewarded video played to its end.
  static EventList<> RewardVideoOnSccessEvent;
  // The opening ad has loaded / is showing / was closed.
  static EventList<> OnOpenAdLoaded;
  static EventList<> OnOpenAdShow;
  static EventList<> OnOpenAdClose;
  // A level starts; the level screen's fitting re-reads the banner height.
  static EventList<> OnBannerCheck;
  // The language changed (fired by ShareClass::languageNow).
  static EventList<> changeEvent;
  // A bonus reward is pending.
  static EventList<> bonusCollectEvent;
  // A look setting (large letters, high contrast) was switched; the level screen restyles.
  static EventList<> lookEvent;
  // The input mask was shown (true) or hidden (false).
  static EventList<bool> MaskPanelEvent;
  // The coin counter was brought in front of a panel (false) or returned to its place (true).
  static EventList<bool> scjbChangeEvent;

  static void BannerLoaded() { OnBannerLoaded.fire(); }
  static void adevent() { AdbtnEvent.fire(); }
  static void RewardVideoDismiss() { RewardVideoDismissEvent.fire(); }
  static void RewardVideo() { RewardVideoEvent.fire(); }
  static void RewardVideoOnSccess() { RewardVideoOnSccessEvent.fire(); }
  static void OpenAdLoaded() { OnOpenAdLoaded.fire(); }
  static void OpenAdShow() { OnOpenAdShow.fire(); }
  static void OpenAdClose() { OnOpenAdClose.fire(); }
  static void BannerCheck() { OnBannerCheck.fire(); }
  static void BonusCollected() { bonusCollectEvent.fire(); }
  // Shows or hides the input mask (ShareClass::MaskPanel), then fires MaskPanelEvent with flag.
  // Either way the mask takes taps again if MaskPanelLetTapsThrough had let them through.
  static void MaskPanelset(bool flag);
  // The mask's own picture stops taking taps (the panels on it still do) until it is next shown
  // or hidden: the last panel is shrinking away and the screen under it is already the player's.
  static void MaskPanelLetTapsThrough();
  // MaskPanelLetTapsThrough is in force.
  static bool MaskPanelLetsTapsThrough();
  static void scjbSetposition(bool flag) { scjbChangeEvent.fire(flag); }

  // Drops every subscriber of every list (a clean start for the next test or run).
  static void reset();
};

}  // namespace lantern
