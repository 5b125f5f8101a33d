#include <gtest/gtest.h>

#include <atomic>
#include <limits>

#include "platform/sdk/house_sdk.h"
#include "platform/sdk/ui_thread.h"

namespace lantern {
namespace {

// A line that can't be read is dropped by itself and the lines after it still count. The text
// behind a # is ignored too, even after a rule.
TEST(AdScript, ReadsItsRulesAndSkipsWhatItCannotRead) {
  const AdScript s = AdScript::parse(
      "# a test script\n"
      "banner fill 0.5\n"
      "inter fail 0   # first load fails\n"
      "inter fill 1.25\n"
      "reward fill -3\n"         // negative latency: skipped
      "reward fill 1e999\n"      // huge: skipped
      "reward sometimes 1\n"     // unknown word: skipped
      "mediation never\n"
      "config pending 2\n"
      "banner-height 99999\n"    // too tall: skipped, the standard banner kept
      "\n");
  ASSERT_EQ(s.banner.size(), 1u);
  EXPECT_TRUE(s.banner[0].fill);
  EXPECT_DOUBLE_EQ(s.banner[0].latency, 0.5);
  ASSERT_EQ(s.inter.size(), 2u);
  EXPECT_FALSE(s.inter[0].fill);
  EXPECT_DOUBLE_EQ(s.inter[1].latency, 1.25);
  EXPECT_TRUE(s.reward.empty());
  // A negative number stands for "never" here, and below it stands for a banner height that the
  // script did not set.
  EXPECT_LT(s.mediation, 0);
  EXPECT_TRUE(s.configPending);
  EXPECT_DOUBLE_EQ(s.configUpdate, 2);
  EXPECT_LT(s.bannerHeight, 0);
  // The standard banner is in proportion to the screen: 150 pixels of 1920.
  HouseAdSdk sdk(s);
  EXPECT_EQ(sdk.getSuggestBannerAdHeight(), 150);
  sdk.setScreenHeight(960);
  // Half the screen height gives half the banner: 150 * 960 / 1920 = 75.
  EXPECT_EQ(sdk.getSuggestBannerAdHeight(), 75);
  HouseAdSdk fixed(AdScript::parse("banner-height 168"));
  fixed.setScreenHeight(960);
  // A height from the script is taken as it is; scaled like the standard one it would be 84.
  EXPECT_EQ(fixed.getSuggestBannerAdHeight(), 168);
}

TEST(HouseAdSdk, EachLoadTakesTheNextRuleAndTheLastRepeats) {
  HouseAdSdk sdk(AdScript::parse("reward fail 0\nreward fill 1"));
  struct L : SdkRewardedListener {
    int ok = 0, failed = 0;
    void onSuccess() override { ++ok; }
    void onFailure() override { ++failed; }
    void onShow(const std::string&, const std::string&) override {}
    void onFinishWithReward() override {}
    void onClick() override {}
    void onDismiss() override {}
  } l;
  double t = 0;
  // Each round moves the clock on by 1.1, more than the fill delay of 1. The first load uses the
  // fail rule, the second the fill rule, and the third repeats the fill rule: one failure, two
  // successes.
  for (int i = 0; i < 3; ++i) {
    sdk.runOnUiThread([&] { sdk.loadRewardAd(&l); });
    sdk.pump(t += 0.5);
    sdk.pump(t += 0.6);
  }
  EXPECT_EQ(l.failed, 1);
  EXPECT_EQ(l.ok, 2);
  EXPECT_EQ(sdk.loads(ShowingAd::Rewarded), 3);
  // Off: nothing fills.
  HouseAdSdk off(AdScript::off());
  // The same listener is used again, so its count of failures goes from 1 to 2.
  off.runOnUiThread([&] { off.loadRewardAd(&l); });
  off.pump(1);
  EXPECT_EQ(l.failed, 2);
  EXPECT_FALSE(off.isRewardAdLoaded());
}

TEST(HouseAdSdk, ReportsTheVideosItShowsOnlyOnceItsReportingIsOn) {
  RecordingAnalytics analytics;
  HouseAdSdk sdk(AdScript::parse("reward fill 0"));
  sdk.setAnalytics(&analytics);
  struct L : SdkRewardedListener {
    void onSuccess() override {}
    void onFailure() override {}
    void onShow(const std::string&, const std::string&) override {}
    void onFinishWithReward() override {}
    void onClick() override {}
    void onDismiss() override {}
  } l;
  double t = 0;
  // Takes one video through its whole life: load, show, end. shown is read after the pumps that
  // follow the request, and the showing is ended so that the next call can start afresh.
  auto showOne = [&] {
    sdk.runOnUiThread([&] { sdk.loadRewardAd(&l); });
    sdk.pump(t += 0.1);
    bool shown = false;
    sdk.runOnUiThread([&] { shown = sdk.showReward(); });
    sdk.pump(t += 0.1);
    sdk.endShowing(false);
    sdk.pump(t += 0.1);
    return shown;
  };
  ASSERT_TRUE(showOne());
  EXPECT_TRUE(analytics.records().empty()) << "reporting is off until the client switches it on";
  sdk.setReporting(true, true);
  ASSERT_TRUE(showOne());
  const auto records = analytics.records();
  // One record after two videos: the one shown while reporting was off is not made up for later.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, AnalyticsKind::Sdk);
  EXPECT_EQ(records[0].event, "ad_impression");
  EXPECT_EQ(records[0].parameters, (std::vector<std::pair<std::string, std::string>>{{"format", "rewarded"}}));
}

class HouseAdSdkModes : public ::testing::TestWithParam<BackgroundMode> {};

// With threads or in the main loop's steps (the browser), a load is answered at the first pump
// whose game time reaches its latency, never earlier and never later.
TEST_P(HouseAdSdkModes, ALoadIsAnsweredAtThePumpThatReachesItsLatency) {
  HouseAdSdk sdk(AdScript::parse("reward fill 1\ninter fail 0"), GetParam());
  struct L : SdkRewardedListener {
    std::atomic<int> ok{0};
    void onSuccess() override { ++ok; }
    void onFailure() override {}
    void onShow(const std::string&, const std::string&) override {}
    void onFinishWithReward() override {}
    void onClick() override {}
    void onDismiss() override {}
  } l;
  sdk.runOnUiThread([&] { sdk.loadRewardAd(&l); });
  sdk.pump(0.5);
  runBackgroundSteps(60);
  EXPECT_EQ(l.ok, 0);
  EXPECT_DOUBLE_EQ(sdk.nextDue(), 1.0);
  sdk.pump(1.0);
  EXPECT_EQ(l.ok, 1);
  EXPECT_TRUE(sdk.isRewardAdLoaded());
  EXPECT_EQ(sdk.nextDue(), std::numeric_limits<double>::infinity());
}

// The client's blocking queries (is the banner loaded?) wait for the UI thread; on one thread the
// wait runs the UI calls itself, and one that never comes gives "no" instead of a hang.
TEST_P(HouseAdSdkModes, ABlockingWaitForTheUiThreadGetsItsAnswer) {
  // The event outlives the UI thread, whose set() may still be notifying when the wait returns.
  ManualResetEvent answered(false, GetParam());
  std::atomic<bool> value{false};
  UiThread ui(GetParam());
  ui.post([&] {
    EXPECT_TRUE(ui.onThisThread());
    value = true;
    answered.set();
  });
  EXPECT_FALSE(ui.onThisThread());
  EXPECT_TRUE(answered.waitFor(5));
  EXPECT_TRUE(value);
  ManualResetEvent never(false, GetParam());
  EXPECT_FALSE(never.waitFor(0.01));
  // What is posted last still runs before the UI thread goes.
  int cleanedUp = 0;
  {
    UiThread last(GetParam());
    last.post([&] { ++cleanedUp; });
  }
  EXPECT_EQ(cleanedUp, 1);
}

INSTANTIATE_TEST_SUITE_P(BothModes, HouseAdSdkModes,
                         ::testing::Values(BackgroundMode::Threaded, BackgroundMode::Stepped));

}  // namespace
}  // namespace lantern
