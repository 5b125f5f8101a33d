// Animations ask the engine for frames while they move, and only then.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/anim/tween_runner.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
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

}  // namespace
}  // namespace lantern
