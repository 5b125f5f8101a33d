#pragma once
// The ad policy as the level screen reaches it today. The policy itself (interstitial pacing,
// rewarded videos, banners, the SDK bridge) is not built yet; until it is, no interstitial is
// ever shown, so the level-complete panel opens straight away. Each request is counted so the
// flow that asked can be checked.
namespace lantern {

class AD {
 public:
  static AD ad;

  // Asks for the level-end interstitial (guanggao: advertisement). True when one is shown; the
  // policy then opens the level-complete panel when it closes.
  bool guangao();

  // Starts the ad service once a configuration is accepted. The service is not built yet, so this
  // only records that the strategies asked for it.
  void init() { ++inits; }
  int inits = 0;

  // A rewarded video may be offered now. Without the ad service there is never one, so every
  // offer of a video stays hidden and the plain rewards remain.
  bool Hascash(bool /*isopen*/) const { return false; }
  // Shows a rewarded video; without the ad service the request is only counted and logged.
  void jili();
  int jiliRequests = 0;

  // Level-end interstitials asked for since the start.
  int guangaoRequests = 0;
  // Why the app was last paused for an ad; the level-complete panel clears it.
  int pauseType = 0;

  static void reset() { ad = AD(); }
};

}  // namespace lantern
