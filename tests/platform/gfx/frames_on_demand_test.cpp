// Animations ask the engine for frames while they move, and only then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/anim/tween.h"
#include "platform/anim/tween_runner.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/particle_effect.h"

namespace lantern {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

class FramesOnDemandTest : public ::testing::Test {
 protected:
  void step(double dt = 0.1) {
    clock.step(dt);
    engine.frame();
  }
  double dueIn() const {
    const double due = engine.nextFrameDue();
    return due == kNever ? kNever : std::max(0.0, due - engine.now());
  }
  // Frames 1/60 s apart for as long as the engine wants them; how many it ran.
  int runUntilRest() {
    int frames = 0;
    while (dueIn() < kNever && frames < 1000) {
      step(std::max(1.0 / 60, dueIn()));
      ++frames;
    }
    return frames;
  }
  FakeClock clock;
  Engine engine{clock};
};

TEST_F(FramesOnDemandTest, PlayingTweensAndParticlesKeepFramesComingUntilTheyEnd) {
  TweenRunner tweens(engine);
  View& v = engine.root().createChild("v");
  step();
  ASSERT_EQ(dueIn(), kNever);
  tweenLocalMove(v, Vec3{100, 0, 0}, 0.5);
  EXPECT_EQ(dueIn(), 0);
  // 0.5 s at 60 frames a second, then the picture holds still.
  const int frames = runUntilRest();
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32);
  EXPECT_EQ(v.rect().localPosition().x, 100);
  // A paused tween moves nothing.
  Tween paused = tweenLocalMove(v, Vec3{0, 0, 0}, 0.5);
  paused.pause();
  step();
  EXPECT_EQ(dueIn(), kNever);

  View& sparks = engine.root().createChild("sparks");
  ParticleEffect& fx = sparks.addComponent<ParticleEffect>();
  fx.settings().loop = false;
  fx.settings().duration = 0.2f;
  fx.settings().lifetimeMin = fx.settings().lifetimeMax = 0.3f;
  fx.play();
  // Emitting for 0.2 s, the last sparks fade by 0.5 s; then nothing moves.
  const int sparkFrames = runUntilRest();
  EXPECT_GE(sparkFrames, 29);
  EXPECT_LE(sparkFrames, 33);
}

// A pulse that loops for ever on a view that is not shown (a video button in a hidden row) asks
// for no frames; shown, it pulses again from where its time says. A tween that ends, or one that
// calls back on the way, still asks while its view is hidden: its end or its calls are owed.
TEST_F(FramesOnDemandTest, AnEndlessPulseOfAHiddenViewAsksForNoFrames) {
  TweenRunner tweens(engine);
  View& row = engine.root().createChild("row");
  View& button = row.createChild("button");
  row.setActive(false);
  step();
  tweenScale(button, 1.5f, 0.5).setLoops(-1, LoopType::Yoyo).setEase(Ease::Linear);
  step();
  EXPECT_EQ(dueIn(), kNever) << "a hidden pulse rests";
  // The same for one on a component of the hidden view (a glow's tint).
  Image& glow = button.addComponent<Image>();
  tweenColor(
      glow, [&] { return glow.color(); }, [&](Color c) { glow.setColor(c); }, Color{1, 1, 1, 0},
      0.5)
      .setLoops(-1, LoopType::Yoyo);
  step();
  EXPECT_EQ(dueIn(), kNever) << "a hidden glow rests";
  clock.step(10.15);  // 10.35 s after it began: 20 legs there and back, and 0.7 of the next
  row.setActive(true);
  engine.frame();
  EXPECT_EQ(dueIn(), 0) << "shown, it moves";
  EXPECT_NEAR(button.rect().localScale().x, 1.35f, 0.02f);

  row.setActive(false);
  step();
  ASSERT_EQ(dueIn(), kNever);
  tweenScale(button, 2.0f, 0.5);
  step();
  EXPECT_EQ(dueIn(), 0) << "a tween that ends is owed its end";
  runUntilRest();
  int calls = 0;
  tweenScale(button, 1.0f, 0.5).setLoops(-1, LoopType::Restart).onUpdate([&] { ++calls; });
  step();
  EXPECT_EQ(dueIn(), 0) << "one that calls back is owed its calls";
}

