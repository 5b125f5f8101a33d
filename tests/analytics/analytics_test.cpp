// The reports, as a table: each action of the game's reporters with the test groups and context it
// runs in, and the events it must send, names and values exactly. Then the ready flag, which
// drops everything before the SDK answers, the attribution milestones and the active-time count.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analytics/attribution_report.h"
#include "analytics/flurry_manager.h"
#include "analytics/record_activetime.h"
#include "analytics/sent_events.h"
#include "analytics/stastics_reporter.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/device/device.h"
#include "platform/platform.h"
#include "platform/store/log.h"
#include "platform/store/preferences.h"
#include "state/share_class.h"

namespace lantern {
namespace {

using Lines = std::vector<std::string>;

// The saved keys of the test groups a player may be in.
struct Groups {
  // Each of the three switches stands for a pair of keys, the group number and the value reported
  // with it. False saves neither key, which means the player is not in that test.
  bool hint = false;   // "HintGroup" 9, "HintPrice" 90
  bool video = false;  // "IncentiveGroup" 4, "IncentiveCoins" 25
  bool full = false;   // "FullADGroup" 3, "FullADType" 2
  // Three states: 0 and 1 are the two icon groups, and empty leaves the key unsaved, so the player
  // is in no icon test.
  std::optional<int> icon;  // "IncentiveUserType"
  float firstVersion = 5.5f;
};
constexpr Groups kNone{};
// No icon group is set; rows that need one use a copy with icon filled in.
constexpr Groups kAll{true, true, true, std::nullopt, 5.5f};

// Puts in-memory preferences, a recording SDK and a recording device behind the global platform,
// so a test can read back what was sent. Events pass from the start; tests about the SDK's start
// switch the ready flag off first.
class AnalyticsTest : public ::testing::Test {
 protected:
  // The reset comes first because the reporters keep their state in statics. The ready flag is set
  // after it, so the reset cannot undo it.
  void SetUp() override {
    Engine::resetStatics();
    platform() = Platform{};
    platform().prefs = prefs_.get();
    platform().analytics = &sdk_;
    platform().device = &device_;
    FlurryManager::analyticsReady = true;
  }
  // The platform holds plain pointers to this fixture's members, so it is emptied before they are
  // destroyed.
  void TearDown() override {
    Engine::resetStatics();
    platform() = Platform{};
  }
  // Writes the keys that are switched on and removes none, so it needs an empty store: a key left
  // by an earlier row would keep the player in that test. The first version is a static, so it is
  // set on each call.
  void groups(const Groups& g) {
    ShareClass::FIVersions = g.firstVersion;
    auto put = [&](bool on, const char* group, int gv, const char* value, int vv) {
      if (!on) return;
      prefs_->setInt(group, gv);
      prefs_->setInt(value, vv);
    };
    put(g.hint, "HintGroup", 9, "HintPrice", 90);
    put(g.video, "IncentiveGroup", 4, "IncentiveCoins", 25);
    put(g.full, "FullADGroup", 3, "FullADType", 2);
    // Asks whether a value is held, not what it is, so group 0 is saved as well.
    if (g.icon) prefs_->setInt("IncentiveUserType", *g.icon);
  }

