// The ad service on the fake clock against the house-ad simulator: the level-end interstitial's
// pacing, the resume interstitial behind its cover, rewarded videos paying what the panel asked
// for exactly once, the answer when no video shows, the banner height and the tolerant reading of
// the last interstitial's time.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "ads/ad.h"
#include "ads/chelue.h"
#include "ads/house_cards.h"
#include "bible/read_bible.h"
#include "ads/new_celue.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/net/http.h"
#include "platform/platform.h"
#include "platform/sdk/house_sdk.h"
#include "platform/store/preferences.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/wall_clock.h"

namespace lantern {
namespace {

std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// An SDK whose UI thread can be made to swallow calls: a video that never answers.
class SwallowingSdk : public HouseAdSdk {
 public:
  using HouseAdSdk::HouseAdSdk;
  bool swallow = false;
  void runOnUiThread(std::function<void()> fn) override {
    if (!swallow) HouseAdSdk::runOnUiThread(std::move(fn));
  }
};

class AdPolicyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::resetStatics();
    platform() = Platform{};
    platform().prefs = prefs_.get();
    platform().engine = &engine_;
    start_ = localTime(2027, 3, 20, 12, 0, 0);
    WallClock::pin(start_);
  }
  void TearDown() override {
    Engine::resetStatics();
    WallClock::reset();
    platform() = Platform{};
  }
  void open(const std::string& script, bool start = true) {
    sdk_ = std::make_unique<SwallowingSdk>(AdScript::parse(script));
    View& v = engine_.root().createChild("AD");
    AD::ad.attach(v, sdk_.get());
    AD::ad.levelEndContinue = [this] { ++continued_; };
    if (!start) return;
    AD::ad.init();
    run(1);
  }
  void step(double dt = 1.0 / 30) {
    clock_.step(dt);
    WallClock::pin(start_ + std::chrono::milliseconds(static_cast<long long>(clock_.now() * 1000)));
    engine_.frame();
    sdk_->pump(engine_.time());
  }
  void run(double seconds) {
    const double end = clock_.now() + seconds;
    while (clock_.now() < end - 1e-9) step();
  }
  // A level end as the level controller makes it.
  bool levelEnd(int level) {
    ShareClass::level = level;
    const bool tried = AD::ad.guangao();
    run(0.2);
    return tried;
  }
  void resume() {
    engine_.pauseApp(true);
    engine_.pauseApp(false);
  }

  std::unique_ptr<Preferences> prefs_ = Preferences::inMemory();
  std::unique_ptr<SwallowingSdk> sdk_;  // outlives the engine
  FakeClock clock_;
  Engine engine_{clock_};
  std::chrono::system_clock::time_point start_;
  int continued_ = 0;
};

constexpr const char* kAllFill = "mediation 0\nbanner fill 0.2\ninter fill 0.2\nreward fill 0.2\n";

TEST_F(AdPolicyTest, LevelEndInterstitialByLevelAndGap) {
  open(kAllFill);
  // Below the first level with interstitials: nothing, the level end goes on by itself.
  EXPECT_FALSE(levelEnd(3));
  EXPECT_FALSE(prefs_->hasKey("HaveShowInterstitial"));
  EXPECT_FALSE(prefs_->hasKey("LastShowInterstitalTime"));
  // Level 4 on a fresh install: the missing time is taken as an hour ago, the ad shows.
  EXPECT_TRUE(levelEnd(4));
  EXPECT_EQ(prefs_->getInt("HaveShowInterstitial"), 1);
  EXPECT_EQ(sdk_->showing(), ShowingAd::Interstitial);
  EXPECT_EQ(continued_, 1);  // the level end goes on once the ad starts to show
  EXPECT_EQ(AD::ad.pauseType, 2);
  const std::string shownAt = prefs_->getString("LastShowInterstitalTime");
  EXPECT_EQ(shownAt, AD::enUsDateTime(WallClock::now())) << "written when it showed";
  // The player closes it; the resume after it ends the full-screen ad.
  sdk_->endShowing(false);
  resume();
  EXPECT_EQ(AD::ad.pauseType, 0);
  run(0.5);
  // 20 s later: too soon.
  run(19.3);
  EXPECT_FALSE(levelEnd(5));
  EXPECT_EQ(sdk_->showing(), ShowingAd::None);
  // Past 30 s: again.
  run(11);
  EXPECT_TRUE(levelEnd(6));
  EXPECT_EQ(sdk_->showing(), ShowingAd::Interstitial);
}

