// Pictures of the option panels as a player sees them (offscreen, 540 x 960) over the plain test
// background: settings, pause, the help panel's first page mid-demonstration and its second
// page, and the quit confirmation. They go to $LANTERN_SCREENSHOT_DIR when set (docs/screenshots
// is made that way), else the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "panel_test_support.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "shell/help_parent.h"
#include "shell/pause_parent.h"
#include "shell/quit_panl.h"
#include "shell/theme_setting.h"

namespace lantern {
namespace {

using testing::PanelTest;

std::filesystem::path shotDir() {
  if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) return dir;
  const char* build = std::getenv("LANTERN_BUILD_DIR");
  return std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
         "screenshots";
}

class OptionPanelShots : public PanelTest {
 protected:
  OptionPanelShots() : PanelTest("assets/Resources") {
    prefs_->setInt("SoundState", 1);
    prefs_->setInt("MusicState", 0);
    prefs_->setInt("NoticeState", 1);
  }
  void shoot(const std::string& name) {
    OffscreenRenderer renderer(540, 960);
    ASSERT_TRUE(renderer.ok());
    renderer.fitToOutput();
    SceneRenderer scene(*engine_, renderer);
    scene.renderNow();
    std::filesystem::create_directories(shotDir());
    ASSERT_TRUE(renderer.saveScreenshot(shotDir() / (name + "_540x960.png")));
  }
};

TEST_F(OptionPanelShots, DrawsSettingsPauseHelpAndQuit) {
  ASSERT_NE(theme_Setting::Open(), nullptr);
  run(0.5);
  shoot("settings_panel");
  tanchuang::BackKey([] {});
  run(0.5);
  ASSERT_NE(PauseParent::Open(), nullptr);
  run(0.5);
  shoot("pause_panel");
  tanchuang::BackKey([] {});
  run(0.5);
  View* help = helpParent::Helpbtn();
  ASSERT_NE(help, nullptr);
  // The first page mid-demonstration: the hand on its way to the third key, two cells filled.
  run(3.8);
  shoot("help_demonstration");
  help->getComponent<helpParent>()->Buttonadd(1);
  run(0.6);
  shoot("help_page_2");
  tanchuang::BackKey([] {});
  run(0.5);
  ASSERT_NE(quitPanl::open(), nullptr);
  run(0.5);
  shoot("quit_panel");
}

}  // namespace
}  // namespace lantern
