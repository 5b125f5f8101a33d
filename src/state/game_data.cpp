#include "state/game_data.h"

#include "platform/store/preferences.h"
#include "state/share_class.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"

namespace lantern {

namespace {
// The version of the saved-data layout this game writes.
constexpr float kDataVersion = 1.9f;
}  // namespace

void GameData::Start() {
  Preferences& prefs = statePrefs();
  // "TotalCoin" is absent only before the very first launch.
  if (!prefs.hasKey("TotalCoin")) {
    prefs.setInt("TotalCoin", 0);
    prefs.setInt("SoundState", 1);
    prefs.setInt("MusicState", 1);
    prefs.setFloat("FirstInstallationVersions", kDataVersion);
    prefs.setFloat("CurrentVersion", kDataVersion);
    prefs.setString("FirstInstallationDate", WallClock::shortDate(WallClock::now()));
    prefs.setInt("NoHints", 0);
    prefs.setInt("EnterMallNum", 0);
    prefs.setInt("LaunchCount", 0);
  }
  ShareClass::FIVersions = prefs.getFloat("FirstInstallationVersions", kDataVersion);
  // A count at its largest stays there: wrapping would make it negative.
  prefs.setInt("LaunchCount", countUp(prefs.getInt("LaunchCount"), 1));
  // Installations from before this layout never had the version key: their players know the
  // swipe already, so the tutorial is skipped.
  if (prefs.getFloat("CurrentVersion", 0) != kDataVersion) {
    if (!prefs.hasKey("Language")) prefs.setInt("Language", 0);
    prefs.setInt("PlayGuide", 1);
  }
  if (!prefs.hasKey("Language")) prefs.setInt("Language", 0);
}

bool GameData::HaveShowInterstitial() { return statePrefs().hasKey("HaveShowInterstitial"); }

void GameData::HaveShowInterstitial(bool shown) {
  if (shown) {
    statePrefs().setInt("HaveShowInterstitial", 1);
  } else {
    statePrefs().deleteKey("HaveShowInterstitial");
  }
}

}  // namespace lantern
