#pragma once
// First-launch set-up of the preferences store and the bookkeeping of every launch. The start-up
// screen calls Start() once, after analytics has started and before the home screen loads.
namespace lantern {

class GameData {
 public:
  // Creates the first-launch keys, counts the launch, and brings installations older than this
  // data layout up to it.
  static void Start();

  // An interstitial has been shown at least once (the presence of "HaveShowInterstitial").
  static bool HaveShowInterstitial();
  // true stores 1 under the key; false deletes it.
  static void HaveShowInterstitial(bool shown);
};

}  // namespace lantern
