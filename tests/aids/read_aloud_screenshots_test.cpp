// Pictures of the speaker buttons as a player sees them at a phone's size: beside the page's
// reference on the level-complete panel, and on a word's meanings. They go to
// $LANTERN_SCREENSHOT_DIR when set (docs/screenshots is made that way), else the build folder.
#include <cstdlib>
#include <filesystem>

#include "aids/finish_parent.h"
#include "aids/theme_finishpanl.h"
#include "dictionary/dictionary_panels.h"
#include "dictionary/dictionary_value.h"
#include "platform/audio/speech.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/ui/button.h"
#include "play/controller_test_support.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

// Picks the folder from the environment at each call, and falls back to the system's temporary
// folder when neither variable is set.
std::filesystem::path shotDir() {
  if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) return dir;
  const char* build = std::getenv("LANTERN_BUILD_DIR");
  return std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
         "screenshots";
}

class ReadAloudScreenshotTest : public ControllerTest {
 protected:
  void save(const std::string& name) {
    SceneRenderer scene(engine_, renderer_);
    scene.renderNow();
    std::filesystem::create_directories(shotDir());
    ASSERT_TRUE(renderer_.saveScreenshot(shotDir() / name));
  }
  OffscreenRenderer renderer_{540, 960};
  // The two null arguments leave the service without an audio output or an engine, which is enough
  // here because the test draws the buttons and never presses them.
  SpeechService speech_{std::make_unique<NullSynth>(), nullptr, nullptr};
};

TEST_F(ReadAloudScreenshotTest, DrawsTheSpeakerButtons) {
  ASSERT_TRUE(renderer_.ok());
  // Lets the service settle before any screen asks whether speech is available.
  speech_.waitIdle();
  content({"CAT-CAT;ACT", "DOG-GOD;DOG"});
  // The fields are chapter, verse, level range, masked text and full text. The letters blanked out
  // are those of CAT and DOG, the words of levels 0 and 1, which the range 0:1 names.
  bible("Genesis Chapter 11#Verse 31 (1/2)#0:1#___ _re__e_ _he e_r_h#God created the earth\n");
  ASSERT_TRUE(DictionaryValue::load(
      R"([{"word": "CAT", "meanPart": [{"type": "n.", "mean": [{"meanAndex": ["a small domesticated feline", "the cat sat"]}]}]}])"));
  platform().speech = &speech_;
  prefs().setInt("PlayGuide", 1);
  renderer_.fitToOutput();
  std::make_unique<SceneRenderer>(engine_, renderer_).reset();
  input_.setCanvasMapping(renderer_.mapping());
  ShareClass::level = 0;
  open();
  run(0.5);
  // The meanings are opened while the level is still unfinished, so this popup has to be dismissed
  // before the words are released below.
  ASSERT_NE(DictionaryPanl::Open("CAT", {}), nullptr);
  run(1.0);
  auto* meanings = dynamic_cast<DictionaryPanl*>(tanchuang::nowPopup());
  ASSERT_NE(meanings, nullptr);
  ASSERT_TRUE(meanings->speakButton->view().activeInHierarchy());
  save("dictionary_speaker_540x960.png");
  meanings->guan();
  run(1.0);
  // Level 0 consists of exactly these two words, so both are needed to bring up the level-complete
  // panel.
  release("CAT");
  release("ACT");
  run(12.0);
  auto* panel = dynamic_cast<theme_finishpanl*>(finishparent::Instance.get());
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->speakButton->view().activeInHierarchy());
  save("finish_panel_speaker_540x960.png");
  // The platform was given the address of a fixture member, so the pointer is cleared before that
  // member is destroyed.
  platform().speech = nullptr;
}

}  // namespace
}  // namespace lantern::testing
