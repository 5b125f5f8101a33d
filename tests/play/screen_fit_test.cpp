// The level screen fitted to the device: the arithmetic of the board and wheel areas, then the
// real screen at every shape from a square window to a 1:2.4 phone and a 16:9 monitor, without and
// with the banner (shown by the desktop ad SDK, as tall as it says): no board cell touches the
// wheel, nothing leaves the screen, the banner covers nothing of the game, and a resized window
// is fitted again at once.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "ads/ad.h"
#include "ads/house_cards.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/sdk/house_sdk.h"
#include "play/controller_test_support.h"
#include "shell/canvas_match.h"
#include "shell/game_match.h"
#include "state/generalfunction.h"

namespace lantern::testing {
namespace {

TEST(GameMatchArithmetic, BoardAndWheelAreasAroundTheBanner) {
  struct Case {
    Vec2 canvas;
    float banner;
    GameFit want;
  };
  const Case cases[] = {
      // No banner on the reference canvas: the strip 188, the board area 1000 inset 170 and 70,
      // the wheel area 920, and the board layout gets 0.75 x 1000.
      {{1080, 1920}, 0, {188, 1000, 170, 70, 920, 0, 1, {1015.2f, 750}}},
      // A banner of 150 units takes its height from the board area and raises the wheel by half.
      {{1080, 1920}, 150, {338, 850, 144.5f, 59.5f, 1070, 75, 1, {1015.2f, 637.5f}}},
      // A tall phone's canvas (1:2.4, mostly the width matched): the areas grow with the height,
      // and the wheel shrinks to keep the side buttons' room.
      {{1021.4f, 2269.78f}, 0, {188, 1182.18f, 200.97f, 82.75f, 1087.6f, 0, 0.92016f, {960.12f, 886.63f}}},
      // A banner taller than the board could bear is held to 500 units.
      {{1080, 1920}, 5000, {688, 500, 85, 35, 1420, 250, 1, {1015.2f, 375}}},
      {{1080, 1920}, -20, {188, 1000, 170, 70, 920, 0, 1, {1015.2f, 750}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.canvas.x << "x" << c.canvas.y << " banner " << c.banner);
    const GameFit f = GameMatch::compute(c.canvas, c.banner);
    EXPECT_NEAR(f.bottomHeight, c.want.bottomHeight, 0.05);
    EXPECT_NEAR(f.hv, c.want.hv, 0.05);
    EXPECT_NEAR(f.panelTop, c.want.panelTop, 0.05);
    EXPECT_NEAR(f.panelBottom, c.want.panelBottom, 0.05);
    EXPECT_NEAR(f.wheelAreaHeight, c.want.wheelAreaHeight, 0.05);
    EXPECT_NEAR(f.wheelRaise, c.want.wheelRaise, 0.05);
    EXPECT_NEAR(f.wheelScale, c.want.wheelScale, 1e-4);
    EXPECT_NEAR(f.pan.x, c.want.pan.x, 0.05);
    EXPECT_NEAR(f.pan.y, c.want.pan.y, 0.05);
  }
  // The Part's rule for the canvas: 1080 x 2400 (0.45) mostly the width, 1080 x 1920 the height.
  EXPECT_EQ(CanvasMatch::matchFor(1080, 2400), 0.25f);
  EXPECT_EQ(CanvasMatch::matchFor(1080, 1920), 1.0f);
  EXPECT_EQ(CanvasMatch::matchFor(1080, 2160), 0.25f);
}

struct Shape {
  const char* name;
  int width, height;
  bool banner;
};

void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.name << (s.banner ? "_banner" : "");
}

struct Box {
  float left, bottom, right, top;
};

Box boxOf(const View& v) {
  const auto c = v.rect().worldCorners();
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vec2& p : c) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.bottom = std::min(b.bottom, p.y);
    b.top = std::max(b.top, p.y);
  }
  return b;
}

// The distance from a point to the nearest point of a box (0 inside it).
float distanceTo(const Box& b, Vec2 p) {
  const float dx = std::max({b.left - p.x, 0.0f, p.x - b.right});
  const float dy = std::max({b.bottom - p.y, 0.0f, p.y - b.top});
  return std::sqrt(dx * dx + dy * dy);
}

class ScreenFitTest : public ControllerTest, public ::testing::WithParamInterface<Shape> {
 public:
  void TearDown() override {
    scene_.reset();
    ControllerTest::TearDown();
    sdk_.reset();  // after the ad policy has let go of it
  }

