// View property tweens driven by a real Engine frame loop on a fake clock.
#include "platform/anim/view_tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace lantern {
namespace {

// Drives tweens of view properties through whole engine frames, with time moved only by the test.
// `step()` moves the clock and runs one frame, while a bare `engine_.frame()` runs a frame with no
// time passing, which lets a new tween write its start. Tweens made by the tests go to the current
// `TweenRunner`, normally `runner_`, which works inside the engine's frame. The tests then read
// the views back, and also cover tweens made during an update, views destroyed in mid-tween and
// runners that come and go.
class ViewTweens : public ::testing::Test {
 protected:
  void step(double dt) {
    // The clock moves first so that the frame sees `dt` as time passed.
    clock_.step(dt);
    engine_.frame();
  }

  // The order of these members matters: the engine is built on the clock, the runner on the
  // engine, and `key_` refers to a view in the engine's tree. They are destroyed in reverse, so
  // the runner goes before the engine it is attached to.
  FakeClock clock_;
  Engine engine_{clock_};
  TweenRunner runner_{engine_};
  View& key_ = engine_.root().createChild("key");
};

// One row of the property table. `read` always gives a `Vec3`, so one test body serves scalars, 2D
// and 3D values alike; parts a property does not use are expected to be 0.
struct PropertyCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only characters
  // that GoogleTest allows there.
  std::string name;
  std::function<Tween(View&)> make;  // a 1 s linear tween from the view's defaults
  std::function<Vec3(View&)> read;
  Vec3 half;
  Vec3 end;
};

class ViewProperty : public ViewTweens, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(ViewProperty, HalfWayThenExactlyAtTheEnd) {
  const PropertyCase& c = GetParam();
  // The returned handle is dropped, and the tween runs on without it.
  c.make(key_).setEase(Ease::Linear);
  engine_.frame();
  step(0.5);
  const Vec3 half = c.read(key_);
  EXPECT_NEAR(half.x, c.half.x, 1e-3f);
  EXPECT_NEAR(half.y, c.half.y, 1e-3f);
  EXPECT_NEAR(half.z, c.half.z, 1e-3f);
  step(0.5);
  const Vec3 end = c.read(key_);
  EXPECT_NEAR(end.x, c.end.x, 1e-4f);
  EXPECT_NEAR(end.y, c.end.y, 1e-4f);
  EXPECT_NEAR(end.z, c.end.z, 1e-4f);
  EXPECT_FALSE(isTweening(key_));
}

// Widens a 2D value for `read`; the table expects z to be 0.
Vec3 of(Vec2 v) { return Vec3(v); }

// The `half` values follow from the view's defaults. Scale starts at 1, so a tween to 3 passes 2,
// and ScaleY to 0.5 passes 0.75 while x and z must stay 1. Positions start at 0, so their `half`
// is simply half the end.
INSTANTIATE_TEST_SUITE_P(
    Table, ViewProperty,
    testing::Values(PropertyCase{"LocalMove",
                                 [](View& v) {
                                   return tweenLocalMove(v, {100, -50, 0}, 1);
                                 },
                                 [](View& v) { return v.rect().localPosition(); },
                                 {50, -25, 0},
                                 {100, -50, 0}},
                    PropertyCase{"LocalMoveY",
                                 [](View& v) { return tweenLocalMoveY(v, 40, 1); },
                                 [](View& v) { return v.rect().localPosition(); },
                                 {0, 20, 0},
                                 {0, 40, 0}},
                    PropertyCase{"AnchorPos",
                                 [](View& v) {
                                   return tweenAnchorPos(v, {10, 20}, 1);
                                 },
                                 [](View& v) { return of(v.rect().anchoredPosition()); },
                                 {5, 10, 0},
                                 {10, 20, 0}},
                    PropertyCase{"AnchorPosX",
                                 [](View& v) { return tweenAnchorPosX(v, -8, 1); },
                                 [](View& v) { return of(v.rect().anchoredPosition()); },
                                 {-4, 0, 0},
                                 {-8, 0, 0}},
                    PropertyCase{"Move",
                                 [](View& v) {
                                   return tweenMove(v, {300, 200, 0}, 1);
                                 },
                                 [](View& v) { return v.rect().worldPosition(); },
                                 {150, 100, 0},
                                 {300, 200, 0}},
                    PropertyCase{"Scale",
                                 [](View& v) { return tweenScale(v, 3.0f, 1); },
                                 [](View& v) { return v.rect().localScale(); },
                                 {2, 2, 2},
                                 {3, 3, 3}},
                    PropertyCase{"ScaleY",
                                 [](View& v) { return tweenScaleY(v, 0.5f, 1); },
                                 [](View& v) { return v.rect().localScale(); },
                                 {1, 0.75f, 1},
                                 {1, 0.5f, 1}},
                    // A full turn goes through 180, not the short way round.
                    PropertyCase{"RotateZ",
                                 [](View& v) { return tweenRotateZ(v, 360, 1); },
                                 [](View& v) {
                                   // The angle goes in x. It has to read back as 360 at the end,
                                   // not wrapped round to 0.
                                   return Vec3{v.rect().localRotationZ(), 0, 0};
                                 },
                                 {180, 0, 0},
                                 {360, 0, 0}},
                    PropertyCase{"Size",
                                 [](View& v) {
                                   // Set before the tween is made so that it starts from a known
                                   // size: 100 to 300 passes 200, and 0 to 100 passes 50.
                                   v.rect().setSizeDelta({100, 0});
                                   return tweenSize(v, {300, 100}, 1);
                                 },
                                 [](View& v) { return of(v.rect().sizeDelta()); },
                                 {200, 50, 0},
                                 {300, 100, 0}}),
    [](const testing::TestParamInfo<PropertyCase>& info) { return info.param.name; });