TEST_F(FramesOnDemandTest, AnAmbientShimmerAsksFifteenFramesASecondAndMovesByItsOwnTime) {
  View& sparks = engine.root().createChild("sparks");
  ParticleEffect& fx = sparks.addComponent<ParticleEffect>();
  fx.settings().ambient = true;
  fx.settings().rate = 0;
  fx.settings().burst = 1;
  fx.settings().duration = 100;
  fx.settings().lifetimeMin = fx.settings().lifetimeMax = 10;
  fx.settings().speedMin = fx.settings().speedMax = 60;
  fx.settings().direction = 0;
  fx.settings().spread = 0;
  fx.play();
  step(1.0 / 60);
  // Only ambient frames are asked for, and each comes 1/15 s later.
  int frames = 0;
  const double start = engine.now();
  while (engine.now() - start < 2.0 - 1e-9) {
    ASSERT_NEAR(dueIn(), 1.0 / 15, 1e-9);
    step(dueIn());
    EXPECT_TRUE(engine.ambientFrame());
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  // The one spark moved 60 units a second for those two seconds, not a frame's worth at a time.
  ASSERT_EQ(fx.particles().size(), 1u);
  EXPECT_NEAR(fx.particles()[0].position.x, 60 * 2.0, 6);
}

TEST_F(FramesOnDemandTest, AnAmbientLoopRunsAtItsOwnLowRateUntilSomethingElseMoves) {
  TweenRunner tweens(engine);
  View& glow = engine.root().createChild("glow");
  View& other = engine.root().createChild("other");
  step();
  // A glow that breathes for ever, as a sequence of two legs, like the hint button's.
  Sequence breath = sequence();
  breath.append(tweenLocalMove(glow, Vec3{80, 0, 0}, 1.5))
      .append(tweenLocalMove(glow, Vec3{30, 0, 0}, 1.5))
      .setLoops(-1)
      .setTarget(glow)
      .setAmbient();
  EXPECT_EQ(dueIn(), 0);  // a new tween shows its first value at once
  step(1.0 / 60);
  EXPECT_FALSE(engine.ambientFrame());
  EXPECT_NE(glow.rect().localPosition().x, 0);
  EXPECT_GT(dueIn(), 0);
  EXPECT_LE(dueIn(), 1 / TweenRunner::kAmbientFrameRate + 1e-9);

  // Runs the frames the engine asks for (no closer than 1/60 s) for `seconds` of the fake clock:
  // how many ran, and how many of them only for the ambient loop.
  struct Count {
    int frames = 0, ambient = 0;
  };
  auto runFor = [&](double seconds) {
    Count n;
    const double end = engine.now() + seconds;
    while (engine.now() + std::max(1.0 / 60, dueIn()) <= end + 1e-9) {
      step(std::max(1.0 / 60, dueIn()));
      ++n.frames;
      if (engine.ambientFrame()) ++n.ambient;
    }
    return n;
  };
  // At rest: 15 frames a second, each one only for the glow, and each at its exact value.
  const Count rest = runFor(3);
  EXPECT_NEAR(rest.frames, 3 * TweenRunner::kAmbientFrameRate, 1);
  EXPECT_EQ(rest.ambient, rest.frames);

  // A frame run for something else in between (the window looking again after a change) finds
  // the glow where it was: the picture holds still, and the glow's own frame stays due.
  const float x = glow.rect().localPosition().x;
  engine.requestFrame();
  step(1.0 / 60);
  EXPECT_FALSE(engine.ambientFrame());
  EXPECT_EQ(glow.rect().localPosition().x, x);
  EXPECT_NEAR(dueIn(), 1 / TweenRunner::kAmbientFrameRate - 1.0 / 60, 1e-9);
  step(dueIn());
  EXPECT_TRUE(engine.ambientFrame());
  EXPECT_NE(glow.rect().localPosition().x, x);

  // Something else moving brings back every refresh, and those frames are not ambient ones.
  tweenLocalMove(other, Vec3{100, 0, 0}, 0.5);
  const Count busy = runFor(0.5);
  EXPECT_GE(busy.frames, 29);
  EXPECT_EQ(busy.ambient, 0);
  EXPECT_EQ(other.rect().localPosition().x, 100);
  // Once it has ended, the glow alone sets the pace again.
  runFor(0.2);
  const Count after = runFor(1);
  EXPECT_NEAR(after.frames, TweenRunner::kAmbientFrameRate, 1);
  EXPECT_EQ(after.ambient, after.frames);

  // Any other request that comes due makes its frame an ordinary one.
  engine.requestFrame(0.01);
  step(0.01);
  EXPECT_FALSE(engine.ambientFrame());

  // Paused, the glow wants no frames at all; played again, its low rate comes back.
  breath.pause();
  step(1.0 / 60);
  EXPECT_EQ(dueIn(), kNever);
  breath.play();
  step(1.0 / 60);
  EXPECT_GT(dueIn(), 0);
  EXPECT_LE(dueIn(), 1 / TweenRunner::kAmbientFrameRate + 1e-9);
}

TEST_F(FramesOnDemandTest, AnAmbientTweenShowsTheSameValuesAsOneSteppedEveryRefresh) {
  // Fewer frames, never other values: at any frame the low-rate glow is where a full-rate one is.
  TweenRunner tweens(engine);
  View& slow = engine.root().createChild("slow");
  step();
  tweenLocalMove(slow, Vec3{50, 0, 0}, 1.5)
      .setEase(Ease::InOutCirc)
      .setLoops(-1, LoopType::Yoyo)
      .setAmbient();
  double made = engine.time();
  std::vector<std::pair<double, float>> seen;
  while (engine.time() - made < 4) {
    step(std::max(1.0 / 60, dueIn()));
    seen.emplace_back(engine.time() - made, slow.rect().localPosition().x);
  }
  tweens.killAll();
  ASSERT_NEAR(static_cast<double>(seen.size()), 4 * TweenRunner::kAmbientFrameRate, 2);

  TweenRunner full;  // driven by hand, every 1/60 s and at the slow frames' times too
  View& fast = engine.root().createChild("fast");
  tweenLocalMove(fast, Vec3{50, 0, 0}, 1.5).setEase(Ease::InOutCirc).setLoops(-1, LoopType::Yoyo);
  full.update(0);
  for (const auto& [at, x] : seen) {
    full.update(at);
    EXPECT_FLOAT_EQ(fast.rect().localPosition().x, x) << "at " << at << " s";
  }
}

}  // namespace
}  // namespace lantern
