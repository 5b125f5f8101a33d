// The SDK client against the house-ad simulator: start-up with its time-outs, the polled and the
// blocking calls, the listener proxies, and many loads, shows and callbacks at once (this program
// also runs under the thread sanitizer: make tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/config_utility_client.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/sdk/house_sdk.h"

namespace lantern {
namespace {

class Owner : public Component {
 public:
  IConfigUtilityClient* client = nullptr;
  void update() override {
    if (client) client->poll();
  }
};

struct Rig {
  explicit Rig(AdScript script) : engine(clock), sdk(std::move(script)), client(sdk) {
    owner = &engine.root().createChild("ads").addComponent<Owner>();
    owner->client = &client;
  }
  ~Rig() { client.CleanUp(); }
  // One frame of dt seconds; then the simulator delivers what is due by the frame's time.
  void step(double dt = 1.0 / 60) {
    clock.step(dt);
    engine.frame();
    sdk.pump(engine.time());
  }
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) step();
  }
  void start() {
    client.initialize(owner, [this] {
      ++ready;
      readyAt = engine.time();
    });
  }
  FakeClock clock;
  Engine engine;
  HouseAdSdk sdk;
  ConfigUtilityClient client;
  Owner* owner = nullptr;
  int ready = 0;
  double readyAt = -1;
};

AdScript script(const std::string& text) { return AdScript::parse(text); }

