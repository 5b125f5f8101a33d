// The level aids' per-press work: choosing the cell a hint reveals on a large board, and
// classifying a word against the level with the most bonus words.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "aids/epanl.h"
#include "aids/hint_order.h"
#include "budget.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "play/word_parent.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"

namespace lantern {
namespace {

// Fourteen words of three to seven letters, as the largest boards have.
const std::vector<std::string> kBoard = {"ARE",   "EAR",   "ERA",    "SEA",    "TEA",
                                         "RATE",  "SEAT",  "STAR",   "TEAR",   "RATES",
                                         "STARE", "TEARS", "ARREST", "STARTER"};

// The worst search there is: a resumed level (the cursor back at the start) whose cells are all
// shown but the very last one, so the search walks every column of every word.
void BM_HintCellChoice14Words(benchmark::State& state) {
  FakeClock clock;
  Engine engine{clock};
  View& root = engine.root().createChild("board");
  std::vector<std::vector<WordParent*>> cells;
  for (const std::string& w : kBoard) {
    std::vector<WordParent*> word;
    for (std::size_t i = 0; i < w.size(); ++i) {
      WordParent& cell = root.createChild("cell").addComponent<WordParent>();
      cell.Vtype = 2;
      word.push_back(&cell);
    }
    cells.push_back(std::move(word));
  }
  cells.back().back()->Vtype = 0;
  for (auto _ : state) {
    Point cursor;
    auto found = nextHintCell(cells, 7, cursor);
    benchmark::DoNotOptimize(found);
  }
  if (!nextHintCell(cells, 7, *std::make_unique<Point>()))
    state.SkipWithError("the last cell was not found");
}
BENCHMARK(BM_HintCellChoice14Words)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_HintCellChoice14Words, 20e3);

// containtype on the longest bonus line of the shipped content, every bonus word already found:
// a word that is none of them (a full pass over the list) and one found before (both lists).
void BM_ContaintypeLongestBonusLine(benchmark::State& state) {
  auto prefs = Preferences::inMemory();
  Resources resources(defaultResourceRoot());
  const Platform saved = platform();
  platform().prefs = prefs.get();
  platform().resources = &resources;
  Engine::resetStatics();
  ReadPuzzle::initLanguage(0);
  std::string longest;
  for (const auto& [letters, words] : ReadPuzzle::Dic) {
    if (words.size() > longest.size()) longest = words;
  }
  if (longest.empty()) {
    state.SkipWithError("no bonus words in the shipped content");
    platform() = saved;
    return;
  }
  FakeClock clock;
  Engine engine{clock};
  platform().engine = &engine;
  View& holder = engine.root().createChild("BonusPanel");
  holder.setActive(false);
  Epanl& panel = holder.addComponent<Epanl>();
  std::size_t start = 0;
  while (start < longest.size()) {
    const std::size_t end = std::min(longest.find(';', start), longest.size());
    if (end > start) panel.Ew.push_back(longest.substr(start, end - start));
    start = end + 1;
  }
  panel.EwF = panel.Ew;
  const std::string foundBefore = panel.Ew.back();
  const std::string none = "NOTABONUSWORD";
  int sum = 0;
  for (auto _ : state) {
    sum += panel.containtype(none);
    sum += panel.containtype(foundBefore);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["words"] = static_cast<double>(panel.Ew.size());
  // Two classifications per iteration: the figure per call is half of it.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
  Engine::resetStatics();
  platform() = saved;
}
BENCHMARK(BM_ContaintypeLongestBonusLine)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_ContaintypeLongestBonusLine, 2 * 5e3);

}  // namespace
}  // namespace lantern
