// The start-up screen on the fake clock: the order of the start, what the splash waits for and how
// long, and the hand-over to the home screen. The game runs headless in process from the shipped
// assets; the network is a scripted fake (an answer at a chosen moment, a failure, or none), and the
// desktop ad SDK serves the app-open ad after a scripted latency.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ads/ad.h"
#include "ads/new_celue.h"
#include "shell/splash.h"
#include "app/run_game.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphic.h"
#include "platform/net/http.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "platform/ui/screens.h"
#include "state/read_puzzle.h"
#include "platform/ui/input.h"
#include "platform/core/view.h"
#include "state/share_class.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;
constexpr const char* kServer = "https://config.test/";

// A configuration whose no-pay hint price tells that it is the downloaded one.
std::string downloadedConfig() {
  return R"({"Update": {}, "Strategies": {"User_type": {"NoPay_User": {"Hint_Price": 55}}}})";
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("startup_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    options_.dataDir = dir_ / "data";
    options_.headless = true;
    options_.seed = 5;
  }
  void TearDown() override {
    run_.reset();
    fs::remove_all(dir_);
  }

  // Opens the run and puts the splash up. `server`: the configuration is downloaded from the
  // scripted network; `ads`: the desktop ad script (none: ads off); `interstitialSeen`: a player
  // who has been shown an interstitial before, the one an app-open ad is asked for.
  void start(bool server, const std::optional<std::string>& ads, bool interstitialSeen) {
    if (server) options_.configUrl = kServer;
    if (ads) {
      fs::create_directories(dir_);
      const fs::path script = dir_ / "ads.txt";
      std::ofstream(script) << *ads;
      options_.ads = "test";
      options_.adsScript = script.string();
    }
    std::string error;
    run_ = GameRun::open(options_, &error);
    ASSERT_TRUE(run_) << error;
    if (interstitialSeen) run_->prefs().setInt("HaveShowInterstitial", 1);
    platform().http = &http_;
    run_->engine().addPhaseHook(Phase::Update, [this] { http_.poll(); });
    // The splash itself; startGame() would also wait for a real download.
    ASSERT_TRUE(run_->screens().load("Splash"));
    splashBar_ = run_->screenRoot().find("bar/fill")->getComponent<Image>();
  }

  // Runs frames until the home screen is up or `limit` game seconds have passed; the game time
  // then.
  double untilHome(double limit) {
    while (run_->screenName() != "Start_0" && run_->engine().time() < limit) run_->frame(kFrame);
    return run_->engine().time();
  }
  void runFor(double seconds) {
    const double end = run_->engine().time() + seconds;
    while (run_->engine().time() < end - 1e-9) run_->frame(kFrame);
  }
  float bar() const { return splashBar_->fillAmount(); }
  const HttpRequestId* pendingDownload() {
    for (const FakeHttp::Request& r : http_.requests) {
      if (r.url == std::string(kServer) + Splash::kConfigPath) return &r.id;
    }
    return nullptr;
  }

  fs::path dir_;
  Options options_;
  std::unique_ptr<GameRun> run_;
  FakeHttp http_;
  Image* splashBar_ = nullptr;
};

TEST_F(StartupTest, WithNothingToDownloadTheSplashLastsOnlyWhileLoadingDoes) {
  start(false, std::nullopt, false);
  EXPECT_EQ(run_->screenName(), "Splash");
  const double home = untilHome(2);
  EXPECT_EQ(run_->screenName(), "Start_0");
  // A frame to draw the splash, one for the configuration and the content, one to build home.
  EXPECT_LE(home, 4 * kFrame + 1e-9);
  EXPECT_EQ(Splash::lastAcceptedFrom, "shipped");
  EXPECT_FALSE(Splash::activatedWithAd);
  EXPECT_GT(ReadPuzzle::levelword.size(), 1000u) << "the content was read";
  EXPECT_EQ(ShareClass::level, -1);
  // The first-launch keys were written before home.
  EXPECT_EQ(run_->prefs().getInt("LaunchCount"), 1);
}

TEST_F(StartupTest, ADownloadThatSucceedsHoldsTheSplashUntilItsAnswer) {
  start(true, std::nullopt, false);
  runFor(1.0);
  const HttpRequestId* id = pendingDownload();
  ASSERT_NE(id, nullptr) << "the configuration was asked for";
  EXPECT_EQ(run_->screenName(), "Splash") << "the home screen is held while the download runs";
  // The waiting bar: 0.1 up by 0.01 a step of at least 0.02 s (two frames at 60 Hz), never past
  // 0.6 while the download runs.
  const float atOne = bar();
  EXPECT_GT(atOne, 0.35f);
  EXPECT_LE(atOne, 0.6f + 1e-6f);
  runFor(0.5);
  EXPECT_GT(bar(), atOne) << "it keeps moving";
  runFor(1.5);
  EXPECT_NEAR(bar(), 0.6f, 1e-6f) << "the bar waits at 0.6";
  HttpResponse answer;
  answer.ok = true;
  answer.status = 200;
  answer.body = downloadedConfig();
  const double answeredAt = run_->engine().time();
  http_.complete(*id, answer);
  const double home = untilHome(answeredAt + 2);
  ASSERT_EQ(run_->screenName(), "Start_0");
  EXPECT_EQ(Splash::lastAcceptedFrom, "download");
  EXPECT_EQ(NewCelue::single.config->Strategies.User_type.NoPay_User.Hint_Price, 55);
  EXPECT_NEAR(Splash::configDoneAt, answeredAt, 2 * kFrame);
  // The bar fills by 0.12 every 0.01 s (a frame each here), then one more step: a few frames.
  EXPECT_GT(home - answeredAt, 3 * kFrame);
  EXPECT_LT(home - answeredAt, 0.25);
  EXPECT_TRUE(fs::exists(options_.dataDir / Splash::kCacheName)) << "the download is cached";
}