  // The renderer of a window of this size, and (with a banner) the desktop ad SDK showing one as
  // tall as a phone's banner: 150 canvas units at this size.
  void screen(int width, int height, bool banner, bool pixels = false) {
    if (pixels) {
      auto off = std::make_unique<OffscreenRenderer>(width, height);
      ASSERT_TRUE(off->ok());
      renderer_ = std::move(off);
    } else {
      renderer_ = std::make_unique<NullRenderer>(Vec2{static_cast<float>(width), static_cast<float>(height)});
    }
    renderer_->fitToOutput();
    platform().renderer = renderer_.get();
    scene_ = std::make_unique<SceneRenderer>(engine_, *renderer_);
    input_.setCanvasMapping(renderer_->mapping());
    if (!banner) return;
    AdScript script = AdScript::parse("mediation 0\nbanner fill 0\n");
    script.bannerHeight = static_cast<int>(std::lround(150 * renderer_->mapping().scale));
    sdk_ = std::make_unique<HouseAdSdk>(script);
    View& host = engine_.root().createChild("AD");
    host.setPersistent(true);
    AD::ad.attach(host, sdk_.get());
    host.addComponent<HouseAdCards>().setSdk(sdk_.get());
    engine_.addPhaseHook(Phase::Update, [this] { sdk_->pump(engine_.time()); });
    AD::ad.init();
    run(0.5);
  }

  // The level with the most words, and the one with the longest word, from the fifth level on.
  std::vector<int> busiestLevels() {
    int most = -1, longest = -1;
    std::size_t mostWords = 0, longestLetters = 0;
    for (std::size_t i = 4; i < ReadPuzzle::levelword.size(); ++i) {
      const std::string& line = ReadPuzzle::levelword[i];
      std::string_view field = std::string_view(line).substr(line.find('-') + 1);
      field = field.substr(0, field.find('-'));
      const std::size_t words = 1 + static_cast<std::size_t>(std::count(field.begin(), field.end(), ';'));
      std::size_t run = 0, longestHere = 0;
      for (char ch : field) {
        run = ch == ';' ? 0 : run + 1;
        longestHere = std::max(longestHere, run);
      }
      if (words > mostWords) mostWords = words, most = static_cast<int>(i);
      if (longestHere > longestLetters) longestLetters = longestHere, longest = static_cast<int>(i);
    }
    return {most, longest};
  }

  Game2Control& play(int level) {
    ShareClass::level = level;
    prefs().setInt("PlayGuide", 1);
    prefs().setInt("HintGuide1_0", 1);
    prefs().setInt("MulHintLevel1_0", -1);
    prefs().setInt("KeyGuide1_0", -1);
    prefs().setInt(ShareClass::FINISHNUM(), level);
    Game2Control& c = open();
    // The banner strip draws over the screen, as the game's ad layer does.
    if (View* ad = engine_.root().find("AD")) ad->setAsLastSibling();
    run(2.0);  // the board's sweep and the keys' entry
    return c;
  }

