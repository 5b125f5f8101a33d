// The level core's judging of a released swipe and the layout of a large board.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "aids/hintshake_p.h"
#include "budget.h"
#include "platform/anim/tween_runner.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphic.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "play/board_layout.h"
#include "play/game_scene.h"
#include "play/tishi.h"
#include "play/word_parent.h"
#include "play/xs_text_p.h"
#include "state/generalfunction.h"

namespace lantern {
namespace {

// A level screen built by hand: the judge, its preview, toast and mask, and one cell per letter.
struct BoardRig {
  FakeClock clock;
  Engine engine{clock};
  TweenRunner tweens{engine};
  std::unique_ptr<Preferences> prefs = Preferences::inMemory();
  GameScene* scene = nullptr;

  explicit BoardRig(const std::vector<std::string>& words) {
    Engine::resetStatics();
    platform() = Platform{};
    platform().engine = &engine;
    platform().prefs = prefs.get();
    prefs->setInt("HintGuide1_0", 1);  // the hint guide is not due: a miss shakes the preview
    View& root = engine.root().createChild("Game_0");
    root.setActive(false);
    View& mask = root.createChild("MaskPanel");
    mask.addComponent<Image>();
    mask.setActive(false);
    View& panel = root.createChild("WordPanel");
    View& preview = root.createChild("preview");
    View& box = preview.createChild("box");
    auto& text = preview.addComponent<xsTextP>();
    text.rect = &box;
    View& toast = root.createChild("toast");
    toast.addComponent<tishi>();
    scene = &root.addComponent<GameScene>();
    scene->MaskPanel = &mask;
    scene->xText = &text;
    std::vector<std::string> sorted = words;
    Generalfunction::cipaixu(sorted);
    scene->wordStr = sorted;
    for (const std::string& w : sorted) {
      std::vector<WordParent*> cells;
      for (std::size_t i = 0; i < w.size(); ++i) {
        View& cell = panel.createChild("cell");
        cell.createChild("frame");
        cell.createChild("letter");
        cells.push_back(&cell.addComponent<WordParent>());
      }
      scene->valuearr.push_back(cells);
      scene->wordLength.push_back(static_cast<int>(w.size()));
    }
    root.setActive(true);
    Generalfunction::setPanV({1015, 860});
  }
  ~BoardRig() {
    engine.clearScreen();
    engine.frame();
    Engine::resetStatics();
    platform() = Platform{};
  }
};

const std::vector<std::string> kFourteen = {"ACE",   "ARE",   "CAR",   "EAR",   "ERA",
                                            "RACE",  "CARE",  "ACRE",  "TRACE", "CRATE",
                                            "REACT", "CATER", "CARET", "TRACER"};

// A released word that is not on the board: looked up by length and in the list, the bonus panel
// asked, the miss counted and the preview's error shake started.
void BM_JudgeSwipe(benchmark::State& state) {
  BoardRig rig(kFourteen);
  GameScene& s = *rig.scene;
  for (auto _ : state) {
    s.xText->str = "RECTA";
    s.panduan();
  }
  if (HintshakeP::cuowunum != static_cast<int>(state.iterations())) {
    state.SkipWithError("swipes not judged as misses");
  }
}
BENCHMARK(BM_JudgeSwipe)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_JudgeSwipe, 5000);

// A word found before: the found list searched, sound 8, and the shake of its five cells.
void BM_JudgeSwipeFoundBefore(benchmark::State& state) {
  BoardRig rig(kFourteen);
  GameScene& s = *rig.scene;
  s.vstrF.push_back("TRACE");
  for (auto _ : state) {
    s.xText->str = "TRACE";
    s.panduan();
  }
}
BENCHMARK(BM_JudgeSwipeFoundBefore)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_JudgeSwipeFoundBefore, 5000);

// Column choice, cell size and every cell of a 14-word board sized and placed.
void BM_LayoutFourteenWordBoard(benchmark::State& state) {
  BoardRig rig(kFourteen);
  GameScene& s = *rig.scene;
  float size = 0;
  for (auto _ : state) {
    size = Generalfunction::instance().initValue(s.valuearr);
    benchmark::DoNotOptimize(size);
  }
  if (size <= 0) state.SkipWithError("no cell size");
  state.counters["cells"] = 63;
}
BENCHMARK(BM_LayoutFourteenWordBoard)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_LayoutFourteenWordBoard, 50000);

}  // namespace
}  // namespace lantern
