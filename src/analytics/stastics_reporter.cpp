/*
 * Builds event names and parameter tables from the player's state and hands them to
 * FlurryManager::LogEvent. The state is read afresh from ShareClass and the saved preferences at
 * each call, so callers must report while those values still describe the moment. The helpers at
 * the top return an empty optional for a test the player is not in, and the report for that test
 * is then left out. reportLevelComplete, reportVideo and fullscreen() each send a whole group of
 * events; reportVideo also adds one for the place the video was started from.
 */
#include "analytics/stastics_reporter.h"

#include <fmt/format.h>

#include <optional>

#include "analytics/flurry_manager.h"
#include "platform/store/preferences.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {

// A running test: its group number and the saved value the reports carry with it.
struct TestGroup {
  int group = 0;
  int value = 0;
};

// 5.5 has an exact float value, so a first install held as 5.5 passes the comparison.
bool from55() { return ShareClass::FIVersions >= 5.5f; }

// The value key comes first here, while TestGroup holds the group first; swapping the two would
// put the saved value into the event names. Both keys must be saved: with just one of them the
// player does not count as being in the test.
std::optional<TestGroup> savedTest(const char* valueKey, const char* groupKey) {
  Preferences& prefs = statePrefs();
  if (!from55() || !prefs.hasKey(valueKey) || !prefs.hasKey(groupKey)) return std::nullopt;
  return TestGroup{prefs.getInt(groupKey), prefs.getInt(valueKey)};
}

std::optional<TestGroup> hintTest() { return savedTest("HintPrice", "HintGroup"); }
std::optional<TestGroup> videoTest() { return savedTest("IncentiveCoins", "IncentiveGroup"); }
std::optional<TestGroup> fullTest() { return savedTest("FullADType", "FullADGroup"); }

// The icon test's value: "IncentiveUserType", when saved.
std::optional<int> iconTest() {
  Preferences& prefs = statePrefs();
  if (!prefs.hasKey("IncentiveUserType")) return std::nullopt;
  return prefs.getInt("IncentiveUserType");
}

bool english() { return ShareClass::language == E_Language::English; }

// ShareClass::level counts from 0, the reports from 1: level 199 is number 200.
int levelNumber() { return ShareClass::level + 1; }

// FlurryManager sends each entry as its own event, so a table from here becomes two events of one
// name: a price of 50 and "Click" go out as HintPrice=50, then VideosType=Click.
EventTable two(const char* k1, int v1, const char* k2, int v2) {
  return {{k1, std::to_string(v1)}, {k2, std::to_string(v2)}};
}
EventTable two(const char* k1, int v1, const char* k2, const std::string& v2) {
  return {{k1, std::to_string(v1)}, {k2, v2}};
}

// The default also takes type 2, the clicked ad, so it needs no case of its own.
const char* videoWord(int type) {
  switch (type) {
    case 0:
      return "Click";
    case 1:
      return "Watch";
    default:
      return "Skip";
  }
}

// The event name is the same for all entry points; param, the parameter's key, tells them apart.
void testVideo(const std::string& value, const char* param) {
  FlurryManager::LogEvent("zTest_V1.2_TestVideo", FlurryManager::GetDictionary(param, value));
}

// The four test reports of an interstitial, then its two plain ones; `watch` shown, else clicked.
void fullscreen(bool watch) {
  // The test reports call a shown interstitial "Watch", while the two plain events at the end call
  // it "Click"; a clicked one is "Skip" in both. That is why there are two words, and they can't
  // be merged.
  const std::string word = watch ? "Watch" : "Skip";
  if (auto icon = iconTest()) {
    FlurryManager::LogEvent("zTest_V5.5_ADicon_FullADS",
                            FlurryManager::GetDictionary(*icon != 0 ? "ADicon" : "icon", word));
  }
  if (auto t = hintTest()) {
    // The clicked event's name ends with a blank: that is how it has always been counted.
    FlurryManager::LogEvent(fmt::format("zTest_V5.5_Hint_{}_FullScreenADS{}", t->group, watch ? "" : " "),
                            two("HintPrice", t->value, "FullScreenADSType", word));
  }
  if (auto t = videoTest()) {
    FlurryManager::LogEvent(fmt::format("zTest_V5.5_Video_{}_FullScreenADS", t->group),
                            two("Coins", t->value, "FullScreenADSType", word));
  }
  if (auto t = fullTest()) {
    FlurryManager::LogEvent(fmt::format("zTest_V5.5_FAD_{}_FullScreenADS", t->group),
                            two("PlayerType", t->value, "FullScreenADSType", word));
  }
  const std::string plain = watch ? "Click" : "Skip";
  FlurryManager::LogEvent("FullScreen", FlurryManager::GetDictionary("FullScreenType", plain));
  FlurryManager::LogEvent("zTest_V1.2_Video_FullADs", FlurryManager::GetDictionary("Test", plain));
}

}  // namespace

