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

  // Level-end interstitials asked for since the start.
  int guangaoRequests = 0;

  static void reset() { ad = AD(); }
};

}  // namespace lantern
