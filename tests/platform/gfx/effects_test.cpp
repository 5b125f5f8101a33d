// Graphics tweens and particle effects on a real frame loop with a fake clock.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/gfx/gfx_tweens.h"
#include "platform/gfx/particle_effect.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/text.h"

namespace lantern {
namespace {

// The order of the members matters: the engine is built on the clock and the runner on the engine,
// and they are destroyed in reverse.
class EffectsTest : public ::testing::Test {
 protected:
  void step(double dt) {
    // The clock moves before the frame runs, so that frame already sees the new time.
    clock.step(dt);
    engine.frame();
  }
  FakeClock clock;
  Engine engine{clock};
  TweenRunner runner{engine};
};

TEST_F(EffectsTest, FadeColourAndFillTweensReachTheirEndsAndDieWithTheView) {
  View& v = engine.root().createChild("v");
  Image& img = v.addComponent<Image>();
  img.setType(ImageType::Filled);
  img.setFillAmount(0);
  auto& group = v.addComponent<CanvasGroup>();
  Text& label = engine.root().createChild("label").addComponent<Text>();

  step(0.0);
  tweenFill(img, 1.0f, 1.0).setEase(Ease::Linear);
  tweenFade(group, 0.0f, 1.0).setEase(Ease::Linear);
  tweenColor(label, Color{1, 0, 0, 1}, 1.0).setEase(Ease::Linear);
  tweenFade(img, 0.5f, 1.0).setEase(Ease::Linear);
  // Half of a linear one-second tween is the midpoint between start and end: the image's alpha
  // goes from 1 to 0.5 and so stands at 0.75.
  step(0.5);
  EXPECT_NEAR(img.fillAmount(), 0.5f, 1e-4);
  EXPECT_NEAR(group.alpha(), 0.5f, 1e-4);
  EXPECT_NEAR(label.color().r, 0.5f, 1e-4);
  EXPECT_NEAR(img.alpha(), 0.75f, 1e-4);
  step(0.5);
  EXPECT_EQ(img.fillAmount(), 1.0f);
  EXPECT_EQ(group.alpha(), 0.0f);
  EXPECT_EQ(label.color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(img.alpha(), 0.5f);

  // The view is destroyed while this tween still runs. From then on img refers to a dead
  // component, so only the tween handle may be asked.
  Tween t = tweenFill(img, 0.0f, 1.0);
  EXPECT_TRUE(t.isActive());
  v.destroy();
  step(0.1);
  EXPECT_FALSE(t.isActive());
}

TEST_F(EffectsTest, ParticlesAreRepeatableFromTheSeedAndObeyPlayPauseStop) {
  // Each run has its own clock and engine, so the seed is the only thing that differs between
  // runs. It is set before the effect exists.
  auto run = [](std::uint64_t seed) {
    FakeClock c;
    Engine e(c);
    e.seed(seed);
    View& v = e.root().createChild("sparks");
    auto& fx = v.addComponent<ParticleEffect>();
    fx.settings().rate = 30;
    for (int i = 0; i < 10; ++i) {
      c.step(0.1);
      e.frame();
    }
    std::vector<Vec2> out;
    for (const auto& p : fx.particles()) out.push_back(p.position);
    return out;
  };
  const auto a = run(7), b = run(7), other = run(8);
  // Two empty lists would also compare equal and prove nothing.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, other);

  View& v = engine.root().createChild("sparks");
  auto& fx = v.addComponent<ParticleEffect>();
  fx.settings().rate = 10;
  // Equal limits give each particle exactly half a second to live, and a duration of 10 keeps
  // emission from ending by itself during the test.
  fx.settings().lifetimeMin = fx.settings().lifetimeMax = 0.5f;
  fx.settings().loop = false;
  fx.settings().duration = 10;
  step(0.0);
  step(0.3);
  EXPECT_EQ(fx.particles().size(), 3u);  // 10 per second for 0.3 s
  fx.pause();
  const Vec2 frozen = fx.particles()[0].position;
  step(0.3);
  EXPECT_TRUE(fx.isPaused());
  EXPECT_EQ(fx.particles()[0].position, frozen);
  fx.play();
  EXPECT_TRUE(fx.isPlaying());
  // Paused time does not age particles. The first one is at most 0.4 s old after this step, below
  // its 0.5 s life, so index 0 is still the same particle.
  step(0.1);
  EXPECT_NE(fx.particles()[0].position, frozen);
  fx.stop();
  const std::size_t living = fx.particles().size();
  EXPECT_GT(living, 0u);
  step(0.6);  // no new ones, the old ones finish their lives
  EXPECT_TRUE(fx.particles().empty());

  fx.play();
  step(0.2);
  EXPECT_FALSE(fx.particles().empty());
  // With true the living particles go at once, without a frame in between.
  fx.stop(true);
  EXPECT_TRUE(fx.particles().empty());
}

TEST_F(EffectsTest, ParticlesDrawAsFadingQuadsAroundTheView) {
  View& v = engine.root().createChild("burst");
  v.rect().setLocalPosition({200, 0, 0});
  auto& fx = v.addComponent<ParticleEffect>();
  // A burst without a rate fixes the count at five, and zero speed keeps each quad centred on the
  // view at x = 200.
  fx.settings().burst = 5;
  fx.settings().rate = 0;
  fx.settings().speedMin = fx.settings().speedMax = 0;
  fx.settings().lifetimeMin = fx.settings().lifetimeMax = 1;
  step(0.0);
  step(0.5);
  DrawList list;
  recordScene(engine.root(), list);
  const auto quads = list.all<QuadCommand>();
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_NEAR(quads[0]->color.a, 0.5f, 1e-3);  // white to clear over its life, half-way
  EXPECT_NEAR((quads[0]->corners[0].x + quads[0]->corners[2].x) / 2, 200, 1e-3);
  EXPECT_NEAR(quads[0]->corners[2].x - quads[0]->corners[0].x, 12, 1e-3);  // 24 -> 0, half-way
}

}  // namespace
}  // namespace lantern