  // Everything a player needs is on the canvas; no cell touches the wheel, the preview or another
  // cell; the banner covers none of it.
  void expectFitted(Game2Control& c, float banner) {
    const Vec2 canvas = engine_.root().rect().rectSize();
    const Box screen{-canvas.x / 2, -canvas.y / 2 + banner, canvas.x / 2, canvas.y / 2};
    auto inside = [&](const View& v, const char* what) {
      const Box b = boxOf(v);
      EXPECT_GE(b.left, screen.left - 0.5f) << what;
      EXPECT_LE(b.right, screen.right + 0.5f) << what;
      EXPECT_GE(b.bottom, screen.bottom - 0.5f) << what << " (under the banner?)";
      EXPECT_LE(b.top, screen.top + 0.5f) << what;
    };
    const View* wheel = screenView("wheel/base");
    ASSERT_NE(wheel, nullptr);
    const Box wheelBox = boxOf(*wheel);
    const Vec2 centre{(wheelBox.left + wheelBox.right) / 2, (wheelBox.bottom + wheelBox.top) / 2};
    const float radius = (wheelBox.right - wheelBox.left) / 2;
    // The painted rim, inside the picture's soft glow.
    const float rim = radius * GameMatch::kWheelRim / 400;
    inside(*wheel, "the wheel");
    const Box preview = boxOf(*screenView("preview/box"));
    const Box panel = boxOf(*screenView("board/WordPanel"));
    std::vector<Box> cells;
    for (const auto& word : c.valuearr) {
      for (const WordParent* cell : word) {
        const Box b = boxOf(cell->view());
        inside(cell->view(), "a board cell");
        EXPECT_GT(distanceTo(b, centre), radius) << "a board cell on the wheel";
        EXPECT_GT(b.bottom, preview.top) << "a board cell over the preview";
        EXPECT_GE(b.left, panel.left - 0.5f);
        EXPECT_LE(b.right, panel.right + 0.5f);
        EXPECT_GE(b.bottom, panel.bottom - 0.5f);
        EXPECT_LE(b.top, panel.top + 0.5f);
        EXPECT_GE(b.right - b.left, 50) << "cells too small to read";
        for (const Box& o : cells) {
          const bool apart = b.right <= o.left + 0.5f || o.right <= b.left + 0.5f ||
                             b.top <= o.bottom + 0.5f || o.top <= b.bottom + 0.5f;
          EXPECT_TRUE(apart) << "two board cells overlap";
        }
        cells.push_back(b);
      }
    }
    for (const KeyParent* k : c.keylist) inside(k->view(), "a wheel key");
    for (const char* path : {"buttons/shuffle", "buttons/hint", "buttons/bonus", "buttons/pause",
                             "buttons/multihint", "buttons/keytool", "coins", "top/LevelText"}) {
      const View* v = screenView(path);
      ASSERT_NE(v, nullptr) << path;
      if (!v->activeInHierarchy()) continue;
      inside(*v, path);
      if (std::string(path).rfind("buttons/", 0) == 0 && std::string(path) != "buttons/pause") {
        // Beside the wheel, not on it.
        EXPECT_GT(distanceTo(boxOf(*v), centre), rim - 1) << path << " on the wheel's rim";
      }
    }
    // The preview is between the board and the wheel's keys.
    EXPECT_GT(preview.bottom, centre.y + 250);
    EXPECT_LT(preview.top, panel.top);
  }

  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<HouseAdSdk> sdk_;
};

