// Pictures of the level screen as a player sees it, drawn offscreen at a phone's, a tall phone's
// and a landscape desktop window's size: a level of three letters just started, and a level of
// seven letters and fourteen words with words found and a swipe under way. They go to
// $LANTERN_SCREENSHOT_DIR when set (docs/screenshots is made that way), else the build folder.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "platform/gfx/canvas.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/text.h"
#include "play/controller_test_support.h"
#include "rewards/scjinbi.h"

namespace lantern::testing {
namespace {

std::filesystem::path shotDir() {
  if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) return dir;
  const char* build = std::getenv("LANTERN_BUILD_DIR");
  return std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
         "screenshots";
}

int findLevel(int letters, int words) {
  for (std::size_t i = 0; i < ReadPuzzle::levelword.size(); ++i) {
    if (!ReadPuzzle::readGuan(static_cast<int>(i))) continue;
    const std::string& line = ReadPuzzle::puzzleW;
    std::string_view field = std::string_view(line).substr(line.find('-') + 1);
    field = field.substr(0, field.find('-'));
    const int count = 1 + static_cast<int>(std::count(field.begin(), field.end(), ';'));
    if (static_cast<int>(ReadPuzzle::lettersOf(line).size()) == letters && count == words)
      return static_cast<int>(i);
  }
  return -1;
}

// Mean colour of a block of pixels.
std::array<int, 3> blockMean(const PixelBuffer& px, int x0, int y0, int w, int h) {
  long sum[3] = {0, 0, 0};
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const PixelBuffer::Rgba c = px.at(x, y);
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
    }
  const long n = static_cast<long>(w) * h;
  return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

struct Shot {
  int width, height;
  bool busy;  // the 7-letter level with progress
};

// The case as its size: printed as raw bytes it would carry the padding after `busy`, and the
// listed test names would change from one build to the next.
void PrintTo(const Shot& shot, std::ostream* os) {
  *os << shot.width << "x" << shot.height << (shot.busy ? "_busy" : "");
}

class LevelScreenshotTest : public ControllerTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(LevelScreenshotTest, DrawsTheLevelScreen) {
  const Shot shot = GetParam();
  shippedContent();
  const int level = shot.busy ? findLevel(7, 14) : findLevel(3, 2);
  ASSERT_GE(level, 0);
  ShareClass::level = level;
  prefs().setInt("PlayGuide", 1);
  // The first-time guides are seen: these pictures are of the screen itself.
  prefs().setInt("HintGuide1_0", 1);
  prefs().setInt("MulHintLevel1_0", -1);
  prefs().setInt("KeyGuide1_0", -1);
  prefs().setInt(ShareClass::FINISHNUM(), level);
  prefs().setInt("TotalCoin", 340);

  OffscreenRenderer renderer(shot.width, shot.height);
  ASSERT_TRUE(renderer.ok());
  // The fit the game's window takes at this size: a landscape window shows the whole portrait
  // canvas between bars, a tall phone's canvas keeps the width and grows in height.
  renderer.fitToOutput();
  // Sizes the canvas to the picture before the screen lays itself out; drawn once, at the end.
  std::make_unique<SceneRenderer>(engine_, renderer).reset();
  input_.setCanvasMapping(renderer.mapping());
  Game2Control& c = open();
  run(2.0);  // the sweep and the keys' entry
  if (shot.busy) {
    for (int i = 0; i < 5; ++i) release(c.wordStr[static_cast<std::size_t>(i) * 2]);
    run(2.0);
    // A swipe under way over three keys: the path, the tinted keys and the preview.
    std::vector<Vec2> at;
    for (int i = 0; i < 3; ++i) {
      Vec3 p = c.keylist[static_cast<std::size_t>(i)]->view().rect().worldPosition();
      at.push_back({p.x, p.y});
    }
    input_.pointerDown(at[0]);
    frame();
    for (int i = 1; i < 3; ++i) {
      input_.pointerMove(at[static_cast<std::size_t>(i)]);
      frame();
    }
    // The finger a little past the last key, toward the wheel's centre.
    Vec3 centre = c.keylist[0]->view().parent()->rect().worldPosition();
    input_.pointerMove(at[2] + (Vec2{centre.x, centre.y} - at[2]) * 0.35f);
    frame();
    ASSERT_EQ(KeyParent::keys.size(), 3u);
  }
  frame();
  SceneRenderer scene(engine_, renderer);
  scene.renderNow();
  const std::string name = std::string(shot.busy ? "level_7_letters" : "level_3_letters") + "_" +
                           std::to_string(shot.width) + "x" + std::to_string(shot.height) + ".png";
  std::filesystem::create_directories(shotDir());
  ASSERT_TRUE(renderer.saveScreenshot(shotDir() / name));

