// The test groups of an install, drawn once from the engine's one generator when the country is
// first stored: the full-screen start-level test, the full-screen tests, the video test, the
// hint-price test and the ad-icon test.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

#include "ads/celue_text.h"
#include "ads/new_celue.h"
#include "analytics/stastics_reporter.h"
#include "platform/store/preferences.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

using celue::clampInt;
using celue::lower;
using celue::randomBelow;

// Puts the player into the test groups of the remote strategies and saves the outcome in
// statePrefs(). Each test first compares contry with the country setting in its part of config,
// which must therefore be loaded before any call; a country that does not match stores nothing,
// except in the icon test, which saves 0. The full-screen and video tests turn a draw into an
// index and save that entry's values. Only the icon and hint-price tests look for their own key
// first, so calling the others again draws again.
void NewCelue::init5_5jiliADIconTest() {
  Preferences& prefs = statePrefs();
  // A saved 0 counts as much as a saved 1, so a later change of country or list does not move the
  // player.
  if (prefs.hasKey("IncentiveUser")) return;
  const std::string& list = config->Strategies.zTest_V5_5_ADicon;
  // A list of "1" admits every known country; any other text has to name the country.
  if (contry.empty() || (lower(list) != "1" && !countryIn(list, contry))) {
    prefs.setInt("IncentiveUser", 0);
    return;
  }
  prefs.setInt("IncentiveUser", 1);
  prefs.setInt("IncentiveUserType", randomBelow(100) % 2);
  StasticsReporter::jiliIcon5_5Players();
}

namespace {

// The group of a test with `groups` groups (-1: everybody in group 0) for a draw r, when the
// test can run: a group count of 0 or below -1, or a group without its entry, runs no test.
std::optional<std::size_t> testGroup(int groups, int r, std::size_t entries, const char* test) {
  // Must come before the modulo below, which a count of 0 would turn into a division by zero.
  if (groups == 0 || groups < -1) {
    spdlog::warn("[NewCelue]: {} has {} groups; the test does not run for this player", test,
                 groups);
    return std::nullopt;
  }
  const std::size_t group = groups == -1 ? 0 : static_cast<std::size_t>(r % groups);
  // The count and the entry list are configured separately: with 4 groups but 3 entries a draw of
  // 7 gives 7 % 4 = 3, which is refused, while groups 0 to 2 still run.
  if (group >= entries) {
    spdlog::warn(
        "[NewCelue]: {} group {} has no entry (the list has {}); the test does not run "
        "for this player",
        test, group, entries);
    return std::nullopt;
  }
  return group;
}

// The level-end interstitial pacing a full-screen test group puts in force.
void writeFullAdGroup(Preferences& prefs, const std::string& levelRange, const TestScreenItem& item,
                      std::int64_t number) {
  prefs.setString("FullADLevelRange1_0", levelRange);
  prefs.setString("FullADLevelFrequency1_0", item.LevelADsFrequency);
  prefs.setInt("FullADLevelTime1_0", item.TimeInterval);
  prefs.setInt("FullADNum1_0", clampInt(number));
}

}  // namespace

void NewCelue::initTestScreen() {
  Preferences& prefs = statePrefs();
  const StrategyBean& s = config->Strategies;
  // This test excludes the other two: a matching country gets a start type from 0 to 3 and returns
  // before they draw.
  if (countryInOrAll(lower(s.Test_FADStartLevel_Country), contry)) {
    prefs.setInt("FullADStartType1_0", randomBelow(10000) % 4);
    return;
  }
  const TestScreenAdsBean& full = s.Test_FullADS;
  if (countryInOrAll(full.Country, contry)) {
    const int r = randomBelow(10000);
    if (auto group = testGroup(full.TestType, r, full.Test.size(), "Test_FullADS")) {
      // The saved number carries test and group together: GA_number 12 and group 2 give 12 * 10 +
      // 2 + 1 = 123, summed in 64 bits.
      writeFullAdGroup(prefs, full.TestLevelRange, full.Test[*group],
                       static_cast<std::int64_t>(full.GA_number) * 10 +
                           static_cast<std::int64_t>(*group) + 1);
    }
  }
  // A country in both lists takes part in both tests, and this later write replaces the four
  // values saved above.
  const Test55ScreenAdsBean& t55 = s.Test_55_FullADS;
  if (countryInOrAll(t55.Country, contry)) {
    const int r = randomBelow(10000);
    const int n = static_cast<int>(t55.Type.size());
    if (n == 0) {
      spdlog::warn(
          "[NewCelue]: Test_55_FullADS has no groups; the test does not run for this "
          "player");
      return;
    }
    const std::size_t group = static_cast<std::size_t>(std::min(n - 1, r % n));
    // The number ends in 0 here, since the group goes into FullADType instead, counted from 1.
    writeFullAdGroup(prefs, t55.TestLevelRange, t55.Type[group],
                     static_cast<std::int64_t>(t55.GA_number) * 10);
    prefs.setInt("FullADGroup", t55.GA_number);
    prefs.setInt("FullADType", static_cast<int>(group) + 1);
    StasticsReporter::ReportV55FullADSPlayer();
  }
}

void NewCelue::initTestVideo() {
  const TestVideoBean& t = config->Strategies.Test_Video;
  if (!countryInOrAll(t.Country, contry)) return;
  const int r = randomBelow(10000);
  auto group = testGroup(t.TestType, r, t.Type.size(), "Test_Video");
  if (!group) return;
  Preferences& prefs = statePrefs();
  const TestVideoItemBean& item = t.Type[*group];
  prefs.setInt("VideoADTimeInterval1_0", item.TimeInterval);
  prefs.setInt("VideoADCoins1_0", item.Coins);
  prefs.setInt("VideoADTime1_0", item.Times);
  prefs.setInt("VideoADNum1_0", clampInt(static_cast<std::int64_t>(t.GA_number) * 10 +
                                         static_cast<std::int64_t>(*group) + 1));
}

void NewCelue::HintV5_5Test() {
  Preferences& prefs = statePrefs();
  const Test_55_HintPirceBean& t = config->Strategies.Test_55_HintPirce;
  // An existing HintPrice ends the test at once, so the price drawn first stays.
  if (ShareClass::FIVersions < 5.5f || prefs.hasKey("HintPrice") ||
      !countryInOrAll(t.Country, contry)) {
    return;
  }
  const int n = static_cast<int>(t.Price.size());
  if (n == 0) {
    spdlog::warn(
        "[NewCelue]: Test_55_HintPirce has no prices; the test does not run for this "
        "player");
    return;
  }
  prefs.setInt("HintGroup", t.GA_number);
  const int r = randomBelow(10000);
  // With 4 prices a draw of 10 picks index 10 % 4 = 2.
  prefs.setInt("HintPrice", t.Price[static_cast<std::size_t>(std::min(n - 1, r % n))]);
  StasticsReporter::ReportV55HintTestPlayer();
}

}  // namespace lantern