TEST_P(ScreenFitTest, BoardAndWheelFitTheScreen) {
  const Shape shape = GetParam();
  shippedContent();
  screen(shape.width, shape.height, shape.banner);
  const std::vector<int> levels = busiestLevels();
  for (int level : levels) {
    SCOPED_TRACE(::testing::Message() << "level index " << level);
    ASSERT_GE(level, 4);
    Game2Control& c = play(level);
    auto* match = c.view().getComponent<GameMatch>();
    ASSERT_NE(match, nullptr);
    const Vec2 canvas = engine_.root().rect().rectSize();
    EXPECT_EQ(GameMatch::canvasSize_x, canvas.x);
    EXPECT_EQ(GameMatch::canvasSize_y, canvas.y);
    if (shape.banner) {
      EXPECT_TRUE(AD::bannerShow);
      // Switched on by the first level's screen; the next screen finds it on.
      EXPECT_EQ(match->removed, level == levels.front());
      EXPECT_NEAR(match->banner, 150, 1.5);
    } else {
      EXPECT_EQ(match->banner, 0);
    }
    const GameFit f = GameMatch::compute(canvas, match->banner);
    EXPECT_NEAR(GameMatch::hv, f.hv, 0.01);
    EXPECT_NEAR(screenView("board")->rect().rectSize().y, f.hv, 0.01);
    EXPECT_NEAR(screenView("wheelArea")->rect().rectSize().y, f.wheelAreaHeight, 0.01);
    EXPECT_NEAR(screenView("bottom")->rect().rectSize().y, f.bottomHeight, 0.01);
    EXPECT_NEAR(Generalfunction::pany, f.pan.y - 110, 0.01);
    expectFitted(c, match->banner);
    screens_->load("Game_0");  // the next level on a fresh screen
    frame();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenFitTest,
    ::testing::Values(Shape{"square", 1000, 1000, false}, Shape{"square", 1000, 1000, true},
                      Shape{"phone_9x16", 540, 960, false}, Shape{"phone_9x16", 540, 960, true},
                      Shape{"phone_1x2", 540, 1080, false}, Shape{"phone_1x2", 540, 1080, true},
                      Shape{"phone_1x2_4", 500, 1200, false}, Shape{"phone_1x2_4", 500, 1200, true},
                      Shape{"monitor_16x9", 960, 540, false}, Shape{"monitor_16x9", 960, 540, true}),
    [](const ::testing::TestParamInfo<Shape>& info) {
      return std::string(info.param.name) + (info.param.banner ? "_banner" : "");
    });

// The first four levels never show the banner; the first start from the fifth level with a banner
// loaded switches it on, and the board makes room.
TEST_F(ScreenFitTest, TheBannerComesFromTheFifthLevel) {
  shippedContent();
  screen(540, 960, true);
  for (int level = 0; level < 4; ++level) {
    Game2Control& c = play(level);
    EXPECT_FALSE(AD::bannerShow) << level;
    EXPECT_EQ(c.view().getComponent<GameMatch>()->banner, 0);
    EXPECT_NEAR(GameMatch::hv, 1000, 0.01);
  }
  Game2Control& c = play(4);
  EXPECT_TRUE(AD::bannerShow);
  EXPECT_NEAR(GameMatch::hv, 1000 - c.view().getComponent<GameMatch>()->banner, 0.01);
  expectFitted(c, c.view().getComponent<GameMatch>()->banner);
}

// A window resized under a level: the canvas, the areas and the board follow within a frame.
TEST_F(ScreenFitTest, AResizedWindowIsFittedAgain) {
  shippedContent();
  screen(540, 960, true);
  Game2Control& c = play(busiestLevels().front());
  const float cellBefore = c.Vsize;
  const float bannerBefore = c.view().getComponent<GameMatch>()->banner;
  static_cast<NullRenderer&>(*renderer_).setOutputSize({500, 1200});
  renderer_->fitToOutput();
  input_.setCanvasMapping(renderer_->mapping());
  frame();  // the canvas takes the new size
  frame();  // the screen fits itself to it
  EXPECT_NEAR(GameMatch::canvasSize_y, renderer_->mapping().canvasSize.y, 0.01);
  EXPECT_GT(GameMatch::canvasSize_y, 2000);
  // The banner keeps its pixels, so its canvas height changes with the scale.
  const float banner = c.view().getComponent<GameMatch>()->banner;
  EXPECT_NEAR(banner, bannerBefore * 0.5f / renderer_->mapping().scale, 1.5);
  EXPECT_NE(c.Vsize, cellBefore);
  expectFitted(c, banner);
  // And back to a square window.
  static_cast<NullRenderer&>(*renderer_).setOutputSize({1000, 1000});
  renderer_->fitToOutput();
  input_.setCanvasMapping(renderer_->mapping());
  frame();
  frame();
  EXPECT_NEAR(GameMatch::canvasSize_x, 1920, 0.01);
  expectFitted(c, c.view().getComponent<GameMatch>()->banner);
}

}  // namespace
}  // namespace lantern::testing

namespace lantern::testing {
namespace {

std::filesystem::path shotDir() {
  if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) return dir;
  const char* build = std::getenv("LANTERN_BUILD_DIR");
  return std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
         "screenshots";
}

class FitScreenshotTest : public ScreenFitTest {};

// The level screen with its banner as a player sees it, at each shape, a few words found.
TEST_P(FitScreenshotTest, DrawsTheLevelScreenWithTheBanner) {
  const Shape shape = GetParam();
  shippedContent();
  screen(shape.width, shape.height, true, true);
  prefs().setInt("TotalCoin", 340);
  Game2Control& c = play(busiestLevels().front());
  for (int i = 0; i < 4; ++i) release(c.wordStr[static_cast<std::size_t>(i) * 3]);
  run(2.0);
  expectFitted(c, c.view().getComponent<GameMatch>()->banner);
  scene_->renderNow();
  std::filesystem::create_directories(shotDir());
  const std::string name = std::string("level_fit_") + shape.name + "_banner_" +
                           std::to_string(shape.width) + "x" + std::to_string(shape.height) + ".png";
  ASSERT_TRUE(renderer_->saveScreenshot(shotDir() / name));
}

INSTANTIATE_TEST_SUITE_P(Shapes, FitScreenshotTest,
                         ::testing::Values(Shape{"square", 720, 720, true},
                                           Shape{"phone_9x16", 540, 960, true},
                                           Shape{"phone_1x2_4", 500, 1200, true},
                                           Shape{"monitor_16x9", 1280, 720, true}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lantern::testing
