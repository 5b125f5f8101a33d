// The level screen at work: a whole frame of a busy level (cells filling, tiles flying, a swipe
// path following the finger) drawn by the null renderer and by the offscreen one, and the set-up
// of a fourteen-word level.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "ads/new_celue.h"
#include "budget.h"
#include "platform/anim/tween_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/screens.h"
#include "platform/ui/templates.h"
#include "play/board_components.h"
#include "play/game2_control.h"
#include "play/key_parent.h"
#include "play/value_keyarry.h"
#include "play/word_parent.h"
#include "play/xs_text_p.h"
#include "rewards/scjinbi.h"
#include "shell/sound_players.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"

namespace lantern {
namespace {

constexpr double kFrame = 1.0 / 60;

// The shipped level screen on the first shipped level of seven letters and fourteen words.
struct LevelRig {
  FakeClock clock;
  Engine engine{clock};
  TweenRunner tweens{engine};
  InputSystem input{engine};
  std::unique_ptr<Preferences> prefs = Preferences::inMemory();
  Resources resources{defaultResourceRoot()};
  ComponentRegistry registry;
  std::unique_ptr<TemplateLibrary> templates;
  std::unique_ptr<ScreenManager> screens;
  std::unique_ptr<SceneRenderer> scene;
  Game2Control* control = nullptr;

  explicit LevelRig(Renderer& renderer) {
    Engine::resetStatics();
    resetGraphicsAssets(&resources);
    registerGameComponents(registry);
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
    input.setCanvasMapping(renderer.mapping());

    NewCelue::single.readShipped();
    ReadPuzzle::initLanguage(0);
    NewCelue::initEnableEnglishLevels(static_cast<int>(ReadPuzzle::levelword.size()));
    prefs->setInt("PlayGuide", 1);
    ShareClass::level = busyLevel();
    prefs->setInt(ShareClass::FINISHNUM(), ShareClass::level);
    if (ShareClass::level < 0 || !screens->load("Game_0")) return;
    step(2.0);  // the sweep and the keys' entry
    control = dynamic_cast<Game2Control*>(GameScene::single.get());
  }

  ~LevelRig() {
    scene.reset();
    screens.reset();
    engine.clearScreen();
    engine.frame();
    Engine::resetStatics();
    templates.reset();
    resetGraphicsAssets();
    platform() = Platform{};
  }

  static int busyLevel() {
    for (std::size_t i = 0; i < ReadPuzzle::levelword.size(); ++i) {
      const std::string& line = ReadPuzzle::levelword[i];
      std::size_t dash = line.find('-');
      if (dash != 7) continue;
      std::string_view words = std::string_view(line).substr(dash + 1);
      words = words.substr(0, words.find('-'));
      if (std::count(words.begin(), words.end(), ';') == 13) return static_cast<int>(i);
    }
    return -1;
  }

  void step(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) frame();
  }
  void frame() {
    clock.step(kFrame);
    engine.frame();
  }

