// Pictures of the splash and the home screen as a player sees them, drawn offscreen at a phone's,
// a tall phone's and a landscape desktop window's size, and of the home screen's quit panel and
// new-levels notice. They go to $LANTERN_SCREENSHOT_DIR when set (docs/screenshots is made that
// way), else the build folder. Each picture is checked to hold the screen's main views.
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "app/game_components.h"
#include "shell/splash.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/net/http.h"
#include "play/controller_test_support.h"
#include "shell/home/theme_start.h"

namespace lantern::testing {
namespace {

std::filesystem::path shotDir() {
  if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) return dir;
  const char* build = std::getenv("LANTERN_BUILD_DIR");
  return std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
         "screenshots";
}

struct Shot {
  int width, height;
};

void PrintTo(const Shot& shot, std::ostream* os) { *os << shot.width << "x" << shot.height; }

class HomeScreenshotTest : public ControllerTest, public ::testing::WithParamInterface<Shot> {
 public:
  void SetUp() override {
    ControllerTest::SetUp();
    shippedContent();
    // The side buttons as the game wires them (the chapter browser, the settings, the daily
    // puzzle, the statistics).
    wireHomeScreen(engine_.root());
    renderer_ = std::make_unique<OffscreenRenderer>(GetParam().width, GetParam().height);
    ASSERT_TRUE(renderer_->ok());
    renderer_->fitToOutput();
    // Sizes the canvas to the picture before the screen lays itself out.
    std::make_unique<SceneRenderer>(engine_, *renderer_).reset();
    input_.setCanvasMapping(renderer_->mapping());
  }
  void TearDown() override {
    unwireHomeScreen();
    Splash::startupSource = ConfigSource{};
    renderer_.reset();
    ControllerTest::TearDown();
  }

  void save(const std::string& what) {
    SceneRenderer scene(engine_, *renderer_);
    scene.renderNow();
    const std::string name = what + "_" + std::to_string(GetParam().width) + "x" +
                             std::to_string(GetParam().height) + ".png";
    std::filesystem::create_directories(shotDir());
    ASSERT_TRUE(renderer_->saveScreenshot(shotDir() / name));
  }
  // The view's rectangle lies inside the picture.
  void expectInside(const std::string& path) {
    View* v = screenView(path);
    ASSERT_NE(v, nullptr) << path;
    const CanvasMapping m = renderer_->mapping();
    const Rect r = v->rect().localRect();
    for (Vec2 corner : {r.min(), r.max()}) {
      const Vec2 w = v->rect().localToWorld(corner);
      const Vec2 px = m.canvasToPixel({w.x, w.y});
      EXPECT_GE(px.x, -0.5f) << path;
      EXPECT_GE(px.y, -0.5f) << path;
      EXPECT_LE(px.x, GetParam().width + 0.5f) << path;
      EXPECT_LE(px.y, GetParam().height + 0.5f) << path;
    }
  }

  std::unique_ptr<OffscreenRenderer> renderer_;
  FakeHttp http_;
};

TEST_P(HomeScreenshotTest, TheSplashWhileTheConfigurationDownloads) {
  // A download that has not answered yet: the bar is on its way.
  platform().http = &http_;
  engine_.addPhaseHook(Phase::Update, [this] { http_.poll(); });
  Splash::startupSource = ConfigSource{"https://config.test/", "", root_};
  ASSERT_TRUE(screens_->load("Splash"));
  run(0.8);
  ASSERT_EQ(screens_->currentScreen(), "Splash");
  expectInside("bar");
  expectInside("title");
  expectInside("logo");
  save("splash");
}

TEST_P(HomeScreenshotTest, TheHomeScreen) {
  ASSERT_TRUE(screens_->load("Start_0"));
  run(1.8);  // the logo and the play button have grown in, the side buttons slid in
  expectInside("main/playbtn");
  expectInside("main/bible");
  expectInside("main/Logo/title");
  for (const char* button : {"main/bible", "main/settings", "main/daily", "main/stats"}) {
    View* v = screenView(button);
    ASSERT_NE(v, nullptr) << button;
    EXPECT_TRUE(v->activeInHierarchy()) << button << " is shown, as in the game";
    expectInside(button);
  }
  save("home");
}

INSTANTIATE_TEST_SUITE_P(Sizes, HomeScreenshotTest,
                         ::testing::Values(Shot{540, 960}, Shot{1080, 2400}, Shot{1920, 1080}));

class HomePanelShotTest : public HomeScreenshotTest {};

TEST_P(HomePanelShotTest, TheQuitPanelAndTheNewLevelsNotice) {
  prefs().setInt("BeforeExtandMaxEnglishLevels", 1915);
  prefs().setInt("MaxEnglishLevels", 2360);
  prefs().setInt(ShareClass::FINISHNUM(), 1915);
  prefs().setInt(ShareClass::NOWL(), 1914);
  ASSERT_TRUE(screens_->load("Start_0"));
  run(1.8);
  expectInside("main/newLevels");
  save("home_new_levels");
  input_.backPressed();
  run(0.6);
  expectInside("MaskPanel/Theme_quit");
  save("home_quit");
}

INSTANTIATE_TEST_SUITE_P(Phone, HomePanelShotTest, ::testing::Values(Shot{540, 960}));

}  // namespace
}  // namespace lantern::testing
