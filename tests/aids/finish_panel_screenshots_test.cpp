// Pictures of the level-complete panel as a player sees it, drawn offscreen at a phone's and a
// tall phone's size: a page in the middle of its reveal (letters in the air) and a completed page
// burnt in with its chapter gift open. They go to $LANTERN_SCREENSHOT_DIR when set
// (docs/screenshots is made that way), else the build folder.
#include <cstdlib>
#include <filesystem>

#include "aids/theme_finishpanl.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/text.h"
#include "play/controller_test_support.h"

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
  bool complete;  // the page's last level, else its first
};

class FinishPanelScreenshotTest : public ControllerTest,
                                  public ::testing::WithParamInterface<Shot> {};

TEST_P(FinishPanelScreenshotTest, DrawsThePanel) {
  const Shot shot = GetParam();
  shippedContent();
  // The first page of at least three levels whose first level reveals several letters.
  int page = -1;
  for (std::size_t p = 0; p < ReadBible::all.size() && page < 0; ++p) {
    const auto [first, last] = ReadBible::rangeOf(static_cast<int>(p));
    if (last - first < 2) continue;
    page = static_cast<int>(p);
  }
  ASSERT_GE(page, 0);
  const auto [first, last] = ReadBible::rangeOf(page);
  const int level = shot.complete ? last : first;
  prefs().setInt("PlayGuide", 1);
  // The first-time guides are seen: these pictures are of the screen itself.
  prefs().setInt("HintGuide1_0", 1);
  prefs().setInt("MulHintLevel1_0", -1);
  prefs().setInt("KeyGuide1_0", -1);
  // The levels of the page before this one, completed: their letters are in the store.
  for (int l = first; l < level; ++l) {
    ASSERT_TRUE(ReadPuzzle::readGuan(l));
    ShareClass::level = l;
    ReadBible::RecordLevel(ReadPuzzle::lettersOf(ReadPuzzle::puzzleW));
  }
  prefs().setInt(ShareClass::FINISHNUM(), level);
  ShareClass::level = level;

  OffscreenRenderer renderer(shot.width, shot.height);
  ASSERT_TRUE(renderer.ok());
  renderer.fitToOutput();
  std::make_unique<SceneRenderer>(engine_, renderer).reset();
  input_.setCanvasMapping(renderer.mapping());
  Game2Control& c = open();
  run(1.0);
  const std::vector<std::string> words = c.wordStr;
  for (const std::string& w : words) release(w);
  theme_finishpanl* panel = nullptr;
  for (int i = 0; i < 400 && !panel; ++i) {
    frame();
    panel = dynamic_cast<theme_finishpanl*>(finishparent::Instance.get());
  }
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->reveal().hasPage);
  if (shot.complete) {
    for (int i = 0; i < 2000 && !panel->revealDone(); ++i) frame();
    run(4.6);  // the chapter bar, the box opening and the coins on their way
    EXPECT_TRUE(panel->heziAnim->activeSelf());
    EXPECT_TRUE(panel->nextflag);
  } else {
    ASSERT_GE(panel->reveal().added.size(), 2u);
    run(0.7 + 0.7 + 0.5);  // the first key's letters have landed, the second key's are flying
    EXPECT_FALSE(panel->revealDone());
  }
  SceneRenderer scene(engine_, renderer);
  scene.renderNow();
  const std::string name = std::string(shot.complete ? "finish_page_complete" : "finish_reveal") +
                           "_" + std::to_string(shot.width) + "x" + std::to_string(shot.height) +
                           ".png";
  std::filesystem::create_directories(shotDir());
  ASSERT_TRUE(renderer.saveScreenshot(shotDir() / name));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FinishPanelScreenshotTest,
                         ::testing::Values(Shot{540, 960, false}, Shot{1080, 2400, false},
                                           Shot{540, 960, true}, Shot{1080, 2400, true}));

}  // namespace
}  // namespace lantern::testing