  std::unique_ptr<Preferences> prefs_ = Preferences::inMemory();
  RecordingAnalytics sdk_;
  RecordingDeviceServices device_;
};

// One case: the context to set up, the action, and the lines it must send. A line is the event
// name, a space and one name=value pair, or the name alone for an event without parameters.
struct Row {
  const char* action;
  Groups groups;
  // Counts from 0, while the level-complete reports send the level's number: index 199 is reported
  // as 200.
  int level;          // ShareClass::level (index)
  // The offer a video belongs to: 0 is the free-coin panel, 2 the hint discount, 3 double coins, 4
  // bonus words and 5 the ad icon. A value of 1 matches no offer, so only the two general video
  // events go out.
  int startType;      // ShareClass::jiliADStartType
  // Holds a plain function or a lambda, and is called only once the groups, the level and the
  // start type are in place.
  std::function<void()> run;
  // Compared as a whole and in order, so a missing, extra or moved event fails the row.
  Lines expected;
};

// Runs each row from a clean start and compares everything it sent. The strings must match to the
// character, spaces included, such as the one after the equals sign in "LevelPass= LP_VideoSkip".
// Rows at levels 200 and 201 stand on either side of the point where the hint and full-screen
// reports stop.
TEST_F(AnalyticsTest, EachActionSendsItsEventsExactlyAsWritten) {
  // The variants are copies of kAll, so they are in the other tests as well and differ only in the
  // fields set here.
  Groups icon0 = kAll;
  icon0.icon = 0;
  Groups icon1 = kAll;
  icon1.icon = 1;
  // Has the keys of all the tests but an older first version. Its level and video rows expect no
  // hint, video or full-screen test events, yet the icon test's video event still goes out.
  Groups before55 = kAll;
  before55.firstVersion = 1.9f;
  before55.icon = 1;
  const Row rows[] = {
      // --- a level finished for the first time ---
      {"level 1, in no test", kNone, 0, 0, StasticsReporter::reportLevelComplete,
       {"English 1_500=1", "zTest_V1.2_Video_Levels:Test 1_500=1"}},
      {"level 200 in every test", kAll, 199, 0, StasticsReporter::reportLevelComplete,
       {"English 1_500=200", "zTest_V1.2_Video_Levels:Test 1_500=200", "zTest_V5.5_Hint_9_Levels HintPrice=90",
        "zTest_V5.5_Hint_9_Levels ClearLevel=200", "zTest_V5.5_Video_4_Levels Coins=25",
        "zTest_V5.5_Video_4_Levels ClearLevel=200", "zTest_V5.5_FAD_3_Levels PlayerType=2",
        "zTest_V5.5_FAD_3_Levels ClearLevel=200"}},
      {"level 201: the hint and full-screen reports stop", kAll, 200, 0, StasticsReporter::reportLevelComplete,
       {"English 1_500=201", "zTest_V1.2_Video_Levels:Test 1_500=201", "zTest_V5.5_Video_4_Levels Coins=25",
        "zTest_V5.5_Video_4_Levels ClearLevel=201"}},
      {"level 301: the video report stops too", kAll, 300, 0, StasticsReporter::reportLevelComplete,
       {"English 1_500=301", "zTest_V1.2_Video_Levels:Test 1_500=301"}},
      {"level 500 is in the second range", kNone, 499, 0, StasticsReporter::reportLevelComplete,
       {"English 501_1000=500", "zTest_V1.2_Video_Levels:Test 501_1000=500"}},
      {"first installed before 5.5: no 5.5 test event", before55, 9, 0, StasticsReporter::reportLevelComplete,
       {"English 1_500=10", "zTest_V1.2_Video_Levels:Test 1_500=10"}},

      // --- rewarded videos: the moment, then the offer's own report ---
      {"watch pressed on the free-coin panel", kNone, 0, 0, [] { StasticsReporter::reportVideo(0); },
       {"Video VideoType=Click", "zTest_V1.2_Video_VideoWatch Test=Click", "zTest_V1.2_TestVideo Others=Other_Click"}},
      {"free-coin video earned", kNone, 0, 0, [] { StasticsReporter::reportVideo(1); },
       {"Video VideoType=Watch", "zTest_V1.2_Video_VideoWatch Test=Watch", "zTest_V1.2_TestVideo Others=Other_Watch"}},
      {"free-coin video clicked", kNone, 0, 0, [] { StasticsReporter::reportVideo(2); },
       {"Video VideoType=Skip", "zTest_V1.2_Video_VideoWatch Test=Skip", "zTest_V1.2_TestVideo Others=Other_VideoSkip"}},
      {"hint-discount video pressed", kNone, 0, 2, [] { StasticsReporter::reportVideo(0); },
       {"Video VideoType=Click", "zTest_V1.2_Video_VideoWatch Test=Click",
        "zTest_V1.2_TestVideo LevelPass= LP_HintDiscountClick"}},
      {"hint-discount video earned", kNone, 0, 2, [] { StasticsReporter::reportVideo(1); },
       {"Video VideoType=Watch", "zTest_V1.2_Video_VideoWatch Test=Watch",
        "zTest_V1.2_TestVideo LevelPass=LP_HintDiscountWatch"}},
      {"hint-discount video clicked", kNone, 0, 2, [] { StasticsReporter::reportVideo(2); },
       {"Video VideoType=Skip", "zTest_V1.2_Video_VideoWatch Test=Skip",
        "zTest_V1.2_TestVideo LevelPass=LP_HintDiscountSkip"}},
      {"double-coin video pressed", kNone, 0, 3, [] { StasticsReporter::reportVideo(0); },
       {"Video VideoType=Click", "zTest_V1.2_Video_VideoWatch Test=Click", "zTest_V1.2_TestVideo LevelPass=LP_VideoClick"}},
      {"double-coin video earned", kNone, 0, 3, [] { StasticsReporter::reportVideo(1); },
       {"Video VideoType=Watch", "zTest_V1.2_Video_VideoWatch Test=Watch", "zTest_V1.2_TestVideo LevelPass=LP_VideoWatch"}},
      {"double-coin video clicked", kNone, 0, 3, [] { StasticsReporter::reportVideo(2); },
       {"Video VideoType=Skip", "zTest_V1.2_Video_VideoWatch Test=Skip", "zTest_V1.2_TestVideo LevelPass= LP_VideoSkip"}},
      {"bonus-word video pressed", kNone, 0, 4, [] { StasticsReporter::reportVideo(0); },
       {"Video VideoType=Click", "zTest_V1.2_Video_VideoWatch Test=Click",
        "zTest_V1.2_TestVideo BonusWord= BW_VideoClick"}},
      {"bonus-word video earned", kNone, 0, 4, [] { StasticsReporter::reportVideo(1); },
       {"Video VideoType=Watch", "zTest_V1.2_Video_VideoWatch Test=Watch", "zTest_V1.2_TestVideo BonusWord=BW_VideoWatch"}},
      {"bonus-word video clicked", kNone, 0, 4, [] { StasticsReporter::reportVideo(2); },
       {"Video VideoType=Skip", "zTest_V1.2_Video_VideoWatch Test=Skip", "zTest_V1.2_TestVideo BonusWord=BW_VideoSkip"}},
      {"ad-icon video pressed", kNone, 0, 5, [] { StasticsReporter::reportVideo(0); },
       {"Video VideoType=Click", "zTest_V1.2_Video_VideoWatch Test=Click", "zTest_V1.2_TestVideo ICON=ICON_Click"}},
      {"ad-icon video earned", kNone, 0, 5, [] { StasticsReporter::reportVideo(1); },
       {"Video VideoType=Watch", "zTest_V1.2_Video_VideoWatch Test=Watch", "zTest_V1.2_TestVideo ICON=ICON_Watch"}},
      {"ad-icon video clicked", kNone, 0, 5, [] { StasticsReporter::reportVideo(2); },
       {"Video VideoType=Skip", "zTest_V1.2_Video_VideoWatch Test=Skip", "zTest_V1.2_TestVideo ICON=ICON_VideoSkip"}},
      {"a video from no known offer", kNone, 0, 1, [] { StasticsReporter::reportVideo(1); },
       {"Video VideoType=Watch", "zTest_V1.2_Video_VideoWatch Test=Watch"}},
      {"video earned in every test, icon group 0", icon0, 0, 0, [] { StasticsReporter::reportVideo(1); },
       {"zTest_V5.5_ADicon_Video icon=Watch", "zTest_V5.5_Hint_9_Videos HintPrice=90",
        "zTest_V5.5_Hint_9_Videos VideosType=Watch", "zTest_V5.5_Video_4_Videos Coins=25",
        "zTest_V5.5_Video_4_Videos VideosType=Watch", "zTest_V5.5_FAD_3_Videos PlayerType=2",
        "zTest_V5.5_FAD_3_Videos VideosType=Watch", "Video VideoType=Watch", "zTest_V1.2_Video_VideoWatch Test=Watch",
        "zTest_V1.2_TestVideo Others=Other_Watch"}},
      {"video pressed in the icon test only, icon group 1, before 5.5", before55, 0, 5,
       [] { StasticsReporter::reportVideo(0); },
       {"zTest_V5.5_ADicon_Video ADicon=Click", "Video VideoType=Click", "zTest_V1.2_Video_VideoWatch Test=Click",
        "zTest_V1.2_TestVideo ICON=ICON_Click"}},
      {"bonus panel's plain reward collected", kNone, 0, 0,
       [] { StasticsReporter::ReportNewRewardVideoEntryBonusWordReport(0); }, {"zTest_V1.2_TestVideo BonusWord=BW_NEXT"}},
      {"Next on the level-complete panel", kNone, 0, 0,
       [] { StasticsReporter::ReportNewRewardVideoEntryLevelPassReport(0); }, {"zTest_V1.2_TestVideo LevelPass=LP_NEXT"}},

      // --- the free-coin panel's two buttons ---
      {"claim", kNone, 0, 0, [] { StasticsReporter::IncentiveRewardClaimOrWatchReport(0); }, {"ClaimButtonTap which=Claim"}},
      {"claim and watch", kNone, 0, 0, [] { StasticsReporter::IncentiveRewardClaimOrWatchReport(1); },
       {"ClaimButtonTap which=Watch"}},
      {"neither", kNone, 0, 0, [] { StasticsReporter::IncentiveRewardClaimOrWatchReport(7); }, {"ClaimButtonTap which="}},

      // --- interstitials ---
      {"interstitial shown, in no test", kNone, 0, 0, [] { StasticsReporter::reportFullscreenAds(2); },
       {"FullScreen FullScreenType=Click", "zTest_V1.2_Video_FullADs Test=Click"}},
      {"interstitial shown in every test, icon group 1", icon1, 0, 0, [] { StasticsReporter::reportFullscreenAds(1); },
       {"zTest_V5.5_ADicon_FullADS ADicon=Watch", "zTest_V5.5_Hint_9_FullScreenADS HintPrice=90",
        "zTest_V5.5_Hint_9_FullScreenADS FullScreenADSType=Watch", "zTest_V5.5_Video_4_FullScreenADS Coins=25",
        "zTest_V5.5_Video_4_FullScreenADS FullScreenADSType=Watch", "zTest_V5.5_FAD_3_FullScreenADS PlayerType=2",
        "zTest_V5.5_FAD_3_FullScreenADS FullScreenADSType=Watch", "FullScreen FullScreenType=Click",
        "zTest_V1.2_Video_FullADs Test=Click"}},
      {"interstitial clicked in every test, icon group 0", icon0, 0, 0, [] { StasticsReporter::reportFullscreenAdsSkip(2); },
       {"zTest_V5.5_ADicon_FullADS icon=Skip", "zTest_V5.5_Hint_9_FullScreenADS  HintPrice=90",
        "zTest_V5.5_Hint_9_FullScreenADS  FullScreenADSType=Skip", "zTest_V5.5_Video_4_FullScreenADS Coins=25",
        "zTest_V5.5_Video_4_FullScreenADS FullScreenADSType=Skip", "zTest_V5.5_FAD_3_FullScreenADS PlayerType=2",
        "zTest_V5.5_FAD_3_FullScreenADS FullScreenADSType=Skip", "FullScreen FullScreenType=Skip",
        "zTest_V1.2_Video_FullADs Test=Skip"}},
      {"interstitial attempted at a level's end", kNone, 190, 0,
       [] {
         // The order of these calls is part of the case: the report on the next line depends on
         // FirstShowed, which is set only further down.
         FlurryManager::FullAdsIsReady(true);
         FlurryManager::FullAdsIsReadyAfterFirstShow(true);  // none shown yet: nothing
         FlurryManager::FullAdsShow();
         // Index 190 is sent as it is, without adding one, under the name group2. The video row
         // below sends index 94 under group0.
         FlurryManager::FullAdsByLevel();
         // From here on the after-first-show report goes out: the call that was silent above now
         // gives state=no.
         FlurryManager::FirstShowed = true;
         FlurryManager::FullAdsIsReady(false);
         FlurryManager::FullAdsIsReadyAfterFirstShow(false);
       },
       {"FullAdsIsReady state=yes", "FullAdsShow", "FullAdsByLevel group2=190", "FullAdsIsReady state=no",
        "FullAdsIsReadyAfterFirstShow state=no"}},
      {"rewarded video shown at level index 94", kNone, 94, 0,
       [] {
         FlurryManager::VideoAdsShow();
         FlurryManager::VideoAdsByLevel();
       },
       {"VideoAdsShow", "VideoAdsByLevel group0=94"}},

      // --- entering a test ---
      {"test entries, in every test, icon group 1", icon1, 0, 0,
       [] {
         StasticsReporter::jiliIcon5_5Players();
         StasticsReporter::ReportV55HintTestPlayer();
         StasticsReporter::ReportV55FullADSPlayer();
       },
       {"zTest_V5.5_ADicon_Players IconType=ADicon", "zTest_V5.5_Hint_9_Players HintPrice=90",
        "zTest_V5.5_FADS_3_Players PlayerType=2"}},
      {"icon test entry, icon group 0", icon0, 0, 0, StasticsReporter::jiliIcon5_5Players,
       {"zTest_V5.5_ADicon_Players IconType=icon"}},
      {"test entries without the tests' keys", kNone, 0, 0,
       [] {
         // With none of the tests' keys saved, each of the three entry reports must stay silent,
         // so the expected list is empty.
         StasticsReporter::jiliIcon5_5Players();
         StasticsReporter::ReportV55HintTestPlayer();
         StasticsReporter::ReportV55FullADSPlayer();
       },
       {}},

      // --- the network ---
      {"the connectivity probe answered", kNone, 0, 0,
       [] {
         // The probe's answer is passed in directly, so no network is needed.
         FlurryManager::NetworkUseable(true);
         FlurryManager::NetworkUseable(false);
       },
       {"NetworkUseable state=on", "NetworkUseable state=off"}},
  };
  // Each row starts afresh. The reset drops the lines sent by the row before, and the ready flag
  // has to be set again after it.
  for (const Row& row : rows) {
    Engine::resetStatics();
    // Assigning the new store destroys the old one, so the platform's pointer is renewed at once;
    // it would otherwise point at freed memory.
    prefs_ = Preferences::inMemory();
    platform().prefs = prefs_.get();
    FlurryManager::analyticsReady = true;
    groups(row.groups);
    ShareClass::level = row.level;
    ShareClass::jiliADStartType = row.startType;
    row.run();
    // A failing row is named by its action, and the remaining rows still run.
    EXPECT_EQ(sentLines(), row.expected) << row.action;
  }
}

// A table is not sent as one event with two parameters: each entry becomes an event of its own
// under the same name. The two calls therefore give three records, Pair with a=1, Pair with b=2,
// and Bare with no parameters.
TEST_F(AnalyticsTest, ATableOfTwoEntriesIsTwoEventsAndEveryEventReachesTheSdk) {
  FlurryManager::LogEvent("Pair", {{"a", "1"}, {"b", "2"}});
  FlurryManager::LogEvent("Bare");
  const auto records = sdk_.records();
  // Stops the test if the number is wrong, since the lines below index the records directly.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].event, "Pair");
  EXPECT_EQ(records[0].parameters, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}}));
  EXPECT_EQ(records[1].parameters, (std::vector<std::pair<std::string, std::string>>{{"b", "2"}}));
  EXPECT_EQ(records[2].event, "Bare");
  EXPECT_TRUE(records[2].parameters.empty());
  // The recorder also takes attribution events, and the kind tells the two apart.
  EXPECT_EQ(records[2].kind, AnalyticsKind::Analytics);
}

