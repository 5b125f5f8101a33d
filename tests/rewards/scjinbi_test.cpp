// The coin wallet on a fake clock stepped 10 ms per frame: direct changes, the animated grant's
// timeline (lift, coins, labels, sounds, refresh), the arc of a flying coin, the halo pool and
// AddFast in the middle of a grant.
#include "rewards/scjinbi.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/tween_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/templates.h"
#include "shell/play_sound.h"
#include "state/share_class.h"
#include "state/share_event.h"

namespace lantern {
namespace {

// A coin's half-second flight takes 50 of these frames, so its progress grows by 0.02 a frame.
constexpr double kFrame = 0.01;

// A screen with the counter first among its siblings, a reward panel below it on the canvas, and
// the dimming mask last.
class WalletTest : public ::testing::Test {
 public:
  // The platform object and the engine's statics are global, so they are reset before this
  // fixture's members are plugged in. The registry was handed to the template library empty at
  // construction and is filled here, before a test builds a screen.
  void SetUp() override {
    Engine::resetStatics();
    platform() = Platform{};
    platform().engine = &engine_;
    platform().prefs = prefs_.get();
    platform().resources = &resources_;
    platform().templates = &templates_;
    resetGraphicsAssets(&resources_);
    registerBuiltinComponents(registry_);
    registerWalletComponents(registry_);
    PlaySound::Psound.played.clear();
    // The event carries false when the counter is lifted and true when it is put back. The handler
    // captures this fixture, and the event is static, so TearDown has to unsubscribe it.
    liftEvents_ =
        ShareEvent::scjbChangeEvent.subscribe([this](bool back) { lifts_.push_back(back); });
  }

  void TearDown() override {
    ShareEvent::scjbChangeEvent.unsubscribe(liftEvents_);
    // The screen is cleared and one more frame run while the engine and platform are still in
    // place, so that pending destruction finishes before the globals are reset.
    engine_.clearScreen();
    frame();
    Engine::resetStatics();
    platform() = Platform{};
    resetGraphicsAssets();
  }

  // Builds the screen with the sibling order coins 0, panel 1, mask 2. A counter in its home place
  // therefore reads 0 from place(), and a lifted one reads 2, after the mask. The balance goes
  // into the store first because the counter reads it when it starts.
  scjinbi& buildCounter(int stored) {
    prefs_->setInt("TotalCoin", stored);
    View& screen = engine_.root().createChild("screen");
    // The screen stays inactive while the counter is put together, so that its text and icon are
    // already set when the screen is switched on.
    screen.setActive(false);
    View& coins = screen.createChild("coins");
    coins.rect().setAnchoredPosition({300, 800});
    coins.rect().setSizeDelta({260, 78});
    icon_ = &coins.createChild("coin");
    icon_->rect().setLocalPosition({-80, 0, 0});
    View& text = coins.createChild("text");
    panel_ = &screen.createChild("panel");
    panel_->rect().setAnchoredPosition({0, -400});
    mask_ = &screen.createChild("MaskPanel");
    mask_->setActive(false);
    ShareClass::MaskPanel(mask_);
    auto& counter = coins.addComponent<scjinbi>();
    counter.jinbitext = &text.addComponent<Text>();
    counter.jibitran = icon_;
    screen.setActive(true);
    counter_ = &counter;
    return counter;
  }