  // The letter-box keeps the whole portrait canvas; the board's first cell and the wheel's keys
  // are inside the picture.
  const CanvasMapping m = renderer.mapping();
  auto inside = [&](const View& v) {
    Vec3 w = v.rect().worldPosition();
    Vec2 px = m.canvasToPixel({w.x, w.y});
    return px.x >= 0 && px.y >= 0 && px.x < shot.width && px.y < shot.height;
  };
  EXPECT_TRUE(inside(c.valuearr.front().front()->view()));
  EXPECT_TRUE(inside(c.valuearr.back().back()->view()));
  for (const KeyParent* k : c.keylist) EXPECT_TRUE(inside(k->view()));

  // Between the board and the preview only the sky shows, on the right as well as the left: the
  // screen's picture there matches the sky drawn alone (a stretched sky once came out half
  // garbage in its lower-right half).
  const PixelBuffer shotPixels = renderer.readPixels();
  const View* background = c.view().find("background");
  ASSERT_NE(background, nullptr);
  const Image* sky = background->getComponent<Image>();
  ASSERT_NE(sky, nullptr);
  ASSERT_NE(sky->sprite(), nullptr);
  OffscreenRenderer alone(shot.width, shot.height);
  alone.fitToOutput();
  DrawList list;
  QuadCommand q;
  const Vec2 half = m.canvasSize * 0.5f;
  q.corners = {Vec2{-half.x, -half.y}, Vec2{-half.x, half.y}, Vec2{half.x, half.y},
               Vec2{half.x, -half.y}};
  q.sprite = sky->sprite();
  list.quad(q);
  alone.beginFrame(Color::black());
  alone.submit(list);
  alone.endFrame();
  const PixelBuffer skyPixels = alone.readPixels();
  for (float x : {-400.0f, 330.0f}) {
    const Vec2 corner = m.canvasToPixel({x, 30});
    const int size = std::max(4, static_cast<int>(60 * m.scale));
    const int px = static_cast<int>(corner.x), py = static_cast<int>(corner.y);
    const auto got = blockMean(shotPixels, px, py, size, size);
    const auto want = blockMean(skyPixels, px, py, size, size);
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_NEAR(got[static_cast<std::size_t>(ch)], want[static_cast<std::size_t>(ch)], 10)
          << "sky at canvas x " << x << ", channel " << ch;
  }
  if (shot.width > shot.height) {
    EXPECT_NEAR(m.canvasSize.y, 1920, 0.5);
    EXPECT_NEAR(m.viewport.h, shot.height, 0.5);
  }
}

// Coins of a grant flying from the board to the counter, a few landed and the number counting.
TEST_F(ControllerTest, DrawsCoinsFlyingToTheCounter) {
  shippedContent();
  const int level = findLevel(3, 2);
  ASSERT_GE(level, 0);
  ShareClass::level = level;
  prefs().setInt("PlayGuide", 1);
  // The first-time guides are seen: these pictures are of the screen itself.
  prefs().setInt("HintGuide1_0", 1);
  prefs().setInt("MulHintLevel1_0", -1);
  prefs().setInt("KeyGuide1_0", -1);
  prefs().setInt(ShareClass::FINISHNUM(), level);
  prefs().setInt("TotalCoin", 1250);

  OffscreenRenderer renderer(540, 960);
  ASSERT_TRUE(renderer.ok());
  renderer.fitToOutput();
  std::make_unique<SceneRenderer>(engine_, renderer).reset();
  input_.setCanvasMapping(renderer.mapping());
  Game2Control& c = open();
  run(2.0);
  scjinbi* counter = scjinbi::single.get();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->jinbitext->text(), "1250");
  counter->addcoin(50, &c.valuearr.back().back()->view(), 0, false);
  run(0.95);  // coins on their arcs, four landed
  EXPECT_EQ(counter->jinbitext->text(), "1270");
  {
    SceneRenderer scene(engine_, renderer);
    scene.renderNow();
    std::filesystem::create_directories(shotDir());
    ASSERT_TRUE(renderer.saveScreenshot(shotDir() / "level_coins_in_flight_540x960.png"));
  }
  run(2.0);
  EXPECT_EQ(counter->jinbitext->text(), "1300");
}

INSTANTIATE_TEST_SUITE_P(Sizes, LevelScreenshotTest,
                         ::testing::Values(Shot{540, 960, false}, Shot{1080, 2400, false},
                                           Shot{1920, 1080, false}, Shot{540, 960, true},
                                           Shot{1080, 2400, true}, Shot{1920, 1080, true}));

}  // namespace
}  // namespace lantern::testing