// The device is asked on each call and its answer is not remembered, so the second report follows
// the change.
TEST_F(AnalyticsTest, TheNetworkReportAsksTheDevice) {
  device_.connected = true;
  FlurryManager::NetworkConnect();
  device_.connected = false;
  FlurryManager::NetworkConnect();
  // Without a device the report still goes out, and counts as not connected.
  platform().device = nullptr;
  FlurryManager::NetworkConnect();
  EXPECT_EQ(sentLines(), (Lines{"NetworkConnect state=on", "NetworkConnect state=off", "NetworkConnect state=off"}));
}

TEST_F(AnalyticsTest, NothingIsSentBeforeTheSdkSaysItIsUsable) {
  // SetUp switched the flag on; it goes off again here to match a start where the SDK has not
  // answered yet.
  FlurryManager::analyticsReady = false;
  FlurryManager::StartSdk();
  FlurryManager::StartSdk();  // a second start checks nothing again
  EXPECT_EQ(sdk_.checks, 1);
  // Early events are dropped, not held for later.
  FlurryManager::NetworkConnect();
  StasticsReporter::reportVideo(0);
  // Both sides are checked: what reached the SDK, and the list that the scenarios read.
  EXPECT_TRUE(sdk_.records().empty());
  EXPECT_TRUE(sentLines().empty());
  // NetworkConnect makes one event and reportVideo(0) three, since start type 0 adds the free-coin
  // offer's own report to the two general ones: 1 + 3 = 4.
  EXPECT_EQ(FlurryManager::droppedBeforeReady(), 4);
  // The answer comes on the SDK's own thread.
  std::thread worker([&] { ASSERT_TRUE(sdk_.answerCheck(0)); });
  // Waiting for the thread puts the answer before the next event. Without it FullAdsShow could run
  // while the flag is still off and be dropped.
  worker.join();
  FlurryManager::FullAdsShow();
  EXPECT_EQ(sentLines(), Lines{"FullAdsShow"});
  // One record and not five: the four dropped events do not come back once the SDK is usable.
  EXPECT_EQ(sdk_.records().size(), 1u);
}