  void frame() {
    clock_.step(kFrame);
    engine_.frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Frames until the engine's time has reached t (the frame whose time is t, to within a
  // nanosecond, is the last one run).
  void runUntil(double t) {
    while (engine_.time() < t - 1e-9) frame();
  }

  std::string shown() const { return counter_->jinbitext->text(); }
  int place() const { return counter_->view().siblingIndex(); }
  bool interactable() const { return counter_->canv->interactable(); }
  RecentList<int>& sounds() { return PlaySound::Psound.played; }
  // Counts the coins still in the air. A destroyed coin can stay among the children for a while,
  // so those already marked as destroyed are left out.
  int flying() const {
    int n = 0;
    for (const auto& c : counter_->view().children())
      if (c->getComponent<CoinArc>() && !c->isDestroyed()) ++n;
    return n;
  }

  // What changed frame by frame while a grant plays out: the time of each label and sound.
  struct Timeline {
    // Holds a time and the new text for each frame in which the label differed from the frame
    // before. Two changes within one frame would leave one entry.
    std::vector<std::pair<double, std::string>> labels;
    std::vector<double> coinSounds;
    // A value of -1 means that it did not happen during the recording; tests check for this with a
    // less-than-zero comparison.
    double liftedAt = -1, backAt = -1;
  };
  // Steps frames up to an absolute engine time, comparing the counter's state after each one. It
  // has to start while the counter is in its home place, because that place is what both the lift
  // and the return are measured against.
  Timeline record(double until) {
    Timeline t;
    std::string last = shown();
    // Sounds played before the recording are skipped by starting at the current end of the list.
    std::size_t heard = sounds().size();
    const int home = place();
    bool lifted = false;
    while (engine_.time() < until - 1e-9) {
      frame();
      // The assignment inside the call updates the remembered text and stores the same text in the
      // entry.
      if (shown() != last) t.labels.emplace_back(engine_.time(), last = shown());
      for (; heard < sounds().size(); ++heard)
        if (sounds()[heard] == 2) t.coinSounds.push_back(engine_.time());
      if (!lifted && place() != home) {
        lifted = true;
        t.liftedAt = engine_.time();
      } else if (lifted && t.backAt < 0 && place() == home) {
        t.backAt = engine_.time();
      }
    }
    return t;
  }

  // Members are constructed in this order and destroyed in reverse: the engine needs the clock,
  // the tween runner needs the engine, and the template library needs the resources and the
  // registry.
  FakeClock clock_;
  Engine engine_{clock_};
  TweenRunner tweens_{engine_};
  std::unique_ptr<Preferences> prefs_ = Preferences::inMemory();
  Resources resources_{"assets/Resources"};
  ComponentRegistry registry_;
  TemplateLibrary templates_{resources_, registry_, nullptr};
  scjinbi* counter_ = nullptr;
  View* icon_ = nullptr;
  View* panel_ = nullptr;
  View* mask_ = nullptr;
  SubscriptionId liftEvents_ = 0;
  std::vector<bool> lifts_;
};

TEST_F(WalletTest, CounterReadsTheStoreOnceAndBecomesTheCurrentOne) {
  scjinbi& counter = buildCounter(120);
  EXPECT_EQ(scjinbi::single.get(), &counter);
  EXPECT_EQ(counter.coin, 120);
  EXPECT_EQ(shown(), "120");
  EXPECT_EQ(place(), 0);

  // Another screen's counter takes over; showing this one again brings it back.
  View& other = engine_.root().createChild("other");
  // Adding the component to a view that is already active makes it the current counter at once,
  // without a switch off and on.
  auto& second = other.addComponent<scjinbi>();
  EXPECT_EQ(scjinbi::single.get(), &second);
  counter.view().setActive(false);
  counter.view().setActive(true);
  EXPECT_EQ(scjinbi::single.get(), &counter);

  // The counter's own number is not the store's.
  counter.jinbinum = 5;
  EXPECT_EQ(counter.coin, 5);
  EXPECT_EQ(prefs_->getInt("TotalCoin"), 120);
  prefs_->setInt("TotalCoin", 77);
  // A change of zero still rereads the store, so the 5 set on the counter above is dropped and 77
  // is taken.
  counter.addcoin(0);  // a resynchronisation
  EXPECT_EQ(counter.coin, 77);
  EXPECT_EQ(shown(), "77");
}

TEST_F(WalletTest, DirectChangesShowSaveAndSoundOnlyForGrants) {
  // The saved balance is floored at 0 before the change is added, but the result is not: 10 - 25
  // gives -15, while a stored -50 plus 30 gives 30 and not -20. The sound plays for positive
  // changes.
  const struct {
    int start, n, after;
    bool sound;
  } cases[] = {
      {300, -250, 50, false},
      {300, 40, 340, true},
      {10, -25, -15, false},  // the wallet never refuses: buyers check `coin` first
      {INT_MAX - 5, 10, INT_MAX, true},
      // A saved balance below 0 (a damaged or edited store) reads as 0.
      {INT_MIN + 3, -10, -10, false},
      {-50, 30, 30, true},
  };
  for (const auto& c : cases) {
    buildCounter(c.start);
    sounds().clear();
    counter_->addcoin(c.n);
    EXPECT_EQ(counter_->coin, c.after) << c.start << " " << c.n;
    EXPECT_EQ(shown(), coinLabel(c.after)) << c.start << " " << c.n;
    EXPECT_EQ(prefs_->getInt("TotalCoin"), c.after) << c.start << " " << c.n;
    EXPECT_EQ(sounds(), c.sound ? std::vector<int>{2} : std::vector<int>{}) << c.n;
    // The old screen has to be gone before the next round builds another with the same name, or
    // the lookup by name could find the wrong one.
    engine_.root().find("screen")->destroy();
    frame();
  }
}

// With a delay of 0.6 the coins leave at 0.7, 0.8 and 0.9 and land at 1.2, 1.3 and 1.4. The
// counter goes back at 1.5, which is 0.6 after the last launch and 0.1 after the last landing.
TEST_F(WalletTest, GrantOfThreeFliesThreeCoinsCountingUpByOne) {
  buildCounter(100);
  const double t0 = engine_.time();
  counter_->addcoin(3, panel_, 0.6, false);
  EXPECT_EQ(prefs_->getInt("TotalCoin"), 103);  // the store is right at once
  EXPECT_EQ(counter_->coin, 103);
  EXPECT_EQ(shown(), "100");

  // Two seconds leave room after the return at 1.5, so a late extra label or sound would be caught
  // too.
  const Timeline t = record(t0 + 2);
  EXPECT_NEAR(t.liftedAt, t0 + 0.6, 1e-6);
  // Coin k leaves at 0.6 + 0.1 k and lands half a second later.
  ASSERT_EQ(t.labels.size(), 3u);
  const char* labels[] = {"101", "102", "103"};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(t.labels[k].first, t0 + 0.6 + 0.1 * (k + 1) + 0.5, 1e-6) << k;
    EXPECT_EQ(t.labels[k].second, labels[k]);
    EXPECT_NEAR(t.coinSounds[k], t.labels[k].first, 1e-6);
  }
  EXPECT_EQ(t.coinSounds.size(), 3u);
  EXPECT_NEAR(t.backAt, t0 + 0.9 + 0.6, 1e-6);
  EXPECT_EQ(lifts_, (std::vector<bool>{false, true}));
  EXPECT_EQ(counter_->coinsLaunched(), 3);
  EXPECT_EQ(flying(), 0);
}

TEST_F(WalletTest, LargeGrantFliesTenCoinsAndTheLastShowsTheExactTotal) {
  // Above ten, the grant is split over ten coins, and the label after coin k is the start plus k *
  // num / 10 rounded down. For 13 from 7, coin 3 gives 7 + 3 = 10 and coin 4 gives 7 + 5 = 12, so
  // the steps are uneven, but the tenth lands exactly on 20.
  const struct {
    int start, num;
    std::vector<std::string> labels;
  } cases[] = {
      {0, 25, {"2", "5", "7", "10", "12", "15", "17", "20", "22", "25"}},
      {40, 1000, {"140", "240", "340", "440", "540", "640", "740", "840", "940", "1040"}},
      {7, 13, {"8", "9", "10", "12", "13", "14", "16", "17", "18", "20"}},
  };
  for (const auto& c : cases) {
    buildCounter(c.start);
    const double t0 = engine_.time();
    counter_->addcoin(c.num, panel_, 0, false);
    const Timeline t = record(t0 + 2);
    std::vector<std::string> got;
    for (const auto& l : t.labels) got.push_back(l.second);
    EXPECT_EQ(got, c.labels) << c.num;
    EXPECT_EQ(counter_->coinsLaunched(), 10);
    // The tenth coin leaves at 1.0, and the return follows 0.6 later as it does for small grants.
    EXPECT_NEAR(t.backAt, t0 + 1.0 + 0.6, 1e-6);
    EXPECT_EQ(prefs_->getInt("TotalCoin"), c.start + c.num);
    engine_.root().find("screen")->destroy();
    frame();
  }
}

// With no coins, the return is counted from the lift itself: 0.3 + 0.6 = 0.9.
TEST_F(WalletTest, GrantOfNothingStillLiftsAndPutsBack) {
  buildCounter(50);
  const double t0 = engine_.time();
  counter_->addcoin(0, panel_, 0.3, false);
  const Timeline t = record(t0 + 1.5);
  EXPECT_TRUE(t.labels.empty());
  EXPECT_TRUE(t.coinSounds.empty());
  EXPECT_NEAR(t.liftedAt, t0 + 0.3, 1e-6);
  EXPECT_NEAR(t.backAt, t0 + 0.9, 1e-6);
  EXPECT_EQ(counter_->coinsLaunched(), 0);
  EXPECT_EQ(prefs_->getInt("TotalCoin"), 50);
}

// The start and the end of this grant both read as 2.1B, so the label can show only that nothing
// wrapped to a negative number. The exact limit is checked through the store and the counter's own
// value.
TEST_F(WalletTest, GrantPastTheRangeStopsAtItsEnd) {
  buildCounter(INT_MAX - 20);
  counter_->addcoin(1000, panel_, 0, false);
  EXPECT_EQ(prefs_->getInt("TotalCoin"), INT_MAX);
  EXPECT_EQ(counter_->coin, INT_MAX);
  record(engine_.time() + 2);
  EXPECT_EQ(shown(), coinLabel(INT_MAX));
  // A second one changes nothing and wraps nothing.
  counter_->addcoin(INT_MAX, panel_, 0, false);
  record(engine_.time() + 2);
  EXPECT_EQ(prefs_->getInt("TotalCoin"), INT_MAX);
  EXPECT_EQ(shown(), coinLabel(INT_MAX));
}

// At 1.05 the label is 10 + 3 * 3 = 19, and five coins are in the air. The moment lies midway
// between two launches, so a small rounding error in the time cannot change the counts.
TEST_F(WalletTest, AddFastMidGrantShowsTheTotalAtOnceAndLetsLaunchedCoinsLand) {
  buildCounter(10);
  mask_->setActive(true);  // a reward panel dims the screen
  counter_->addcoin(30, panel_, 0.2, false);
  // Lifted; coins worth 3 leave at 0.3, 0.4, ... and land 0.5 s later: by 1.05 s eight are out
  // and three have landed.
  runUntil(engine_.time() + 1.05);
  EXPECT_EQ(place(), 2);
  EXPECT_FALSE(interactable());
  EXPECT_EQ(shown(), "19");
  const int launched = counter_->coinsLaunched();
  EXPECT_EQ(launched, 8);
  EXPECT_GT(flying(), 0);
  sounds().clear();

  // AddFast jumps to the full 10 + 30 = 40 and puts the counter back. The two coins not yet
  // launched are cancelled; the five in flight keep moving but no longer touch the label or play a
  // sound.
  counter_->AddFast();
  EXPECT_EQ(shown(), "40");
  EXPECT_EQ(place(), 0);
  EXPECT_TRUE(interactable());
  EXPECT_EQ(lifts_.back(), true);

  const Timeline t = record(engine_.time() + 2);
  EXPECT_TRUE(t.labels.empty());
  EXPECT_TRUE(t.coinSounds.empty());
  EXPECT_LT(t.liftedAt, 0);  // the lift does not come back either
  EXPECT_EQ(counter_->coinsLaunched(), launched);
  EXPECT_EQ(flying(), 0);  // the ones in the air finished and are gone
}

// AddFast comes at 0.1, well before the lift due at 1.0. The recording runs far enough to cover
// the lift and all five launches, had they stayed scheduled.
TEST_F(WalletTest, AddFastBeforeTheLiftCancelsIt) {
  buildCounter(0);
  counter_->addcoin(5, panel_, 1.0, false);
  frames(10);
  counter_->AddFast();
  const Timeline t = record(engine_.time() + 3);
  EXPECT_LT(t.liftedAt, 0);
  EXPECT_EQ(counter_->coinsLaunched(), 0);
  EXPECT_EQ(shown(), "5");
}

TEST_F(WalletTest, LiftDisablesTheCounterOnlyOverADimmedScreen) {
  // A mask that no longer exists counts as a dimmed screen: the last case has it hidden first, so
  // it is the absence that disables the counter.
  const struct {
    bool maskShown, maskMissing, interactable;
  } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const auto& c : cases) {
    buildCounter(0);
    mask_->setActive(c.maskShown);
    if (c.maskMissing) {
      mask_->destroy();
      frame();
    }
    counter_->tuxian();
    // The last place is worked out from the child count because it is 2 with the mask present and
    // 1 once the mask has been destroyed.
    EXPECT_EQ(place(), counter_->view().parent()->childCount() - 1);
    EXPECT_EQ(interactable(), c.interactable) << c.maskShown << c.maskMissing;
    counter_->fuwei();
    EXPECT_EQ(place(), 0);
    EXPECT_TRUE(interactable());
    engine_.root().find("screen")->destroy();
    frame();
  }
}

// With the last argument true, the counter does not go back by itself after the coins land; here
// AddFast brings it down.
TEST_F(WalletTest, SubPanelGrantKeepsTheCounterLifted) {
  buildCounter(0);
  counter_->addcoin(2, panel_, 0, true);
  record(engine_.time() + 2);
  EXPECT_EQ(shown(), "2");
  EXPECT_EQ(place(), 2);
  counter_->AddFast();
  EXPECT_EQ(place(), 0);
}

// The path is a quadratic curve from the panel to the icon, with the corner as its control point,
// and is checked at each frame of the flight. At t = 0.5 a point on it is (S + 2C + E) / 4.
TEST_F(WalletTest, CoinFliesAlongTheCornerCurveToTheIcon) {
  buildCounter(0);
  counter_->addcoin(1, panel_, 0, false);
  runUntil(engine_.time() + 0.1);  // the coin is made in this frame
  View* coin = nullptr;
  for (const auto& c : counter_->view().children())
    if (c->getComponent<CoinArc>()) coin = c.get();
  ASSERT_NE(coin, nullptr);
  const Vec3 s = panel_->rect().worldPosition();
  const Vec3 e = icon_->rect().worldPosition();
  EXPECT_NEAR(coin->rect().worldPosition().x, s.x, 1e-3);
  EXPECT_NEAR(coin->rect().worldPosition().y, s.y, 1e-3);
  ASSERT_LT(s.y, e.y);  // from below: the corner is straight above the start
  const Vec3 corner{s.x, e.y, 0};
  CoinArc* arc = coin->getComponent<CoinArc>();
  // The weak handle is taken while the coin is alive, because the plain pointers to the coin and
  // its arc cannot be used once it has landed.
  Weak<View> watch(coin);
  for (int f = 1; f <= 50; ++f) {
    frame();
    // The coin is destroyed in frame 50, so the loop has to leave before it reads the arc or the
    // position again.
    if (f == 50) break;
    const float t = 0.02f * f;
    EXPECT_NEAR(arc->progress(), t, 1e-4) << f;
    const float u = 1 - t;
    EXPECT_NEAR(coin->rect().worldPosition().x, u * u * s.x + 2 * u * t * corner.x + t * t * e.x,
                0.05)
        << f;
    EXPECT_NEAR(coin->rect().worldPosition().y, u * u * s.y + 2 * u * t * corner.y + t * t * e.y,
                0.05)
        << f;
  }
  EXPECT_FALSE(watch);  // landed and destroyed
  EXPECT_EQ(shown(), "1");
}

// Here the coin first moves level and then drops, the reverse of the flight from below. The corner
// takes the icon's x and the start's y, so halfway along, x is already three quarters of the way
// over while y has covered one quarter.
TEST_F(WalletTest, CoinFromAboveTurnsAtTheCornerBesideTheIcon) {
  buildCounter(0);
  panel_->rect().setAnchoredPosition({-300, 900});
  counter_->addcoin(1, panel_, 0, false);
  runUntil(engine_.time() + 0.1);
  View* coin = counter_->view().children().back().get();
  CoinArc* arc = coin->getComponent<CoinArc>();
  ASSERT_NE(arc, nullptr);
  const Vec3 s = panel_->rect().worldPosition();
  const Vec3 e = icon_->rect().worldPosition();
  ASSERT_GE(s.y, e.y);
  frames(25);  // half way: t = 0.5, the point is (S + 2C + E) / 4 with C = (E.x, S.y)
  EXPECT_NEAR(coin->rect().worldPosition().x, (s.x + 3 * e.x) / 4, 0.05);
  EXPECT_NEAR(coin->rect().worldPosition().y, (3 * s.y + e.y) / 4, 0.05);
}

// The single coin leaves at 0.1 and would land at 0.6, so at 0.2 it is in mid-flight and its
// disappearance cannot come from landing.
TEST_F(WalletTest, HidingAFlyingCoinDestroysIt) {
  buildCounter(0);
  counter_->addcoin(1, panel_, 0, false);
  runUntil(engine_.time() + 0.2);
  View* coin = counter_->view().children().back().get();
  ASSERT_NE(coin->getComponent<CoinArc>(), nullptr);
  Weak<View> watch(coin);
  coin->setActive(false);
  frame();
  EXPECT_FALSE(watch);
}

// Landings come at 0.6, 0.7 and 0.8, and the first halo is free again only at 1.1, so none can be
// reused within this grant. The list holds the idle halos, and all three are back in it at the
// end.
TEST_F(WalletTest, HalosArePooledAndReused) {
  buildCounter(0);
  // Three coins land a tenth apart; each halo lasts half a second, so three are needed.
  counter_->addcoin(3, panel_, 0, false);
  record(engine_.time() + 2);
  EXPECT_EQ(counter_->halosMade(), 3);
  ASSERT_EQ(counter_->jibiyunarr.size(), 3u);
  // An idle halo keeps the end state of its animation: fully transparent, at 1.5 times its size
  // and over the icon.
  for (Image* halo : counter_->jibiyunarr) {
    EXPECT_NEAR(halo->color().a, 0, 1e-6);
    EXPECT_NEAR(halo->view().rect().localScale().x, 1.5f, 1e-6);
    EXPECT_EQ(halo->view().rect().localPosition().x, icon_->rect().localPosition().x);
  }
  counter_->addcoin(2, panel_, 0, false);
  runUntil(engine_.time() + 0.6 + 0.01);  // the first coin has just landed
  // One of the three pooled halos is in use for the first landing; the second coin lands at 0.7,
  // so two are still idle.
  EXPECT_EQ(counter_->jibiyunarr.size(), 2u);
  record(engine_.time() + 2);
  EXPECT_EQ(counter_->halosMade(), 3);
  EXPECT_EQ(counter_->jibiyunarr.size(), 3u);
}

// The panel is destroyed after the grant is made but before the first launch at 0.2. No coin can
// be flown without a starting point, yet the four label steps still happen and the total is right.
TEST_F(WalletTest, CoinsWhosePanelHasGoneStillCount) {
  buildCounter(0);
  counter_->addcoin(4, panel_, 0.1, false);
  panel_->destroy();
  const Timeline t = record(engine_.time() + 2);
  EXPECT_EQ(t.labels.size(), 4u);
  EXPECT_EQ(shown(), "4");
  EXPECT_EQ(counter_->coinsLaunched(), 0);
  EXPECT_EQ(prefs_->getInt("TotalCoin"), 4);
}

// Operands of opposite sign cannot overflow, so INT_MIN + INT_MAX is the plain sum, -1. The clamp
// matters when both have the same sign.
TEST(SaturatingAdd, StopsAtTheEndsOfTheRange) {
  const struct {
    int a, b, sum;
  } cases[] = {{1, 2, 3},
               {INT_MAX, 1, INT_MAX},
               {INT_MAX, INT_MAX, INT_MAX},
               {INT_MIN, -1, INT_MIN},
               {INT_MIN, INT_MAX, -1},
               {-5, 3, -2}};
  for (const auto& c : cases) EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " " << c.b;
}

}  // namespace
}  // namespace lantern

namespace lantern {
namespace {

// Balances below 10000 are written in full; from there the label is shortened with K, M or B.
// Digits are cut and not rounded, so 99999 gives 99.9K, and 999999 gives 999K where rounding would
// give a wider 1000K. A decimal is left out when it is zero or when three digits already stand
// before the suffix.
TEST(CoinLabel, AnyBalanceFitsThePillOnOneLine) {
  const struct {
    int balance;
    const char* label;
  } cases[] = {
      {0, "0"},          {9999, "9999"},        {10000, "10K"},     {12345, "12.3K"},
      {999999, "999K"}, {1000000, "1M"},       {12345678, "12.3M"}, {999999999, "999M"}, {99999, "99.9K"},
      {1000000000, "1B"}, {INT_MAX, "2.1B"},     {-5, "-5"},
  };
  for (const auto& c : cases) EXPECT_EQ(coinLabel(c.balance), c.label) << c.balance;
}

}  // namespace
}  // namespace lantern