TEST(AdBridge, StartWaitsForTheMediationOrItsTimeOuts) {
  struct Case {
    const char* name;
    const char* script;
    double readyAt;  // engine time of the ready callback, within a frame
    int creates;
  };
  const Case cases[] = {
      {"mediation reports quickly", "mediation 0.5", 0.5, 1},
      {"mediation never reports: final time-out 3 s", "mediation never", 3.0, 1},
      {"pending update never comes: start at 3 s, ready at 6 s", "mediation never\nconfig pending never", 6.0, 1},
      {"pending update at 1 s starts it", "mediation 0.2\nconfig pending 1", 1.2, 1},
      {"update after the time-out start does not start it again", "mediation never\nconfig pending 4", 6.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(script(c.script));
    rig.start();
    rig.run(8);
    EXPECT_EQ(rig.ready, 1);
    EXPECT_NEAR(rig.readyAt, c.readyAt, 0.05);
    EXPECT_EQ(rig.sdk.creates(), c.creates);
    EXPECT_TRUE(rig.client.adCreatingFinished.load());
  }
}

TEST(AdBridge, BeforeReadinessQueriesAnswerFalseWithoutWaiting) {
  Rig rig(script("mediation never\nreward fill 0"));
  EXPECT_FALSE(rig.client.IsRewardLoaded());
  bool answered = false, shown = true;
  rig.client.ShowRewardAdCo([&](bool s) {
    answered = true;
    shown = s;
  });
  EXPECT_TRUE(answered);  // at once
  EXPECT_FALSE(shown);
  // No banner view yet: false after one frame.
  rig.start();
  int calls = 0;
  bool loaded = true;
  rig.client.IsBannerLoadedCo([&](bool l) {
    ++calls;
    loaded = l;
  });
  bool interLoaded = true;
  rig.client.IsInterstitialLoadedCo(0, [&](bool l) { interLoaded = l; });
  EXPECT_FALSE(interLoaded);  // no interstitial object: "initial error", false
  EXPECT_EQ(calls, 0);
  rig.step();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(loaded);
}

TEST(AdBridge, LoadsShowsAndTheListenerEventsComeOnTheMainThread) {
  Rig rig(script("mediation 0\nbanner fill 0.5\ninter fail 0.2\ninter fill 0.3\nreward fill 1"));
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::string> events;
  auto note = [&](const char* what) {
    return [&events, what, mainThread] {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      events.emplace_back(what);
    };
  };
  rig.client.bannerListener.OnSuccess = note("banner ok");
  rig.client.interadListener.OnSuccess = note("inter ok");
  rig.client.interadListener.OnFailure = note("inter failed");
  rig.client.interadListener.OnShow = note("inter show");
  rig.client.interadListener.OnDismiss = note("inter dismiss");
  rig.client.rewardListener.OnSuccess = note("reward ok");
  rig.client.rewardListener.OnShow = note("reward show");
  rig.client.rewardListener.OnFinishWithReward = note("reward earned");
  rig.client.rewardListener.OnDismiss = note("reward dismiss");
  rig.start();
  rig.run(0.1);
  ASSERT_EQ(rig.ready, 1);
  rig.client.ShowBanner(0, BannerPosition::Bottom);
  rig.client.LoadInterstitial();
  rig.client.LoadRewardVideo();
  EXPECT_FALSE(rig.client.IsBannerLoaded());
  rig.run(1.2);
  EXPECT_EQ(events, (std::vector<std::string>{"inter failed", "banner ok", "reward ok"}));
  EXPECT_TRUE(rig.client.IsBannerLoaded());
  EXPECT_TRUE(rig.client.IsRewardLoaded());

  // The failed interstitial is loaded again; the second rule fills.
  rig.client.LoadInterstitial();
  rig.run(0.5);
  bool loaded = false;
  rig.client.IsInterstitialLoadedCo(0, [&](bool l) { loaded = l; });
  rig.step();  // the UI thread answers
  rig.step();  // the routine sees it
  EXPECT_TRUE(loaded);
  bool shown = false;
  rig.client.ShowInterstitialCo(0, [&](bool s) { shown = s; });
  rig.step();
  rig.step();
  EXPECT_TRUE(shown);
  EXPECT_EQ(rig.sdk.showing(), ShowingAd::Interstitial);
  rig.sdk.endShowing(false);
  rig.step();
  rig.step();

  events.clear();
  bool rewardShown = false;
  rig.client.ShowRewardAdCo([&](bool s) { rewardShown = s; });
  rig.step();
  rig.step();
  EXPECT_TRUE(rewardShown);
  rig.sdk.endShowing(true);
  rig.step();
  rig.step();
  // A reward is raised before the dismiss that came with it.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], "reward show");
  EXPECT_EQ(events[1], "reward earned");
  EXPECT_EQ(events[2], "reward dismiss");
}

TEST(AdBridge, ManyLoadsShowsAndCallbacksAtOnce) {
  Rig rig(script("mediation 0\nbanner fill 0\ninter fill 0\nreward fill 0"));
  std::atomic<int> answers{0};
  int rewards = 0, dismisses = 0;
  rig.client.rewardListener.OnFinishWithReward = [&] { ++rewards; };
  rig.client.rewardListener.OnDismiss = [&] { ++dismisses; };
  rig.start();
  rig.step();
  rig.client.ShowBanner(0, BannerPosition::Bottom);
  rig.client.LoadInterstitial();
  rig.client.LoadRewardVideo();
  // A second thread closes whatever shows, as a player would, while the main thread keeps asking.
  std::atomic<bool> stop{false};
  std::thread closer([&] {
    while (!stop.load()) {
      if (rig.sdk.showing() != ShowingAd::None) rig.sdk.endShowing(true);
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < 300; ++i) {
    rig.client.IsInterstitialLoadedCo(0, [&](bool) { ++answers; });
    rig.client.IsBannerLoadedCo([&](bool) { ++answers; });
    if (i % 3 == 0) rig.client.ShowInterstitialCo(0, [&](bool) { ++answers; });
    if (i % 3 == 1) rig.client.ShowRewardAdCo([&](bool) { ++answers; });
    if (i % 10 == 0) {
      rig.client.IsBannerLoaded();
      rig.client.IsRewardLoaded();
    }
    rig.step();
  }
  // The UI thread may still be working through the calls posted last, and on a loaded machine
  // the closer may not have caught a single video while it showed: frames go on (and the closer
  // with them) until every call has answered and one video has paid, showing further videos one
  // at a time for that, with a generous guard.
  int expected = 300 * 2 + 100 + 100;
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  rig.run(0.2);
  while ((answers.load() < expected || rewards == 0) && std::chrono::steady_clock::now() < guard) {
    if (answers.load() == expected && rewards == 0) {
      rig.client.LoadRewardVideo();
      rig.client.ShowRewardAdCo([&](bool) { ++answers; });
      ++expected;
    }
    rig.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  stop = true;
  closer.join();
  EXPECT_EQ(answers.load(), expected);
  EXPECT_GT(rewards, 0);
  EXPECT_GE(dismisses, rewards);
}

}  // namespace
}  // namespace lantern