// The pacing an install gets from its full-screen test, and what is left of it when the stored
// values cannot be read: the built-in rule (from level index 4, 30 s) always holds.
TEST_F(AdPolicyTest, LevelEndPacingFromTheDrawnTest) {
  struct Case {
    const char* name;
    std::optional<std::string> range, every;
    std::optional<int> seconds;
    std::vector<std::pair<int, bool>> levels;  // level index, may have one
    double gap;
  };
  const Case cases[] = {
      {"nothing drawn", std::nullopt, std::nullopt, std::nullopt, {{3, false}, {4, true}, {5, true}, {2000, true}}, 30},
      {"the shipped test: numbers 5 to 2360, every third, 120 s",
       "5-2360", "3", 120,
       {{3, false}, {4, true}, {5, false}, {6, false}, {7, true}, {10, true}, {2359, true}, {2360, false}},
       120},
      {"a range below the built-in first level and a shorter gap keep the built-in rule",
       "1-10", "2", 10, {{0, false}, {2, false}, {4, true}, {5, false}, {8, true}, {10, false}}, 30},
      {"unreadable values are left out", "ten-20", "0", -5, {{3, false}, {4, true}, {5, true}}, 30},
      {"a range backwards, a list of counts", "20-5", "3,4", std::nullopt, {{4, true}, {5, true}}, 30},
      {"a number past int", "5-99999999999", "99999999999", std::nullopt, {{4, true}, {5, true}}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* key : {"FullADLevelRange1_0", "FullADLevelFrequency1_0", "FullADLevelTime1_0"})
      prefs_->deleteKey(key);
    if (c.range) prefs_->setString("FullADLevelRange1_0", *c.range);
    if (c.every) prefs_->setString("FullADLevelFrequency1_0", *c.every);
    if (c.seconds) prefs_->setInt("FullADLevelTime1_0", *c.seconds);
    const AD::LevelEndPacing pacing = AD::levelEndPacing();
    for (auto [level, allowed] : c.levels) EXPECT_EQ(pacing.levelAllowed(level), allowed) << "level index " << level;
    EXPECT_DOUBLE_EQ(pacing.gapSeconds, c.gap);
  }
  // Another type under the time key: left out.
  prefs_->setString("FullADLevelTime1_0", "soon");
  EXPECT_DOUBLE_EQ(AD::levelEndPacing().gapSeconds, 30);
}

TEST_F(AdPolicyTest, LevelEndFollowsTheDrawnTestOnTheClock) {
  prefs_->setString("FullADLevelRange1_0", "5-2360");
  prefs_->setString("FullADLevelFrequency1_0", "3");
  prefs_->setInt("FullADLevelTime1_0", 120);
  open(kAllFill);
  auto closeAd = [&] {
    sdk_->endShowing(false);
    resume();
    run(1);
  };
  EXPECT_FALSE(levelEnd(3));
  EXPECT_TRUE(levelEnd(4));  // level 5: the first of the range
  EXPECT_EQ(sdk_->showing(), ShowingAd::Interstitial);
  closeAd();
  EXPECT_FALSE(levelEnd(5));
  EXPECT_FALSE(levelEnd(6));
  run(60);
  EXPECT_FALSE(levelEnd(7)) << "level 8 is due, but within 120 s of the last";
  EXPECT_EQ(sdk_->showing(), ShowingAd::None);
  run(60);
  EXPECT_FALSE(levelEnd(8)) << "past the gap, but not a third level";
  EXPECT_TRUE(levelEnd(10));  // level 11
  EXPECT_EQ(sdk_->showing(), ShowingAd::Interstitial);
}

