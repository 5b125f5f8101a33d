// A template drawn offscreen: what the file says is what lands in the pixels.
#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/gfx_test_support.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/res/resources.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/templates.h"

namespace lantern {
namespace {

using lantern::testing::inkPixels;
using lantern::testing::near;

// 540 x 960 pixels for the 1080 x 1920 canvas: half a pixel per unit, canvas (0,0) at (270, 480).
class TemplateScreenshot : public ::testing::Test {
 protected:
  // The shipped fonts, for as long as the test's views live.
  TemplateScreenshot() {
    lantern::testing::useHeadlessVideo();
    resetGraphicsAssets(&lantern::testing::shippedResources());
  }
  ~TemplateScreenshot() override { resetGraphicsAssets(); }
};

TEST_F(TemplateScreenshot, FilledBarTurnedSquareAndWordFromTheFile) {
  FakeClock clock;
  Engine engine(clock);
  OffscreenRenderer renderer(540, 960);
  ASSERT_TRUE(renderer.ok());
  SceneRenderer scene(engine, renderer);
  scene.setClearColor(Color::black());
  Resources resources("tests/fixtures/ui");
  ComponentRegistry registry;
  registerBuiltinComponents(registry);
  TemplateLibrary library(resources, registry, nullptr);
  std::string error;
  ASSERT_NE(library.instantiate("Prefabs\\parts\\Shot", engine.root(), &error), nullptr) << error;

  clock.step(1.0 / 60);
  engine.frame();
  const PixelBuffer px = renderer.readPixels();
  ASSERT_EQ(px.width, 540);
  ASSERT_EQ(px.height, 960);

  // The bar spans pixels 170..370 at y 160..200; filled half-way from the left.
  EXPECT_TRUE(near(px.at(180, 180), 255, 0, 0));
  EXPECT_TRUE(near(px.at(260, 180), 255, 0, 0));
  EXPECT_TRUE(near(px.at(285, 180), 0, 0, 0));
  EXPECT_TRUE(near(px.at(360, 180), 0, 0, 0));

  // The 200-unit square turned 45 degrees is a diamond reaching 70 px from the centre along the
  // axes; the corners of the unturned square (50 px out on both axes) stay dark.
  EXPECT_TRUE(near(px.at(270, 480 - 62), 0, 255, 0));
  EXPECT_TRUE(near(px.at(270 + 62, 480), 0, 255, 0));
  EXPECT_TRUE(near(px.at(270 + 45, 480 - 45), 0, 0, 0));
  EXPECT_TRUE(near(px.at(270 - 45, 480 + 45), 0, 0, 0));

  // The word: ink inside the label's box (pixels 70..470 x 730..830), none beside it.
  const PixelBuffer::Rgba bg{0, 0, 0, 255};
  EXPECT_GT(inkPixels(px, 70, 730, 470, 830, bg), 500);
  EXPECT_EQ(inkPixels(px, 0, 860, 540, 960, bg), 0);
}

}  // namespace
}  // namespace lantern