TEST_F(AnalyticsTest, AnSdkThatIsNotUsableIsLoggedAndSendsNothing) {
  FlurryManager::analyticsReady = false;
  // Created before the first StartSdk, so it catches the error lines of both halves of the test.
  LogCapture log;
  FlurryManager::StartSdk();
  // Status 0 made the SDK usable in the test above; 2 leaves the flag off, so the event after it
  // is dropped.
  ASSERT_TRUE(sdk_.answerCheck(2));
  EXPECT_TRUE(log.contains(spdlog::level::err, "status 2"));
  FlurryManager::FullAdsShow();
  EXPECT_TRUE(sdk_.records().empty());
  // Without any SDK at all: one error line, and still nothing breaks.
  Engine::resetStatics();
  platform().analytics = nullptr;
  // The reset above makes this count as a first start again; a repeated start checks nothing.
  FlurryManager::StartSdk();
  EXPECT_TRUE(log.contains(spdlog::level::err, "no analytics SDK"));
  // Switched on by hand, because there is no SDK to answer. The event then passes the flag and has
  // to cope with the missing SDK.
  FlurryManager::analyticsReady = true;
  FlurryManager::FullAdsShow();
  EXPECT_EQ(sentLines(), Lines{"FullAdsShow"}) << "kept for the scenario even with nowhere to send it";
}

