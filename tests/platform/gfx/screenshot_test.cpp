// A small screen drawn offscreen through the whole chain (views -> scene pass -> software
// renderer -> pixels -> PNG), checked pixel by pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gfx_test_support.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/text.h"

namespace lantern {
namespace {

using lantern::testing::inkPixels;
using lantern::testing::near;

// 540 x 960 output: half a pixel per canvas unit; canvas (0,0) is pixel (270, 480).
class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lantern::testing::useHeadlessVideo();
    resetGraphicsAssets(&lantern::testing::shippedResources());
    ASSERT_TRUE(renderer.ok());
    scene.setClearColor(Color::black());
  }
  void TearDown() override { resetGraphicsAssets(); }

  View& box(std::string name, Vec2 pos, Vec2 size) {
    View& v = engine.root().createChild(std::move(name));
    v.rect().setLocalPosition({pos.x, pos.y, 0});
    v.rect().setSize(size);
    return v;
  }

  FakeClock clock;
  Engine engine{clock};
  OffscreenRenderer renderer{540, 960};
  SceneRenderer scene{engine, renderer};
  SpriteLibrary pictures{&lantern::testing::fixtureResources()};
};

TEST_F(ScreenshotTest, HalfFilledImageRotatedImageAndText) {
  // Top: a red bar filled half-way from the left, pixels x 170..370, y 130..170 -> left half red.
  Image& bar = box("bar", {0, 600}, {400, 80}).addComponent<Image>();
  bar.setColor(Color{1, 0, 0, 1});
  bar.setType(ImageType::Filled);
  bar.setFillMethod(FillMethod::Horizontal);
  bar.setFillAmount(0.5f);

  // Middle: the four-colour picture turned 45 degrees: a diamond whose corners are its
  // quadrants' colours.
  View& tile = box("tile", {0, 0}, {400, 400});
  tile.rect().setLocalRotationZ(45);
  tile.addComponent<Image>().setSprite(pictures.sprite("quadrants"));

  // Bottom: a white word.
  View& label = box("label", {0, -600}, {800, 200});
  Text& text = label.addComponent<Text>();
  text.setText("LANTERN");
  text.setFontSize(120);
  text.setAlignment(TextAnchor::MiddleCenter);
  text.setColor(Color::white());

  clock.step(1.0 / 60);
  engine.frame();
  const PixelBuffer px = renderer.readPixels();
  ASSERT_EQ(px.width, 540);
  ASSERT_EQ(px.height, 960);

  // Half fill: left half red, right half background.
  EXPECT_TRUE(near(px.at(200, 180), 255, 0, 0));
  EXPECT_TRUE(near(px.at(265, 180), 255, 0, 0));
  EXPECT_TRUE(near(px.at(280, 180), 0, 0, 0));
  EXPECT_TRUE(near(px.at(360, 180), 0, 0, 0));

  // The diamond: 400 canvas units square turned 45 degrees reaches 141 px from the centre.
  // Turned counter-clockwise, the picture's top-left (red) quarter points left, its top-right
  // (green) quarter up.
  EXPECT_TRUE(near(px.at(270 - 100, 480), 255, 0, 0));      // left: red
  EXPECT_TRUE(near(px.at(270, 480 - 100), 0, 255, 0));      // top: green
  EXPECT_TRUE(near(px.at(270, 480 + 100), 0, 0, 255));      // bottom: blue
  EXPECT_TRUE(near(px.at(270 + 100, 480), 255, 255, 255));  // right: white
  EXPECT_TRUE(near(px.at(270 - 100, 480 - 100), 0, 0, 0));  // outside the diamond
  EXPECT_TRUE(near(px.at(270 + 100, 480 + 100), 0, 0, 0));

  // Text: ink inside the label's box (pixels 70..470 x 730..830), none beside it.
  const PixelBuffer::Rgba bg{0, 0, 0, 255};
  EXPECT_GT(inkPixels(px, 70, 730, 470, 830, bg), 500);
  EXPECT_EQ(inkPixels(px, 0, 860, 540, 960, bg), 0);

  const auto file = std::filesystem::temp_directory_path() /
                    ("lantern_gfx_scene_" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(renderer.saveScreenshot(file));
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  std::filesystem::remove(file);
}

TEST_F(ScreenshotTest, GroupFadeAndMaskShowInPixels) {
  View& panel = box("panel", {0, 0}, {400, 400});
  panel.addComponent<CanvasGroup>().setAlpha(0.5f);
  panel.addComponent<RectMask>();
  View& wide = panel.createChild("wide");
  wide.rect().setSize({1000, 100});
  wide.addComponent<Image>().setColor(Color::white());
  engine.frame();
  const PixelBuffer px = renderer.readPixels();
  EXPECT_TRUE(near(px.at(270, 480), 128, 128, 128, 10));  // half white over black
  EXPECT_TRUE(near(px.at(100, 480), 0, 0, 0));            // beyond the panel: clipped
  EXPECT_TRUE(near(px.at(175, 480), 128, 128, 128, 10));  // just inside the panel
}

}  // namespace
}  // namespace lantern
