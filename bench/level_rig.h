/*
 * Builds a level screen in memory and advances it by hand, a sixtieth of a second per frame. The
 * constructor wires engine, templates, screens and input together, publishes them through the
 * global platform(), chooses a level, loads Game_0 and runs two seconds of frames. Callers check
 * ready, then feed the input and call frame or step. platform() and the game's statics belong to
 * the whole process, so one rig must be gone before the next is built.
 */
#pragma once
// A level screen for benchmarks: the shipped content and Bible, the real templates and components,
// a null renderer and a fake clock. It opens on the first shipped level of seven letters unless a
// level is given.
#include <memory>

#include "app/game_components.h"
#include "ads/new_celue.h"
#include "bible/read_bible.h"
#include "platform/anim/tween_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/screens.h"
#include "platform/ui/templates.h"
#include "play/board_components.h"
#include "shell/sound_players.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"

namespace lantern::bench {

inline constexpr double kFrame = 1.0 / 60;

struct PanelRig {
  FakeClock clock;
  Engine engine{clock};
  TweenRunner tweens{engine};
  InputSystem input{engine};
  std::unique_ptr<Preferences> prefs = Preferences::inMemory();
  Resources resources{defaultResourceRoot()};
  ComponentRegistry registry;
  std::unique_ptr<TemplateLibrary> templates;
  std::unique_ptr<ScreenManager> screens;
  NullRenderer renderer;
  std::unique_ptr<SceneRenderer> scene;
  bool ready = false;

  // `level` -1: the first level of seven letters. `returning`: a player who has seen every
  // first-time guide (none opens over the level).
  explicit PanelRig(int level = -1, bool returning = false) {
    Engine::resetStatics();
    resetGraphicsAssets(&resources);
    registerGameComponents(registry);
    templates = std::make_unique<TemplateLibrary>(resources, registry, nullptr);
    screens = std::make_unique<ScreenManager>(engine, *templates);
    screens->attachInput(input);
    // These are raw pointers to the rig's own members, so they hold only while it lives; the
    // destructor blanks them last.
    platform() = Platform{};
    platform().engine = &engine;
    platform().prefs = prefs.get();
    platform().resources = &resources;
    platform().templates = templates.get();
    platform().screens = screens.get();
    platform().input = &input;
    scene = std::make_unique<SceneRenderer>(engine, renderer);
    ReadPuzzle::startupSteps.bible = [] { ReadBible::init(); };
    NewCelue::single.readShipped();
    ShareClass::MaxEnglishLevel = static_cast<int>(ReadPuzzle::levelword.size());
    prefs->setInt("PlayGuide", 1);
    if (returning) {
      prefs->setInt("HintGuide1_0", 1);
      prefs->setInt("KeyGuide1_0", -1);
      prefs->setInt("MulHintLevel1_0", -1);
    }
    ShareClass::level = level;
    // Searches only when level is negative. With no match ShareClass::level stays negative, so the
    // load below is skipped and ready stays false.
    for (std::size_t i = 0; level < 0 && i < ReadPuzzle::levelword.size(); ++i) {
      if (ReadPuzzle::lettersOf(ReadPuzzle::levelword[i]).size() == 7) {
        ShareClass::level = static_cast<int>(i);
        break;
      }
    }
    prefs->setInt(ShareClass::FINISHNUM(), ShareClass::level);
    ready = ShareClass::level >= 0 && screens->load("Game_0");
    step(2.0);
  }
  ~PanelRig() {
    ReadPuzzle::startupSteps.bible = nullptr;
    scene.reset();
    screens.reset();
    engine.clearScreen();
    // Runs one more frame after the clear, while the templates, resources and platform() pointers
    // still exist.
    engine.frame();
    Engine::resetStatics();
    templates.reset();
    resetGraphicsAssets();
    platform() = Platform{};
  }
  void step(double seconds) {
    // Adding a half rounds to the nearest frame: 2.0 seconds gives 120.5, cut to 120. Without it a
    // quotient just under a whole number would lose a frame.
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) frame();
  }
  void frame() {
    clock.step(kFrame);
    engine.frame();
  }
};

}  // namespace lantern::bench
