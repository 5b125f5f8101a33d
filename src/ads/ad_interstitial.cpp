// The interstitial: the saved time of the last one, showing it, and the cover that precedes the
// one shown when the app comes back from the background.
#include "ads/ad.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>

#include <spdlog/spdlog.h>

#include "ads/new_celue.h"
#include "analytics/flurry_manager.h"
#include "analytics/stastics_reporter.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/store/preferences.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"

namespace lantern {

namespace {
constexpr const char* kLastInterKey = "LastShowInterstitalTime";
}  // namespace

std::string AD::enUsDateTime(TimePoint at) {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Hours 0 and 12 both leave 0 here and are written as 12, so midnight reads 12 AM and noon 12
  // PM.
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
  // The pattern caps each number at four digits, so the std::stoi calls below cannot overflow.
  if (text.size() > 40 || !std::regex_match(text, m, pattern)) return std::nullopt;
  const int month = std::stoi(m[1]), day = std::stoi(m[2]), year = std::stoi(m[3]);
  int hour = std::stoi(m[4]);
  if (hour < 1 || hour > 12) return std::nullopt;
  if (m[7] == "AM" && hour == 12) hour = 0;
  if (m[7] == "PM" && hour != 12) hour += 12;
  return WallClock::localTime(year, month, day, hour, std::stoi(m[5]), std::stoi(m[6]));
}

AD::TimePoint AD::LastShowInterstitalTime() {
  Preferences& prefs = statePrefs();
  const TimePoint now = WallClock::now();
  if (prefs.hasKey(kLastInterKey)) {
    const std::string text = prefs.getString(kLastInterKey);
    if (auto at = parseEnUsDateTime(text)) {
      // A minute ahead is tolerated. Anything later would make the elapsed time in guangao()
      // negative and hold back level-end ads until the clock caught up.
      if (*at <= now + std::chrono::minutes(1)) return *at;
      spdlog::warn("[AD]: {} '{}' lies in the future; taken as absent", kLastInterKey, text);
    } else {
      spdlog::warn("[AD]: {} '{}' is no time; taken as absent", kLastInterKey, text);
    }
  }
  const TimePoint hourAgo = now - std::chrono::hours(1);
  LastShowInterstitalTime(hourAgo);
  return hourAgo;
}

void AD::LastShowInterstitalTime(TimePoint at) { statePrefs().setString(kLastInterKey, enUsDateTime(at)); }

void AD::ShowInterstitial(std::function<void(bool)> callback) {
  if (!configclient) {
    if (callback) callback(false);
    return;
  }
  configclient->ShowInterstitialCo(0, [this, callback](bool shown) {
    // Only an ad that was shown moves the saved time, so a failed attempt does not start a new
    // gap.
    if (shown) {
      LastShowInterstitalTime(WallClock::now());
      FlurryManager::FirstShowed = true;
      FlurryManager::FullAdsShow();
      FlurryManager::FullAdsByLevel();
    }
    if (callback) callback(shown);
  });
}

void AD::playerLeaves(bool leaving) {
  if (leaving) {
    // A non-zero pauseType makes the next resume in onApplicationPause() count as the end of an
    // ad, which resets it to 0 without starting the cover.
    pauseTypeBeforeTrip_ = pauseType;
    pauseType = 1;
  } else {
    pauseType = pauseTypeBeforeTrip_;
  }
}

void AD::onApplicationPause(bool paused) {
  if (paused || isADcovering || !configclient) return;
  if (pauseType != 0) {
    if (pauseType == 2 && levelEndContinue) levelEndContinue();
    StasticsReporter::reportFullscreenAds(pauseType);
    if (AdHost* h = host_.get()) NewCelue::adsTime = static_cast<int>(h->engine().time() - startTime_);
    pauseType = 0;
    return;
  }
  // The first resume that follows no ad is let pass without one.
  if (isFirstFoucs) {
    isFirstFoucs = false;
    return;
  }
  if (NewCelue::single.ScreenAdsinterval() < 0) return;
  configclient->IsInterstitialLoadedCo(1, [this](bool loaded) {
    // Checked when the answer arrives, so that two resumes close together do not put up two
    // covers.
    if (!loaded || coverRunning_) return;
    if (AdHost* h = host_.get()) h->startRoutine(coverRoutine());
  });
}

Routine AD::coverRoutine() {
  coverRunning_ = true;
  co_await nextFrame();
  // Held weakly, since the view may be destroyed elsewhere during the two seconds.
  Weak<View> cover(makeCover ? makeCover() : nullptr);
  isADcovering = true;
  co_await seconds(2.0);
  if (View* v = cover.get()) v->destroy();
  // A value set while the cover was up means another ad or a trip out of the app began meanwhile;
  // it is used up and no interstitial follows.
  if (pauseType != 0) {
    pauseType = 0;
  } else {
    // Set before showing, so the resume after this ad is not taken for a fresh return; a failed
    // show takes it back, or the next real return would be swallowed.
    pauseType = 1;
    ShowInterstitial([this](bool shown) {
      if (!shown) pauseType = 0;
    });
  }
  isADcovering = false;
  coverRunning_ = false;
}

}  // namespace lantern