// Each win sends "wincnt", and a count that is a milestone sends a second event named by its
// token. 3 is no milestone and gives one line, while 4 gives two.
TEST_F(AnalyticsTest, WinsGoToAttributionWithTheirMilestones) {
  AttributionReport::ReportWinCount(3);
  EXPECT_EQ(sentLines(), Lines{"attribution wincnt"});
  // Empties the list of sent lines, so the next comparison holds only what follows.
  Engine::resetStatics();
  AttributionReport::ReportWinCount(4);
  EXPECT_EQ(sentLines(), (Lines{"attribution wincnt", "attribution win004"}));
  // Every milestone has a token of its own; attribution does not wait for the analytics SDK.
  Engine::resetStatics();
  // The flag is off, yet the full list of attribution lines is expected below.
  FlurryManager::analyticsReady = false;
  Lines expected;
  std::vector<std::string> seen;
  // Builds the expected lines in the order of the calls, two per milestone, and collects the
  // tokens to compare them with each other.
  for (int count : AttributionReport::kMilestones) {
    AttributionReport::ReportWinCount(count);
    const std::string token = AttributionReport::milestoneToken(count);
    // Tokens are six characters long, as "win004" is.
    EXPECT_EQ(token.size(), 6u) << count;
    // Looks among the tokens of the earlier milestones before this one is added, so 0 means that
    // it is new.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), token), 0) << count;
    seen.push_back(token);
    expected.push_back("attribution wincnt");
    expected.push_back("attribution " + token);
  }
  EXPECT_EQ(sentLines(), expected);
  EXPECT_EQ(sdk_.records().back().kind, AnalyticsKind::Attribution);
  // A count between milestones has an empty token, which is how a caller can tell that there is
  // nothing more to send.
  EXPECT_EQ(AttributionReport::milestoneToken(5), "");
}