// The start-up asks for the app-open ad before the configuration has started the ad service; it
// loads once the service is up, well within the start-up's 5 s, and shows as the phone's would.
TEST_F(AdPolicyTest, AppOpenAdAskedForBeforeTheServiceStarts) {
  prefs_->setInt("HaveShowInterstitial", 1);
  open(kAllFill, false);
  EXPECT_TRUE(AD::openAdWanted());
  int loaded = 0, shown = 0, closed = 0;
  const SubscriptionId a = ShareEvent::OnOpenAdLoaded.subscribe([&] { ++loaded; });
  const SubscriptionId b = ShareEvent::OnOpenAdShow.subscribe([&] { ++shown; });
  const SubscriptionId c = ShareEvent::OnOpenAdClose.subscribe([&] { ++closed; });
  AD::ad.LoadOpenAd();
  run(0.5);
  EXPECT_EQ(loaded, 0);
  AD::ad.init();  // the configuration is accepted
  double waited = 0;
  while (loaded == 0 && waited < 5) {
    run(0.1);
    waited += 0.1;
  }
  EXPECT_EQ(loaded, 1);
  EXPECT_LT(waited, 2.0);
  EXPECT_TRUE(AD::ad.openAdLoaded());
  AD::ad.ShowOpenAd();
  run(0.2);
  EXPECT_EQ(sdk_->showing(), ShowingAd::Interstitial);
  EXPECT_TRUE(AD::ad.isShowingAd);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(AD::ad.pauseType, 1);
  sdk_->endShowing(false);
  run(0.2);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(AD::ad.isShowingAd);
  EXPECT_FALSE(AD::ad.openAdLoaded());
  resume();  // back from the ad: its end, and no resume interstitial
  EXPECT_EQ(AD::ad.pauseType, 0);
  // Shown once: a second call finds nothing cached and shows nothing.
  AD::ad.ShowOpenAd();
  run(0.5);
  EXPECT_EQ(sdk_->showing(), ShowingAd::None);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(loaded, 1);
  ShareEvent::OnOpenAdLoaded.unsubscribe(a);
  ShareEvent::OnOpenAdShow.unsubscribe(b);
  ShareEvent::OnOpenAdClose.unsubscribe(c);
}

TEST_F(AdPolicyTest, AppOpenAdWithoutFillNeverLoads) {
  EXPECT_FALSE(AD::openAdWanted());
  open("mediation 0\ninter fail 0.2\nreward fail 0", false);
  int loaded = 0;
  const SubscriptionId a = ShareEvent::OnOpenAdLoaded.subscribe([&] { ++loaded; });
  AD::ad.LoadOpenAd();
  AD::ad.init();
  run(6);
  EXPECT_EQ(loaded, 0);
  AD::ad.ShowOpenAd();
  run(0.5);
  EXPECT_EQ(sdk_->showing(), ShowingAd::None);
  EXPECT_EQ(AD::ad.pauseType, 0);
  ShareEvent::OnOpenAdLoaded.unsubscribe(a);
}

// The level screen's banner check: from level index 4 once the banner has loaded, switched on
// once; its height is what the screen leaves room for.
TEST_F(AdPolicyTest, LevelBannerCheck) {
  open("mediation 0\nbanner fill 2\nbanner-height 150");
  bool removed = false;
  float banner = 0;
  ShareClass::level = 4;
  AD::ad.levelBannerCheck(removed, banner);  // not loaded yet
  EXPECT_FALSE(AD::bannerShow);
  EXPECT_EQ(banner, 0);
  run(1.5);
  ShareClass::level = 3;
  AD::ad.levelBannerCheck(removed, banner);  // loaded, but too early a level
  EXPECT_FALSE(AD::bannerShow);
  EXPECT_FALSE(sdk_->bannerVisible());
  ShareClass::level = 4;
  AD::ad.levelBannerCheck(removed, banner);
  EXPECT_TRUE(AD::bannerShow);
  EXPECT_TRUE(removed);
  EXPECT_TRUE(sdk_->bannerVisible());
  EXPECT_NEAR(banner, 150, 0.01f);
  // Once on, it stays on, and a later check only reads the height again.
  ShareClass::level = 2;
  banner = 0;
  AD::ad.levelBannerCheck(removed, banner);
  EXPECT_TRUE(sdk_->bannerVisible());
  EXPECT_NEAR(banner, 150, 0.01f);
}