std::string StasticsReporter::rangeKey(int n) {
  // Integer division finds the block: number 1234 gives base 1000 and the key "1001_1500".
  const int base = (n / 500) * 500;
  return std::to_string(base + 1) + "_" + std::to_string(base + 500);
}

// --- Level completion ---------------------------------------------------------------------------

void StasticsReporter::FlurryreportLevelcomplet() {
  const int n = levelNumber();
  // The language text is the event's name. Level index 41 is number 42 and goes out as
  // "1_500"="42".
  FlurryManager::LogEvent(ShareClass::LanguageStr(), FlurryManager::GetDictionary(rangeKey(n), n));
}

void StasticsReporter::ReportNewRewardVideoEntryLevelcomplet() {
  if (!english()) return;
  const int n = levelNumber();
  FlurryManager::LogEvent("zTest_V1.2_Video_Levels:Test", FlurryManager::GetDictionary(rangeKey(n), n));
}

void StasticsReporter::ReportV55HintLevels() {
  const int n = levelNumber();
  auto t = hintTest();
  // Number 200 is still reported, 201 is not. The check of t has to stay ahead of the dereferences
  // below.
  if (!t || !english() || n > 200) return;
  FlurryManager::LogEvent(fmt::format("zTest_V5.5_Hint_{}_Levels", t->group),
                          two("HintPrice", t->value, "ClearLevel", n));
}

void StasticsReporter::ReportV55JiliLevels() {
  const int n = levelNumber();
  auto t = videoTest();
  // This test is followed further than the other two, up to and including number 300.
  if (!t || !english() || n > 300) return;
  FlurryManager::LogEvent(fmt::format("zTest_V5.5_Video_{}_Levels", t->group),
                          two("Coins", t->value, "ClearLevel", n));
}

void StasticsReporter::ReportV55FullADSLevels() {
  const int n = levelNumber();
  auto t = fullTest();
  if (!t || !english() || n > 200) return;
  FlurryManager::LogEvent(fmt::format("zTest_V5.5_FAD_{}_Levels", t->group),
                          two("PlayerType", t->value, "ClearLevel", n));
}

void StasticsReporter::reportLevelComplete() {
  // Each of the five applies its own conditions, so a player outside all tests and not playing in
  // English sends just this first event.
  FlurryreportLevelcomplet();
  ReportNewRewardVideoEntryLevelcomplet();
  ReportV55HintLevels();
  ReportV55JiliLevels();
  ReportV55FullADSLevels();
}

// --- Rewarded videos ----------------------------------------------------------------------------

void StasticsReporter::reportVideo(int type) {
  const std::string word = videoWord(type);
  if (auto icon = iconTest()) {
    FlurryManager::LogEvent("zTest_V5.5_ADicon_Video",
                            FlurryManager::GetDictionary(*icon == 0 ? "icon" : "ADicon", word));
  }
  if (auto t = hintTest()) {
    FlurryManager::LogEvent(fmt::format("zTest_V5.5_Hint_{}_Videos", t->group),
                            two("HintPrice", t->value, "VideosType", word));
  }
  if (auto t = videoTest()) {
    FlurryManager::LogEvent(fmt::format("zTest_V5.5_Video_{}_Videos", t->group),
                            two("Coins", t->value, "VideosType", word));
  }
  if (auto t = fullTest()) {
    FlurryManager::LogEvent(fmt::format("zTest_V5.5_FAD_{}_Videos", t->group),
                            two("PlayerType", t->value, "VideosType", word));
  }
  FlurryManager::LogEvent("Video", FlurryManager::GetDictionary("VideoType", word));
  FlurryManager::LogEvent("zTest_V1.2_Video_VideoWatch", FlurryManager::GetDictionary("Test", word));
  // Tells where the video was started from. It is read again at each moment of the ad, so it must
  // keep its value from the button press until the last report. Values without a case, such as 1,
  // add no further event.
  switch (ShareClass::jiliADStartType) {
    case 0:
      ReportNewRewardVideoEntryOthersReport(type);
      break;
    case 2:
      // Moves types 0, 1, 2 to 1, 2, 3, the hint discount values of the level-pass report.
      ReportNewRewardVideoEntryLevelPassReport(type + 1);
      break;
    case 3:
      // Moves types 0, 1, 2 to 4, 5, 6, the plain video values: an earned reward is 1 + 4 = 5,
      // "LP_VideoWatch".
      ReportNewRewardVideoEntryLevelPassReport(type + 4);
      break;
    case 4:
      // The bonus-word report counts from 1, unlike the Others and ICON reports, which take the
      // type unshifted.
      ReportNewRewardVideoEntryBonusWordReport(type + 1);
      break;
    case 5:
      ReportNewRewardVideoEntryICONReport(type);
      break;
    default:
      break;
  }
}