  Vec2 keyAt(int i) const {
    Vec3 p = control->keylist[static_cast<std::size_t>(i)]->view().rect().worldPosition();
    return {p.x, p.y};
  }
};

// One frame with every kind of motion the level has: a swipe held over three keys with the
// finger moving (the path is rebuilt each frame), and a word found every half second (its tiles
// fly to the board and its cells fill and pop), so several fills overlap.
void busyFrames(benchmark::State& state, Renderer& renderer) {
  LevelRig rig(renderer);
  if (!rig.control) {
    state.SkipWithError("no level of seven letters and fourteen words");
    return;
  }
  Game2Control& c = *rig.control;
  rig.input.pointerDown(rig.keyAt(0));
  rig.frame();
  rig.input.pointerMove(rig.keyAt(1));
  rig.frame();
  rig.input.pointerMove(rig.keyAt(2));
  rig.frame();
  const Vec2 finger = rig.keyAt(2);
  long frame = 0;
  for (auto _ : state) {
    if (frame % 30 == 0) {
      const int word = static_cast<int>((frame / 30) % static_cast<long>(c.wordStr.size()));
      for (WordParent* cell : c.valuearr[static_cast<std::size_t>(word)]) cell->setValue("", 0);
      c.vfnum = 0;  // the level never ends
      c.xText->Texttest(c.wordStr[static_cast<std::size_t>(word)]);
      c.zhengque(word);
    }
    rig.input.pointerMove(finger + Vec2{static_cast<float>(frame % 20) * 3.0f, -40.0f});
    rig.frame();
    ++frame;
  }
  if (KeyParent::keys.size() != 3) state.SkipWithError("the swipe was lost");
  state.counters["tweens"] = static_cast<double>(rig.tweens.activeCount());
  state.counters["drawItems"] = static_cast<double>(rig.scene->lastDrawList().size());
}

void BM_BusyLevelFrameNullRenderer(benchmark::State& state) {
  NullRenderer renderer;
  busyFrames(state, renderer);
}
BENCHMARK(BM_BusyLevelFrameNullRenderer)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_BusyLevelFrameNullRenderer, 500000);

void BM_BusyLevelFrameOffscreen540x960(benchmark::State& state) {
  OffscreenRenderer renderer(540, 960);
  renderer.scaler().setMatch(1);
  busyFrames(state, renderer);
}
BENCHMARK(BM_BusyLevelFrameOffscreen540x960)->Unit(benchmark::kMicrosecond);
// Half a 60 Hz frame for the whole busy level, drawn by the software renderer.
LANTERN_BUDGET(BM_BusyLevelFrameOffscreen540x960, 8e6);

// A frame of the level screen while ten coins fly to the counter: a grant of 50 coins from the
// board every half second (each launches ten coins over a second, each flying half a second), so
// two grants overlap and about ten coins are in the air, counting the number up and pulsing the
// halo as they land.
void BM_LevelFrameTenCoinsInFlight(benchmark::State& state) {
  NullRenderer renderer;
  LevelRig rig(renderer);
  scjinbi* counter = scjinbi::single.get();
  if (!rig.control || !counter) {
    state.SkipWithError("no level screen with a coin counter");
    return;
  }
  View* from = &rig.control->valuearr.front().front()->view();
  long frame = 0;
  double inFlight = 0;
  for (auto _ : state) {
    if (frame % 30 == 0) counter->addcoin(50, from, 0, false);
    rig.frame();
    int flying = 0;
    for (const auto& child : counter->view().children()) {
      if (child->getComponent<CoinArc>() && !child->isDestroyed()) ++flying;
    }
    inFlight += flying;
    ++frame;
  }
  state.counters["coinsInFlight"] = frame ? inFlight / static_cast<double>(frame) : 0;
}
BENCHMARK(BM_LevelFrameTenCoinsInFlight)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_LevelFrameTenCoinsInFlight, 500000);

// The set-up of the next level on a screen that has played one: the last level's animations run
// out and the pools take back their cells and keys (untimed), then initGame builds the board and
// the wheel and restores progress.
void BM_InitGameFourteenWords(benchmark::State& state) {
  NullRenderer renderer;
  LevelRig rig(renderer);
  if (!rig.control) {
    state.SkipWithError("no level of seven letters and fourteen words");
    return;
  }
  Game2Control& c = *rig.control;
  valueKeyarry& pools = *valueKeyarry::single.get();
  for (auto _ : state) {
    state.PauseTiming();
    rig.step(1.5);
    for (KeyParent* key : c.keylist) pools.clearK(key);
    for (const auto& cells : c.valuearr) {
      for (WordParent* cell : cells) pools.clearV(cell);
    }
    c.keylist.clear();
    state.ResumeTiming();
    c.initGame();
  }
  if (c.wordStr.size() != 14 || c.keylist.size() != 7) state.SkipWithError("wrong level set up");
}
BENCHMARK(BM_InitGameFourteenWords)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_InitGameFourteenWords, 1000000);

}  // namespace
}  // namespace lantern
