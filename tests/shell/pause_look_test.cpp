// The pause panel drawn offscreen over a plain level background: the picture is written for a look
// (build folder, screenshots/pause_panel.png) and checked where it matters: the level shows dimmed
// around the card, the card and its buttons show in their colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "panel_test_support.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "shell/pause_parent.h"

namespace lantern {
namespace {

using testing::PanelTest;

bool near(PixelBuffer::Rgba p, int r, int g, int b, int tolerance = 10) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
         std::abs(p.b - b) <= tolerance;
}

bool navy(PixelBuffer::Rgba p) { return p.b > p.r + 30 && p.b > p.g + 20; }
bool gold(PixelBuffer::Rgba p) { return p.r > 180 && p.g > 110 && p.b < p.r - 80; }

class PauseLookTest : public PanelTest {
 protected:
  PauseLookTest() : PanelTest("assets/Resources") { setenv("SDL_VIDEODRIVER", "dummy", 0); }
};

TEST_F(PauseLookTest, ThePanelSitsOnTheDimmedLevel) {
  OffscreenRenderer renderer(540, 960);
  ASSERT_TRUE(renderer.ok());
  SceneRenderer scene(*engine_, renderer);
  prefs_->setInt("SoundState", 1);
  prefs_->setInt("MusicState", 0);
  ASSERT_NE(PauseParent::Open(), nullptr);
  run(0.3);
  scene.renderNow();
  const PixelBuffer px = renderer.readPixels();
  ASSERT_EQ(px.width, 540);

  const char* buildDir = std::getenv("LANTERN_BUILD_DIR");
  // Run by hand (no build folder given), the picture goes to the temp folder, never the sources.
  const std::filesystem::path out =
      (buildDir ? std::filesystem::path(buildDir) : std::filesystem::temp_directory_path()) /
      "screenshots" / "pause_panel.png";
  std::filesystem::create_directories(out.parent_path());
  EXPECT_TRUE(savePng(px, out));

  // Half a pixel per canvas unit; canvas (0,0) is pixel (270, 480).
  // The level (40, 90, 60) under the mask (black at 160/255): about (15, 34, 22).
  EXPECT_TRUE(near(px.at(10, 10), 15, 34, 22));
  EXPECT_TRUE(near(px.at(270, 940), 15, 34, 22));
  // The card: night blue inside, its gold rim near the edge (canvas x -438 -> pixel 51).
  EXPECT_TRUE(navy(px.at(120, 500)));
  EXPECT_TRUE(gold(px.at(51, 480)));
  // Resume, a gold button: with no home screen to go to, Home is hidden and Resume sits between
  // the two places, canvas (0, -435); left of its label, canvas x -180 -> pixel 180.
  EXPECT_TRUE(gold(px.at(180, 697)));
  EXPECT_TRUE(gold(px.at(180, 715)));
  // Sound on (gold pill), music off (grey pill): the switches' centres, left of their knobs.
  // Switch centres: x = 380 - 100 = 280 canvas -> pixel 410; sound y 540 -> 210, music 400 -> 280.
  EXPECT_TRUE(near(px.at(400, 210), 0xE9, 0xB9, 0x49));
  EXPECT_TRUE(near(px.at(430, 280), 0x4A, 0x56, 0x70));
}

}  // namespace
}  // namespace lantern