// Starts from four saved values: nothing, a usable number, a negative number and text, where the
// last two count as 0. The counter then goes through 2.5 s of play, a pause, 0.7 s more and its
// destruction. Starting from 100, the saved values are 102 and then 103.
TEST(RecordActivetimeTest, CountsWholeSecondsOfPlayAndSavesOnPauseAndDestroy) {
  Engine::resetStatics();
  auto prefs = Preferences::inMemory();
  platform() = Platform{};
  platform().prefs = prefs.get();
  struct Case {
    const char* saved;  // what "ActiveTime1_0" held; nullptr: nothing
    int start;
  };
  const Case cases[] = {{nullptr, 0}, {"100", 100}, {"-5", 0}, {"text", 0}};
  for (const Case& c : cases) {
    // The cases share one store, so what the case before saved has to go first.
    prefs->deleteKey(RecordActivetime::kKey);
    // Text is handled apart, because std::stoi in the other branch would throw on it.
    if (c.saved && std::string(c.saved) == "text") {
      prefs->setString(RecordActivetime::kKey, "text");
    } else if (c.saved) {
      prefs->setInt(RecordActivetime::kKey, std::stoi(c.saved));
    }
    FakeClock clock;
    Engine engine(clock);
    platform().engine = &engine;
    View& view = engine.root().createChild("screen");
    auto& counter = view.addComponent<RecordActivetime>();
    EXPECT_EQ(counter.totaltime, c.start) << (c.saved ? c.saved : "none");
    for (int i = 0; i < 25; ++i) {  // 2.5 s of play
      clock.step(0.1);
      engine.frame();
    }
    engine.pauseApp(true);
    // Only whole seconds are saved, so 2.5 s adds 2; the counter itself keeps the half second.
    EXPECT_EQ(prefs->getInt(RecordActivetime::kKey), c.start + 2);
    clock.step(600);  // ten minutes away: not played
    // No frame runs between the pause and this call, so the 600 s must be dropped here and not
    // appear in the next frame's step.
    engine.pauseApp(false);
    clock.step(0.7);
    engine.frame();
    // 2.5 s before the pause and 0.7 s after it make 3.2 s, so the count is 3. Had the pause
    // thrown the half second away, it would still be 2.
    EXPECT_EQ(counter.current(), c.start + 3) << "the half second left over counts on";
    view.destroy();
    // Runs a frame so that the destruction has taken effect before the saved value is read.
    engine.frame();
    EXPECT_EQ(prefs->getInt(RecordActivetime::kKey), c.start + 3);
    // The engine ends with this pass of the loop, so the platform must not keep pointing at it.
    platform().engine = nullptr;
  }
  Engine::resetStatics();
  platform() = Platform{};
}

}  // namespace
}  // namespace lantern