// The connectivity probe without a page of its own: the HTTP client's answer, once the transfers
// under way (the configuration's download) have ended; a page must be https and is fetched with
// verification.
TEST_F(AdPolicyTest, ConnectivityProbe) {
  FakeHttp http;
  platform().http = &http;
  engine_.addPhaseHook(Phase::Update, [&] { http.poll(); });
  open(kAllFill);
  struct Case {
    const char* name;
    std::optional<HttpResponse> answer;  // of the download under way; none: no transfer at all
    bool expected;
  };
  HttpResponse ok;
  ok.ok = true;
  ok.status = 200;
  HttpResponse notFound;
  notFound.status = 404;
  notFound.error = "HTTP status 404";
  HttpResponse noRoute;
  noRoute.error = "Could not resolve host";
  const Case cases[] = {
      {"nothing asked yet: the client has a network", std::nullopt, true},
      {"the download answered", ok, true},
      {"the server answered with an error: the network works", notFound, true},
      {"the download found no server", noRoute, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AD::ad.networkUseable.reset();
    HttpRequestId download = kNoHttpRequest;
    if (c.answer) download = http.get("https://config.example/lanternhub_config.json");
    AD::ad.WaitPingDone();
    run(0.5);
    if (c.answer) {
      EXPECT_FALSE(AD::ad.networkUseable.has_value()) << "waits for the transfer under way";
      http.complete(download, *c.answer);
      run(0.2);
    }
    ASSERT_TRUE(AD::ad.networkUseable.has_value());
    EXPECT_EQ(*AD::ad.networkUseable, c.expected);
  }
  const std::size_t asked = http.requests.size();
  AD::ad.networkUseable.reset();
  AD::pingUrl = "http://example.com/";
  AD::ad.WaitPingDone();
  EXPECT_EQ(AD::ad.networkUseable, std::optional<bool>(false));
  EXPECT_EQ(http.requests.size(), asked) << "no plain http request";

  AD::pingUrl = "https://probe.example/";
  http.reply(AD::pingUrl, "<html></html>");
  AD::ad.networkUseable.reset();
  AD::ad.WaitPingDone();
  run(0.5);
  EXPECT_EQ(AD::ad.networkUseable, std::optional<bool>(true));
  ASSERT_EQ(http.requests.size(), asked + 1);
  EXPECT_TRUE(http.requests.back().options.verifyTls);
  EXPECT_TRUE(http.requests.back().options.httpsOnly);
  EXPECT_DOUBLE_EQ(http.requests.back().options.timeoutSeconds, AD::kPingTimeout);
  // A page that never answers: false after the probe's 30 s.
  AD::pingUrl = "https://silent.example/";
  AD::ad.networkUseable.reset();
  AD::ad.WaitPingDone();
  run(AD::kPingTimeout - 1);
  EXPECT_FALSE(AD::ad.networkUseable.has_value());
  run(1.5);
  EXPECT_EQ(AD::ad.networkUseable, std::optional<bool>(false));
  // The client of a run without network: false.
  NullHttp none;
  platform().http = &none;
  AD::pingUrl.clear();
  AD::ad.networkUseable.reset();
  AD::ad.WaitPingDone();
  run(0.2);
  EXPECT_EQ(AD::ad.networkUseable, std::optional<bool>(false));
  platform().http = nullptr;
}

TEST_F(AdPolicyTest, LevelEndWithoutAFilledInterstitialGoesOnAtOnce) {
  open("mediation 0\ninter fail 0\nreward fill 0");
  EXPECT_TRUE(levelEnd(10));
  EXPECT_EQ(continued_, 1);
  EXPECT_EQ(AD::ad.pauseType, 0);
  EXPECT_EQ(sdk_->showing(), ShowingAd::None);
  EXPECT_FALSE(prefs_->hasKey("LastShowInterstitalTime") &&
               prefs_->getString("LastShowInterstitalTime") == AD::enUsDateTime(WallClock::now()));
}

TEST_F(AdPolicyTest, ResumeInterstitialComesBehindTheCoverAfterTheFirstResume) {
  prefs_->setInt("FullADLevelTime1_0", 30);  // 30 s between full-screen ads
  open(kAllFill);
  int covers = 0;
  AD::ad.makeCover = [&]() -> View* {
    ++covers;
    return &engine_.root().createChild("cover");
  };
  run(40);
  resume();  // the first resume after start-up: nothing
  run(3);
  EXPECT_EQ(covers, 0);
  EXPECT_EQ(sdk_->showing(), ShowingAd::None);

  resume();
  run(0.5);
  EXPECT_EQ(covers, 1);
  EXPECT_TRUE(AD::isADcovering);
  EXPECT_NE(engine_.find("cover"), nullptr);
  run(2);
  EXPECT_EQ(engine_.find("cover"), nullptr);
  EXPECT_FALSE(AD::isADcovering);
  EXPECT_EQ(sdk_->showing(), ShowingAd::Interstitial);
  EXPECT_EQ(AD::ad.pauseType, 1);
  sdk_->endShowing(false);
  run(0.2);
  resume();  // back from the ad: the end of it, no new one
  run(3);
  EXPECT_EQ(AD::ad.pauseType, 0);
  EXPECT_EQ(covers, 1);

  // Within the gap since that ad: nothing.
  resume();
  run(3);
  EXPECT_EQ(covers, 1);

  // While a rewarded video is pending, a resume ends it and shows nothing.
  run(40);
  AD::ad.jili();
  run(0.5);
  ASSERT_EQ(sdk_->showing(), ShowingAd::Rewarded);
  sdk_->endShowing(true);
  resume();
  run(3);
  EXPECT_EQ(covers, 1);
  EXPECT_EQ(AD::ad.pauseType, 0);
}

TEST_F(AdPolicyTest, EveryRewardKindIsPaidOnceAndOnlyForAFinishedVideo) {
  open(kAllFill);
  int events = 0, opened = 0, dictionary = 0, closes = 0;
  const SubscriptionId sub = ShareEvent::RewardVideoEvent.subscribe([&] { ++events; });
  AD::ad.freeCoinPanelOpen = [&] { ++opened; };
  AD::ad.dictionaryFreeBuy = [&] { ++dictionary; };
  AD::ad.finishPanelNext = [&] { ++closes; };
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> expectPaid;  // after the video
  };
  const int coins0 = 100;
  prefs_->setInt("TotalCoin", coins0);
  const Case cases[] = {
      {"double bonus (its panel gone: coins saved all the same), then the panel closes",
       [] {
         ShareClass::isDoubleBonus = true;
         ShareClass::weakLevelCoinCloseFinishPanel = true;
       },
       [&] {
         EXPECT_EQ(prefs_->getInt("TotalCoin"), coins0 + chelue::freecoin + 5);
         EXPECT_FALSE(ShareClass::isDoubleBonus);
       }},
      {"bonus-word panel", [] { ShareClass::isLanguageBonusVideo = true; }, [&] { EXPECT_EQ(events, 1); }},
      {"hint-off offer",
       [] { ShareClass::LevelHintOffVideo = true; },
       [&] {
         EXPECT_EQ(prefs_->getInt("HintState"), 1);
       }},
      {"sign-in double", [] { ShareClass::isDailySignDoubleVideo = true; }, [&] { EXPECT_EQ(events, 2); }},
      {"word meaning",
       [] {
         ShareClass::jiliRewardIsJieshi = true;
         ShareClass::needJieShiWord = "LAMP";
       },
       [&] {
         EXPECT_EQ(dictionary, 1);
         EXPECT_FALSE(ShareClass::jiliRewardIsJieshi);
         EXPECT_TRUE(ShareClass::needJieShiWord.empty());
       }},
      {"free coins",
       [] {},
       [&] {
         EXPECT_EQ(opened, 1);
         EXPECT_EQ(prefs_->getInt("IncentiveNum1_0"), 1);
         const auto until = WallClock::now() + std::chrono::minutes(chelue::freetime);
         const std::string saved = prefs_->getString("Freetime");
         EXPECT_TRUE(saved == WallClock::dateTime(until) ||
                     saved == WallClock::dateTime(until - std::chrono::seconds(1)))
             << saved;
       }},
  };
  int paid = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run(0.5);
    ASSERT_TRUE(AD::ad.Hascash(true));
    ShareClass::resetRewardVideoType();
    c.prepare();
    AD::ad.jili();
    run(0.3);
    ASSERT_EQ(sdk_->showing(), ShowingAd::Rewarded);
    sdk_->endShowing(true);
    run(0.2);  // the Freetime check below reads "now" right after the payment
    c.expectPaid();
    run(2);
    ++paid;
    EXPECT_EQ(AD::ad.rewardsPaid, paid);  // once, not again later
  }
  // The double bonus and the hint-off reward each close the level-complete panel, a moment later.
  EXPECT_EQ(closes, 2);
  // Closed early: nothing is paid and the kind is forgotten, so the next video cannot pay it.
  run(0.5);
  ShareClass::resetRewardVideoType();
  ShareClass::isDoubleBonus = true;
  const int coins = prefs_->getInt("TotalCoin");
  AD::ad.jili();
  run(0.3);
  sdk_->endShowing(false);
  run(0.5);
  EXPECT_EQ(AD::ad.rewardsPaid, paid);
  EXPECT_FALSE(ShareClass::isDoubleBonus);
  EXPECT_EQ(prefs_->getInt("TotalCoin"), coins);
  ShareEvent::RewardVideoEvent.unsubscribe(sub);
}