TEST_F(StartupTest, ADownloadThatNeverAnswersTimesOutAfterFourSecondsAndTheGameStillStarts) {
  start(true, std::nullopt, false);
  const double home = untilHome(10);
  ASSERT_EQ(run_->screenName(), "Start_0");
  EXPECT_EQ(Splash::lastAcceptedFrom, "shipped");
  EXPECT_NEAR(Splash::configDoneAt, 4.0, 0.1) << "the request's time-out on the game clock";
  EXPECT_LT(home - Splash::configDoneAt, 0.25);
}

TEST_F(StartupTest, ADownloadThatFailsFallsBackAtOnce) {
  http_.reply(std::string(kServer) + Splash::kConfigPath, "no such file", 404);
  start(true, std::nullopt, false);
  const double home = untilHome(10);
  ASSERT_EQ(run_->screenName(), "Start_0");
  EXPECT_EQ(Splash::lastAcceptedFrom, "shipped");
  EXPECT_LT(Splash::configDoneAt, 0.1);
  EXPECT_LT(home, 0.5);
}

TEST_F(StartupTest, NoConfigurationAtAllStillReachesHomeWithEveryShippedLevelReleased) {
  // No download, no cache, and a cache that is not a configuration: the game has none.
  fs::create_directories(options_.dataDir);
  std::ofstream(options_.dataDir / Splash::kCacheName) << "{not json";
  start(false, std::nullopt, false);
  untilHome(2);
  ASSERT_EQ(run_->screenName(), "Start_0");
  EXPECT_EQ(Splash::lastAcceptedFrom, "");
  EXPECT_FALSE(NewCelue::single.config.has_value());
  EXPECT_EQ(ShareClass::MaxLevel(), static_cast<int>(ReadPuzzle::levelword.size()));
  EXPECT_GT(ShareClass::MaxLevel(), 1000);
}

// The app-open ad: asked for only when an interstitial was attempted in an earlier run, shown
// over home when it loads within 5 s, given up at 5 s otherwise.
TEST_F(StartupTest, AnAppOpenAdThatLoadsInTwoSecondsIsShownOverTheHomeScreen) {
  start(false, std::string("config none\nmediation 0\ninter fill 2\n"), true);
  const double home = untilHome(10);
  ASSERT_EQ(run_->screenName(), "Start_0");
  EXPECT_TRUE(Splash::activatedWithAd);
  EXPECT_GT(home, 1.9) << "the splash waited for the ad";
  EXPECT_LT(home, 3.0);
  runFor(0.5);
  EXPECT_TRUE(AD::ad.isShowingAd) << "the ad is on screen over home";
}

TEST_F(StartupTest, AnAppOpenAdThatLoadsInSixSecondsIsGivenUpAtFive) {
  start(false, std::string("config none\nmediation 0\ninter fill 6\n"), true);
  const double home = untilHome(10);
  ASSERT_EQ(run_->screenName(), "Start_0");
  EXPECT_FALSE(Splash::activatedWithAd);
  EXPECT_NEAR(home, Splash::kOpenAdMaxWait, 0.1);
  runFor(2);
  EXPECT_FALSE(AD::ad.isShowingAd) << "an ad that loads after the splash is gone is not shown";
}

TEST_F(StartupTest, AFirstLaunchAsksForNoAppOpenAd) {
  start(false, std::string("config none\nmediation 0\ninter fill 2\n"), false);
  const double home = untilHome(10);
  ASSERT_EQ(run_->screenName(), "Start_0");
  EXPECT_LT(home, 0.2);
  EXPECT_FALSE(Splash::activatedWithAd);
}

// A home screen whose template cannot be read: the splash does not stay up for ever behind a
// dead back key; it shows what went wrong and lets the player quit, by its button or the back key.
TEST_F(StartupTest, AnUnreadableHomeScreenShowsTheProblemAndLetsThePlayerQuit) {
  const fs::path resources = dir_ / "assets" / "Resources";
  fs::create_directories(resources / "Screens");
  const fs::path shipped = fs::absolute(defaultResourceRoot());
  for (const auto& item : fs::directory_iterator(shipped)) {
    if (item.path().filename() != "Screens") fs::create_symlink(item.path(), resources / item.path().filename());
  }
  for (const char* screen : {"Splash.json", "Game_0.json"}) {
    fs::create_symlink(shipped / "Screens" / screen, resources / "Screens" / screen);
  }
  std::ofstream(resources / "Screens" / "Start_0.json") << "{ \"name\": \"Start_0\", \"children\": [";
  options_.assets = (dir_ / "assets").string();
  for (const bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "the quit button" : "the back key");
    run_.reset();
    start(false, std::nullopt, false);
    untilHome(8);
    EXPECT_EQ(run_->screenName(), "Splash");
    View* card = run_->screenRoot().find("problem");
    ASSERT_NE(card, nullptr) << "no word of what went wrong";
    EXPECT_TRUE(card->activeInHierarchy());
    EXPECT_FALSE(run_->quitRequested());
    if (byButton) {
      View* quit = card->find("quit");
      ASSERT_NE(quit, nullptr);
      run_->input().pointerDown(canvasCentre(*quit));
      run_->input().pointerUp(canvasCentre(*quit));
    } else {
      run_->input().backPressed();
    }
    // A run that quits runs no more frames (its clock stops): a few frames, counted.
    for (int i = 0; i < 12 && !run_->quitRequested(); ++i) run_->frame(kFrame);
    EXPECT_TRUE(run_->quitRequested());
  }
}

}  // namespace
}  // namespace lantern