TEST_F(ViewTweens, WorldMoveLandsInCanvasSpaceUnderAMovedScaledParent) {
  View& panel = engine_.root().createChild("panel");
  panel.rect().setLocalPosition({-200, 300, 0});
  panel.rect().setLocalScale({2, 2, 1});
  View& coin = panel.createChild("coin");
  tweenMove(coin, {400, -100, 0}, 0.75);
  engine_.frame();
  step(0.75);
  EXPECT_NEAR(coin.rect().worldPosition().x, 400, 1e-3f);
  EXPECT_NEAR(coin.rect().worldPosition().y, -100, 1e-3f);
  // The panel's offset and scale are undone: 400 = -200 + 2 * 300. Writing the world target
  // straight into the local position would put the coin at world x 600.
  EXPECT_NEAR(coin.rect().localPosition().x, 300, 1e-3f);
}

// A component that starts a tween from its update on the first frame.
class Starter : public Component {
 public:
  // The counter belongs to the test and is held by reference, so it must outlive the component.
  explicit Starter(int& updates) : updates_(updates) {}
  void update() override {
    // `update()` runs again on later frames; without this check each of them would start another
    // tween.
    if (started_) return;
    started_ = true;
    // The callback captures `this`, so the component must live as long as its tween can still call
    // it.
    tweenLocalMoveX(view(), 100, 1.0).setEase(Ease::Linear).onUpdate([this] { ++updates_; });
  }

 private:
  int& updates_;
  bool started_ = false;
};

TEST_F(ViewTweens, ATweenMadeInUpdateIsWrittenInTheSameFramesTweensPhase) {
  int updates = 0;
  key_.rect().setLocalPosition({20, 0, 0});
  key_.addComponent<Starter>(updates);
  // The tween is made during this frame's update, so the 0.1 s that passed before it existed is
  // not counted and x stays at 20.
  step(0.1);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(key_.rect().localPosition().x, 20);
  step(0.25);
  // 20 + 80 * 0.25 = 40. Counting the earlier 0.1 s as well would give 48.
  EXPECT_FLOAT_EQ(key_.rect().localPosition().x, 40);
}

TEST_F(ViewTweens, DestroyingTheViewKillsItsTweensWithoutCallbacks) {
  View& token = engine_.root().createChild("flying letter");
  int completions = 0;
  Tween t = tweenScale(token, 2.0f, 1.0).onComplete([&] { ++completions; });
  // A second tween with no handle kept; only the runner's count at the end shows that it went too.
  tweenLocalMove(token, {5, 5, 0}, 1.0);
  engine_.frame();
  // `token` must not be used once the next frame has freed the view, so the checks below go
  // through the handle, the counter and the runner.
  token.destroy();
  step(0.5);  // freed at the end of this frame
  step(1.0);
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(runner_.activeCount(), 0);
}

TEST_F(ViewTweens, PerViewControlsReachOnlyThatViewsTweens) {
  View& other = engine_.root().createChild("other");
  tweenScale(key_, 2.0f, 1.0);
  tweenScale(other, 2.0f, 1.0);
  engine_.frame();
  completeTweens(key_);
  // No time has passed since the start, so only `completeTweens()` can have brought the scale to
  // 2.
  EXPECT_EQ(key_.rect().localScale(), (Vec3{2, 2, 2}));
  killTweens(other);
  // Long enough for the tween on `other` to reach 2 if the kill had missed it.
  step(1.0);
  EXPECT_EQ(other.rect().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(ViewTweens, ColourTweensMoveEveryChannel) {
  // A target need not be a view: here it is a plain struct derived from `Trackable`.
  struct Tint : Trackable {
    Color color = Color::white();
  } tint;
  const Color brown = Color::rgba8(153, 90, 46);
  tweenColor(
      tint, [&] { return tint.color; }, [&](Color c) { tint.color = c; }, brown, 0.4)
      .setEase(Ease::Linear);
  engine_.frame();
  step(0.2);
  // Red goes from 1 to 153 / 255 = 0.6 and is 0.8 half way. Alpha is 1 at both ends and must not
  // drift.
  EXPECT_NEAR(tint.color.r, (1 + 153 / 255.0f) / 2, 1e-5f);
  EXPECT_NEAR(tint.color.b, (1 + 46 / 255.0f) / 2, 1e-5f);
  EXPECT_EQ(tint.color.a, 1);
  step(0.2);
  EXPECT_EQ(tint.color, brown);
}

TEST_F(ViewTweens, TheRunnerLeavesTheEngineWhenItGoes) {
  View& v = engine_.root().createChild("v");
  {
    TweenRunner inner{engine_};
    EXPECT_EQ(TweenRunner::current(), &inner);
    // Made while `inner` is current, so this tween belongs to `inner` and ends with it.
    tweenScale(v, 2.0f, 0.1);
  }
  EXPECT_EQ(TweenRunner::current(), &runner_);
  // 0.2 s is more than the tween's 0.1 s, so a hook left behind would have changed the scale.
  step(0.2);  // the inner runner's hook is gone, and its tweens with it
  EXPECT_EQ(v.rect().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(ViewTweens, RunnersMayGoInAnyOrder) {
  auto first = std::make_unique<TweenRunner>();
  auto second = std::make_unique<TweenRunner>();
  EXPECT_EQ(TweenRunner::current(), second.get());
  // Removes the older runner while the newer one is current, which must not change the current
  // one.
  first.reset();
  EXPECT_EQ(TweenRunner::current(), second.get());
  second.reset();
  // With `second` gone the current runner must be `runner_`, skipping `first`, which no longer
  // exists.
  EXPECT_EQ(TweenRunner::current(), &runner_);
}

}  // namespace
}  // namespace lantern