TEST_F(AdPolicyTest, FreeCoinVideosStopAtTheirLimit) {
  open(kAllFill);
  run(0.5);
  EXPECT_TRUE(AD::ad.Hascash(false));
  prefs_->setInt("IncentiveNum1_0", chelue::freenumb);
  EXPECT_FALSE(AD::ad.Hascash(false));
  EXPECT_TRUE(AD::ad.Hascash(true));
}

TEST_F(AdPolicyTest, AVideoThatNeverAnswersGivesNoVideoAfterItsTimeOut) {
  open(kAllFill);
  run(0.5);
  int dismissed = 0;
  const SubscriptionId sub = ShareEvent::RewardVideoDismissEvent.subscribe([&] { ++dismissed; });
  ShareClass::resetRewardVideoType();
  ShareClass::LevelHintOffVideo = true;
  sdk_->swallow = true;
  AD::ad.jili();
  EXPECT_EQ(AD::ad.pauseType, 1);
  run(AD::kNoVideoTimeout - 0.5);
  EXPECT_EQ(dismissed, 0);
  run(1);
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(AD::ad.pauseType, 0);
  EXPECT_FALSE(ShareClass::LevelHintOffVideo);
  // Nothing loaded at all (no rewarded video, no rewarded interstitial): no video at once.
  sdk_->swallow = false;
  ASSERT_FALSE(AD::ad.hascash);
  AD::ad.jili();
  EXPECT_EQ(dismissed, 2);
  EXPECT_EQ(AD::ad.pauseType, 0);
  ShareEvent::RewardVideoDismissEvent.unsubscribe(sub);
}

