// The level's completion: reading the shipped Bible text at start-up, the level-complete panel's
// first frame (its template, seven keys and the longest page laid out), and a frame of the panel
// with a copy of every letter of a seven-letter wheel in the air.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game_components.h"
#include "ads/new_celue.h"
#include "aids/theme_finishpanl.h"
#include "bible/read_bible.h"
#include "budget.h"
#include "level_rig.h"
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
#include "shell/sound_players.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"

namespace lantern {
namespace {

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

using bench::kFrame;
using bench::PanelRig;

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
