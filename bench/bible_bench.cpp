// The chapter browser on the shipped Bible over the level screen: opening the page view of the
// longest section (its template, the pages on screen filled, one frame), and a frame while that
// list scrolls, views handed from the rows that leave to the rows that come in.
#include <benchmark/benchmark.h>

#include "bible/bible_panels.h"
#include "bible/recycled_list.h"
#include "budget.h"
#include "level_rig.h"
#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "shell/tanchuang.h"
#include "state/share_event.h"

namespace lantern {
namespace {

using bench::PanelRig;

// The longest section's node; the rig's level is the first level of its middle page.
SectionNode longestSection() {
  SectionNode best;
  for (const auto& [title, node] : ReadBible::SectionDic())
    if (node.lineCount > best.lineCount) best = node;
  return best;
}

int middleLevel() {
  Resources resources(defaultResourceRoot());
  auto prefs = Preferences::inMemory();
  const Platform saved = platform();
  platform().resources = &resources;
  platform().prefs = prefs.get();
  ReadBible::init();
  const SectionNode node = longestSection();
  const int level = ReadBible::rangeOf(node.startLine + node.lineCount / 2).first;
  Engine::resetStatics();
  platform() = saved;
  return level;
}

void BM_GenesisOpenLongestSection(benchmark::State& state) {
  PanelRig rig(middleLevel());
  const SectionNode node = longestSection();
  if (!rig.ready || node.lineCount == 0) {
    state.SkipWithError("no level screen or Bible text");
    return;
  }
  int built = 0;
  for (auto _ : state) {
    Genesis::currentLine = node.startLine + node.lineCount / 2;
    View* v = Genesis::Open();
    rig.frame();  // its first frame: the header filled, the pages on screen built
    auto* g = v ? v->getComponent<Genesis>() : nullptr;
    if (!g) {
      state.SkipWithError("the page view did not open");
      break;
    }
    RecycledList& list = *g->pageRoot->getComponent<RecycledList>();
    built = list.builtViews();
    // The text of every page on screen laid out, as its first drawing does.
    for (int i = 0; i < node.lineCount; ++i) {
      if (View* page = list.viewFor(i))
        for (Text* t : page->getComponentsInChildren<Text>())
          benchmark::DoNotOptimize(t->layout().size);
    }
    state.PauseTiming();
    v->destroy();
    ShareEvent::MaskPanelset(false);
    rig.frame();
    state.ResumeTiming();
  }
  state.counters["pages"] = node.lineCount;
  state.counters["views"] = built;
}
BENCHMARK(BM_GenesisOpenLongestSection)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_GenesisOpenLongestSection, 5e6);

void BM_GenesisScrollFrame(benchmark::State& state) {
  PanelRig rig(middleLevel());
  const SectionNode node = longestSection();
  Genesis::currentLine = node.startLine;
  View* v = rig.ready ? Genesis::Open() : nullptr;
  rig.step(0.6);
  auto* g = v ? v->getComponent<Genesis>() : nullptr;
  if (!g) {
    state.SkipWithError("the page view did not open");
    return;
  }
  RecycledList& list = *g->pageRoot->getComponent<RecycledList>();
  // A steady fling: 40 units a frame (2,400 a second), back and forth between the ends.
  float offset = 0;
  float speed = 40;
  for (auto _ : state) {
    offset += speed;
    if (offset > list.maxOffset() || offset < 0) {
      speed = -speed;
      offset += 2 * speed;
    }
    RectTransform& r = g->pageRoot->rect();
    r.setAnchoredPosition({r.anchoredPosition().x, offset});
    rig.frame();
    // A page handed a new row lays its text out again, as drawing it would.
    for (Text* t : g->pageRoot->getComponentsInChildren<Text>())
      benchmark::DoNotOptimize(t->layout().size);
  }
  state.counters["views"] = list.builtViews();
}
BENCHMARK(BM_GenesisScrollFrame)->Unit(benchmark::kMicrosecond);
// The busy-frame budget: well under a millisecond of update and draw submission.
LANTERN_BUDGET(BM_GenesisScrollFrame, 1e6);

}  // namespace
}  // namespace lantern