TEST_F(AdPolicyTest, BannerHeightInCanvasUnits) {
  open("mediation 0\nbanner-height 168");
  AD::canvasHeight = 1920;
  AD::screenHeightPixels = 2160;
  EXPECT_NEAR(AD::ad.GetSuggestBannerAdHeight(), 149.33f, 0.01f);
  AD::screenHeightPixels = 1000;  // computed once
  EXPECT_NEAR(AD::ad.GetSuggestBannerAdHeight(), 149.33f, 0.01f);
}

TEST(AdLastInterstitialTime, WrittenInTheEnUsPatternAndReadTolerantly) {
  EXPECT_EQ(AD::enUsDateTime(localTime(2025, 3, 7, 16, 5, 6)), "3/7/2025 4:05:06 PM");
  EXPECT_EQ(AD::enUsDateTime(localTime(2025, 12, 31, 0, 0, 9)), "12/31/2025 12:00:09 AM");
  EXPECT_EQ(AD::parseEnUsDateTime("3/7/2025 4:05:06 PM"), localTime(2025, 3, 7, 16, 5, 6));
  EXPECT_EQ(AD::parseEnUsDateTime("12/31/2025 12:00:09 AM"), localTime(2025, 12, 31, 0, 0, 9));
  for (const char* bad : {"", "yesterday", "2025-03-07 16:05:06", "13/1/2025 1:00:00 PM", "2/30/2025 1:00:00 PM",
                          "3/7/2025 13:05:06 PM", "3/7/2025 4:05:06", "3/7/99999 4:05:06 PM",
                          "3/7/2025 4:05:06 PM trailing"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(AD::parseEnUsDateTime(bad).has_value());
  }
}

TEST_F(AdPolicyTest, AMalformedOrFutureLastTimeIsTakenAsAbsent) {
  open(kAllFill);
  const auto hourAgo = [&] { return AD::enUsDateTime(WallClock::now() - std::chrono::hours(1)); };
  for (const char* stored : {"no time at all", "1/1/2099 1:00:00 PM"}) {
    SCOPED_TRACE(stored);
    prefs_->setString("LastShowInterstitalTime", stored);
    AD::ad.LastShowInterstitalTime();
    EXPECT_EQ(prefs_->getString("LastShowInterstitalTime"), hourAgo());
  }
  prefs_->setInt("LastShowInterstitalTime", 5);  // another type
  AD::ad.LastShowInterstitalTime();
  EXPECT_EQ(prefs_->getString("LastShowInterstitalTime"), hourAgo());
  // A future time would have held interstitials back for good; now the level end shows one.
  prefs_->setString("LastShowInterstitalTime", "1/1/2099 1:00:00 PM");
  EXPECT_TRUE(levelEnd(8));
  EXPECT_EQ(sdk_->showing(), ShowingAd::Interstitial);
}

// The house cards: the verses come from the pages the player has read, the countdown ring is an
// arc that shrinks with the time left, a rewarded card closed early pays nothing and one that
// runs out pays once; an interstitial's close comes after 3 s.
TEST_F(AdPolicyTest, HouseCardsQuoteTheReadPagesAndCountDownWithAShrinkingRing) {
  HouseAdCards::verses = {&ReadBible::readPages, &ReadBible::quotedVerse};
  ReadBible::initFromText(
      "Genesis Chapter 1#Verse 1#0:0#_n the beginning.#In the beginning.\n"
      "Genesis Chapter 1#Verse 2#1:1#_nd the earth.#And the earth.\n"
      "Genesis Chapter 1#Verse 3#2:2#_nd God said.#And God said.\n");
  prefs_->setInt(ShareClass::FINISHNUM(), 2);  // pages 1 and 2 read, the third still to reveal
  // Every card quotes a read verse other than the last one's.
  std::string last;
  for (int i = 0; i < 6; ++i) {
    const std::string v = HouseAdCards::verse(HouseAdCards::kCardVerseChars);
    EXPECT_TRUE(v == "In the beginning.\nGenesis 1:1" || v == "And the earth.\nGenesis 1:2") << v;
    EXPECT_NE(v, last) << "card " << i;
    last = v;
  }
  // A newly read verse comes next, before any is quoted again.
  prefs_->setInt(ShareClass::FINISHNUM(), 3);
  EXPECT_EQ(HouseAdCards::verse(HouseAdCards::kCardVerseChars), "And God said.\nGenesis 1:3");
  EXPECT_EQ(HouseAdCards::verse(5).rfind("Tip: ", 0), 0u) << "no verse that short: a tip";
  prefs_->setInt(ShareClass::FINISHNUM(), 0);
  EXPECT_EQ(HouseAdCards::verse(HouseAdCards::kCardVerseChars), "In the beginning.\nGenesis 1:1")
      << "the first verse is everyone's";

  open(kAllFill);
  HouseAdCards& cards = engine_.root().createChild("cards").addComponent<HouseAdCards>();
  cards.setSdk(sdk_.get());
  run(0.5);
  // The full ring, then less and less of it.
  const std::vector<Vec2> full = HouseAdCards::arcPoints(1);
  ASSERT_GT(full.size(), 90u);
  EXPECT_NEAR(full.front().x, full.back().x, 0.01f);
  EXPECT_NEAR(full.front().y, HouseAdCards::kRingRadius, 0.01f);
  EXPECT_TRUE(HouseAdCards::arcPoints(0).empty());

  ShareClass::resetRewardVideoType();
  ShareClass::isDoubleBonus = true;
  const int coins = prefs_->getInt("TotalCoin");
  AD::ad.jili();
  run(0.5);
  ASSERT_EQ(cards.showing(), ShowingAd::Rewarded);
  EXPECT_NE(cards.cardText().find("Genesis 1:1"), std::string::npos) << cards.cardText();
  const float before = cards.ringFraction();
  EXPECT_GT(before, 0.9f);
  EXPECT_LE(before, 1.0f);
  run(4);
  EXPECT_NEAR(before - cards.ringFraction(), 0.4f, 0.01f) << "four seconds of ten";
  EXPECT_TRUE(cards.close());  // early: nothing
  run(1);
  EXPECT_EQ(cards.showing(), ShowingAd::None);
  EXPECT_EQ(AD::ad.rewardsPaid, 0);
  EXPECT_EQ(prefs_->getInt("TotalCoin"), coins);
  EXPECT_FALSE(ShareClass::isDoubleBonus);

  ShareClass::resetRewardVideoType();
  ShareClass::isDoubleBonus = true;
  AD::ad.jili();
  run(0.5);
  ASSERT_EQ(cards.showing(), ShowingAd::Rewarded);
  run(HouseAdCards::kRewardSeconds + 0.5);
  EXPECT_EQ(cards.showing(), ShowingAd::None);
  EXPECT_EQ(AD::ad.rewardsPaid, 1);
  EXPECT_EQ(prefs_->getInt("TotalCoin"), coins + chelue::freecoin + 5);
  run(3);
  EXPECT_EQ(AD::ad.rewardsPaid, 1) << "paid once";

  // The banner strip takes a new verse at every level start.
  prefs_->setInt(ShareClass::FINISHNUM(), 3);
  AD::ad.SetBannerViewState(true);
  run(0.5);
  const std::string firstBanner = cards.bannerText();
  ASSERT_FALSE(firstBanner.empty());
  ShareEvent::BannerCheck();
  EXPECT_NE(cards.bannerText(), firstBanner);
  EXPECT_NE(cards.bannerText().find("\nGenesis 1:"), std::string::npos) << cards.bannerText();

  ASSERT_TRUE(levelEnd(6));
  ASSERT_EQ(cards.showing(), ShowingAd::Interstitial);
  EXPECT_FALSE(cards.closeButtonShown());
  EXPECT_FALSE(cards.close());
  run(HouseAdCards::kCloseAfter + 0.3);
  EXPECT_TRUE(cards.closeButtonShown());
  EXPECT_TRUE(cards.close());
  run(0.2);
  EXPECT_EQ(cards.showing(), ShowingAd::None);
}

}  // namespace
}  // namespace lantern
