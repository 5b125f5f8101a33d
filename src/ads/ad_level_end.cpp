// Whether a level's end shows an interstitial: the saved level range, frequency and time gap.
#include "ads/ad.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include <spdlog/spdlog.h>

#include "analytics/flurry_manager.h"
#include "platform/store/preferences.h"
#include "state/game_data.h"
#include "state/share_class.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"

namespace lantern {

namespace {

// A whole positive number and nothing else; nullopt otherwise.
std::optional<int> positiveNumber(std::string_view text) {
  int v = 0;
  // from_chars stops at the first character that is no digit, so the end check turns away "3x" and
  // "3 "; 0, negative numbers, empty text and values beyond int fail as well.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 1) return std::nullopt;
  return v;
}

}  // namespace

bool AD::LevelEndPacing::levelAllowed(int levelIndex) const {
  if (levelIndex < kFirstInterstitialLevel) return false;
  // Widened before adding 1, as the largest int index would overflow.
  const long long number = static_cast<long long>(levelIndex) + 1;
  if (number < firstNumber || number > lastNumber) return false;
  // Counted from the range's first number, even where that lies below the built-in start. A range
  // from 1 with every third gives 1, 4, 7, and as numbers under 5 are refused above, level 7 is
  // the first with an ad. every is at least 1, so the remainder is defined.
  return (number - firstNumber) % every == 0;
}

AD::LevelEndPacing AD::levelEndPacing() {
  Preferences& prefs = statePrefs();
  LevelEndPacing p;
  constexpr const char* kRange = "FullADLevelRange1_0";
  constexpr const char* kEvery = "FullADLevelFrequency1_0";
  constexpr const char* kTime = "FullADLevelTime1_0";
  if (prefs.hasKey(kRange)) {
    const std::string text = prefs.getString(kRange);
    const std::size_t dash = text.find('-');
    const auto first = dash == std::string::npos ? std::nullopt : positiveNumber(std::string_view(text).substr(0, dash));
    const auto last = dash == std::string::npos ? std::nullopt : positiveNumber(std::string_view(text).substr(dash + 1));
    // Both ends are taken or neither; "5-" leaves an empty second part and is refused whole.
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
      // The saved gap can only lengthen the built-in one: 10 gives 30 s, 90 gives 90 s.
      p.gapSeconds = std::max(kInterstitialGap, static_cast<double>(*seconds));
    } else {
      spdlog::warn("[AD]: {} holds no number of seconds; left out", kTime);
    }
  }
  return p;
}

bool AD::guangao() {
  ++guangaoRequests;
  if (!configclient) return false;
  const LevelEndPacing pacing = levelEndPacing();
  if (!pacing.levelAllowed(ShareClass::level)) return false;
  const auto since = WallClock::now() - LastShowInterstitalTime();
  if (since < std::chrono::duration<double>(pacing.gapSeconds)) return false;
  // Set before the show, because frame() continues the level on a shown ad only when it finds 2
  // here.
  pauseType = 2;
  GameData::HaveShowInterstitial(true);
  configclient->IsInterstitialLoadedCo(0, [](bool loaded) {
    FlurryManager::FullAdsIsReady(loaded);
    FlurryManager::FullAdsIsReadyAfterFirstShow(loaded);
  });
  ShowInterstitial([this](bool shown) {
    if (!shown) {
      pauseType = 0;
      if (levelEndContinue) levelEndContinue();
    }
  });
  // True means an attempt was started; if it fails, the callback above resets pauseType and
  // continues the level itself.
  return true;
}

}  // namespace lantern