void StasticsReporter::ReportNewRewardVideoEntryOthersReport(int t) {
  // Type 0 has no test of its own: whatever is neither 1 nor 2 is sent as the click.
  testVideo(t == 1 ? "Other_Watch" : t == 2 ? "Other_VideoSkip" : "Other_Click", "Others");
}

void StasticsReporter::ReportNewRewardVideoEntryLevelPassReport(int t) {
  // The leading blanks of two values are part of them.
  const char* value = "LP_NEXT";
  // "LP_NEXT" remains for a t outside 1 to 6, which the calls in reportVideo don't produce for
  // types 0 to 2.
  switch (t) {
    case 1:
      value = " LP_HintDiscountClick";
      break;
    case 2:
      value = "LP_HintDiscountWatch";
      break;
    case 3:
      value = "LP_HintDiscountSkip";
      break;
    case 4:
      value = "LP_VideoClick";
      break;
    case 5:
      value = "LP_VideoWatch";
      break;
    case 6:
      value = " LP_VideoSkip";
      break;
    default:
      break;
  }
  testVideo(value, "LevelPass");
}

void StasticsReporter::ReportNewRewardVideoEntryBonusWordReport(int t) {
  // The blank in front of "BW_VideoClick" belongs to the value, as in the level-pass report.
  const char* value = t == 1 ? " BW_VideoClick" : t == 2 ? "BW_VideoWatch" : t == 3 ? "BW_VideoSkip" : "BW_NEXT";
  testVideo(value, "BonusWord");
}

void StasticsReporter::ReportNewRewardVideoEntryICONReport(int t) {
  testVideo(t == 1 ? "ICON_Watch" : t == 2 ? "ICON_VideoSkip" : "ICON_Click", "ICON");
}

void StasticsReporter::IncentiveRewardClaimOrWatchReport(int t) {
  // Any other t still sends the event, with an empty value under "which".
  FlurryManager::LogEvent("ClaimButtonTap",
                          FlurryManager::GetDictionary("which", t == 0 ? "Claim" : t == 1 ? "Watch" : ""));
}

// --- Interstitials ------------------------------------------------------------------------------

void StasticsReporter::reportFullscreenAds(int /*type*/) { fullscreen(true); }

void StasticsReporter::reportFullscreenAdsSkip(int /*type*/) { fullscreen(false); }

// --- Test entry ---------------------------------------------------------------------------------

void StasticsReporter::jiliIcon5_5Players() {
  auto icon = iconTest();
  if (!icon) return;
  FlurryManager::LogEvent("zTest_V5.5_ADicon_Players",
                          FlurryManager::GetDictionary("IconType", *icon == 1 ? "ADicon" : "icon"));
}

void StasticsReporter::ReportV55HintTestPlayer() {
  // Reads the group back from the preferences, so both keys must be saved before this is called;
  // otherwise nothing is sent.
  auto t = hintTest();
  if (!t) return;
  FlurryManager::LogEvent(fmt::format("zTest_V5.5_Hint_{}_Players", t->group),
                          FlurryManager::GetDictionary("HintPrice", t->value));
}

void StasticsReporter::ReportV55FullADSPlayer() {
  auto t = fullTest();
  if (!t) return;
  // The name has "FADS" here, where the level, video and interstitial reports of the same test
  // have "FAD". Event names are matched as exact text, so the two spellings must be kept.
  FlurryManager::LogEvent(fmt::format("zTest_V5.5_FADS_{}_Players", t->group),
                          FlurryManager::GetDictionary("PlayerType", t->value));
}

}  // namespace lantern
