// The level's completion: reading the shipped Bible text at start-up, the level-complete panel's
// first frame (its template, seven keys and the longest page laid out), and a frame of the panel
// with a copy of every letter of a seven-letter wheel in the air.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ads/new_celue.h"
#include "aids/theme_finishpanl.h"
#include "bible/read_bible.h"
#include "budget.h"
#include "platform/anim/tween_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/screens.h"
#include "platform/ui/templates.h"
#include "play/board_components.h"
#include "play/game2_control.h"
#include "shell/panel_components.h"
#include "shell/sound_players.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"

namespace lantern {
namespace {

constexpr double kFrame = 1.0 / 60;

void BM_ReadBibleInitShipped(benchmark::State& state) {
  auto prefs = Preferences::inMemory();
  Resources resources(defaultResourceRoot());
  const Platform saved = platform();
  platform().prefs = prefs.get();
  platform().resources = &resources;
  for (auto _ : state) {
    ReadBible::init();
    benchmark::DoNotOptimize(ReadBible::all.size());
  }
  if (ReadBible::all.empty() || !ReadBible::problems().empty())
    state.SkipWithError("the shipped Bible text did not read cleanly");
  state.counters["pages"] = static_cast<double>(ReadBible::all.size());
  Engine::resetStatics();
  platform() = saved;
}
BENCHMARK(BM_ReadBibleInitShipped)->Unit(benchmark::kMicrosecond);
// A tenth of the start-up budget for all content.
LANTERN_BUDGET(BM_ReadBibleInitShipped, 10e6);

// The level screen on the first shipped level of seven letters, with the shipped Bible.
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

  PanelRig() {
    Engine::resetStatics();
    resetGraphicsAssets(&resources);
    registerBuiltinComponents(registry);
    registerShellComponents(registry);
    registerPanelComponents(registry);
    registerPlayComponents(registry);
    templates = std::make_unique<TemplateLibrary>(resources, registry, nullptr);
    screens = std::make_unique<ScreenManager>(engine, *templates);
    screens->attachInput(input);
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
    for (std::size_t i = 0; i < ReadPuzzle::levelword.size(); ++i) {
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
    engine.frame();
    Engine::resetStatics();
    templates.reset();
    resetGraphicsAssets();
    platform() = Platform{};
  }
  void step(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) frame();
  }
  void frame() {
    clock.step(kFrame);
    engine.frame();
  }
};

const std::string& longestPage() {
  static std::string longest;
  for (const auto& page : ReadBible::all) {
    if (page[4].size() > longest.size()) longest = page[4];
  }
  return longest;
}

void BM_FinishPanelFirstFrame(benchmark::State& state) {
  PanelRig rig;
  if (!rig.ready || ReadBible::all.empty()) {
    state.SkipWithError("no level screen or Bible text");
    return;
  }
  const std::string page = longestPage();
  View& holder = rig.engine.root().createChild("holder");
  holder.setActive(false);
  for (auto _ : state) {
    View* v = rig.templates->instantiate("Prefabs\\theme\\Theme_finishpanl", holder);
    auto* panel = v ? v->getComponent<theme_finishpanl>() : nullptr;
    if (!panel) {
      state.SkipWithError("the panel's template did not build");
      break;
    }
    for (int k = 0; k < 7; ++k) {
      View* key = rig.templates->instantiate(panel->keyItem, panel->KeyRoot->view());
      if (auto* fk = key ? key->getComponent<FinishKey>() : nullptr) fk->setLetter(U'A' + k);
    }
    panel->KeyRoot->forceLayout();
    panel->contentText->setText(page);
    panel->contentText->setLineSpacing(theme_finishpanl::lineSpacingFor(page.size()));
    benchmark::DoNotOptimize(panel->contentText->layout().size);
    state.PauseTiming();
    v->destroy();
    rig.engine.frame();
    state.ResumeTiming();
  }
  state.counters["pageChars"] = static_cast<double>(page.size());
}
BENCHMARK(BM_FinishPanelFirstFrame)->Unit(benchmark::kMicrosecond);
// A fifth of a 60 Hz frame for building the panel before it first shows.
LANTERN_BUDGET(BM_FinishPanelFirstFrame, 3.3e6);

void BM_FinishPanelFrameSevenLettersFlying(benchmark::State& state) {
  PanelRig rig;
  if (!rig.ready || !finishparent::Open()) {
    state.SkipWithError("the panel did not open");
    return;
  }
  rig.frame();
  auto* panel = dynamic_cast<theme_finishpanl*>(finishparent::Instance.get());
  if (!panel || panel->keyList.size() != 7) {
    state.SkipWithError("no panel with seven keys");
    return;
  }
  long frame = 0;
  int inAir = 0;
  for (auto _ : state) {
    // Every 1.2 s (a flight and its settling) each key sends its letter to three places.
    if (frame % 72 == 0) {
      for (std::size_t k = 0; k < panel->keyList.size(); ++k) {
        for (int i = 0; i < 3; ++i) {
          const Vec2 at = panel->contentText->characterWorldPosition(static_cast<int>(k * 9 + i));
          ++inAir;
          panel->keyList[k]->SendKey({at.x, at.y, 0}, U'A' + static_cast<char32_t>(k),
                                     panel->Source->view(), panel->contentText,
                                     [&inAir] { --inAir; });
        }
      }
    }
    rig.frame();
    ++frame;
  }
  state.counters["tweens"] = static_cast<double>(rig.tweens.activeCount());
}
BENCHMARK(BM_FinishPanelFrameSevenLettersFlying)->Unit(benchmark::kMicrosecond);
// The busy-frame budget: well under a millisecond of update for 21 letters in the air.
LANTERN_BUDGET(BM_FinishPanelFrameSevenLettersFlying, 500000);

}  // namespace
}  // namespace lantern
