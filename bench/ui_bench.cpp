// View templates: building a panel-sized template of 200 views from its parsed form.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "budget.h"
#include "platform/core/engine.h"
#include "platform/res/resources.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/templates.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// A list of 18 rows of 10 cells, like a chapter browser page: every view has an image, every row
// is a button, the first cell of each row has a text, the list has a layout group.
std::string twoHundredViews() {
  std::string rows;
  for (int r = 0; r < 18; ++r) {
    std::string cells;
    for (int c = 0; c < 10; ++c) {
      std::string_view text =
          c == 0 ? R"(, {"type": "Text", "fields": {"text": "Genesis 12", "fontSize": 30}})" : "";
      cells += fmt::format(
          R"({}{{"name": "cell{}", "rect": {{"anchoredPosition": [{}, 0], "sizeDelta": [48, 48]}}, "components": [{{"type": "Image", "fields": {{"color": "#FFEECC", "raycastTarget": false}}}}{}]}})",
          c ? "," : "", c, c * 50, text);
    }
    rows += fmt::format(
        R"({}{{"name": "row{}", "rect": {{"sizeDelta": [1000, 60]}}, "components": [{{"type": "Image"}}, {{"type": "Button", "fields": {{"pressedColor": [0.8, 0.8, 0.8, 1]}}}}], "children": [{}]}})",
        r ? "," : "", r, cells);
  }
  return fmt::format(
      R"({{"name": "page", "rect": {{"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
             "components": [{{"type": "Image", "fields": {{"color": "#000000B0"}}}}],
             "children": [{{"name": "list", "rect": {{"sizeDelta": [1000, 1500]}},
                           "components": [{{"type": "VerticalLayoutGroup", "fields": {{"spacing": 10, "padding": [0, 0, 20, 20]}}}}],
                           "children": [{}]}}]}})",
      rows);
}

void BM_InstantiateTemplateOf200Views(benchmark::State& state) {
  fs::path root = fs::temp_directory_path() / ("ui_bench_" + std::to_string(::getpid()));
  fs::create_directories(root / "Prefabs");
  std::ofstream(root / "Prefabs/Page.json") << twoHundredViews();
  Resources resources(root);
  ComponentRegistry registry;
  registerBuiltinComponents(registry);
  TemplateLibrary library(resources, registry, nullptr);
  TemplateParseResult parsed = library.load("Prefabs/Page");
  if (!parsed.tmpl) {
    state.SkipWithError(parsed.error.c_str());
    return;
  }
  FakeClock clock;
  Engine engine(clock);
  for (auto _ : state) {
    View* page = library.instantiate(*parsed.tmpl, engine.root());
    benchmark::DoNotOptimize(page);
    state.PauseTiming();
    page->destroy();
    clock.step(1.0 / 60);
    engine.frame();
    state.ResumeTiming();
  }
  state.counters["views"] = parsed.tmpl->viewCount;
  fs::remove_all(root);
}
BENCHMARK(BM_InstantiateTemplateOf200Views)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_InstantiateTemplateOf200Views, 2e6);

// Parsing the same file (what a background load does on the worker), for reference.
void BM_ParseTemplateOf200Views(benchmark::State& state) {
  ComponentRegistry registry;
  registerBuiltinComponents(registry);
  const std::string json = twoHundredViews();
  for (auto _ : state) {
    TemplateParseResult r = parseTemplate(json, "Prefabs/Page", "Prefabs/Page.json", registry, {});
    benchmark::DoNotOptimize(r.tmpl);
  }
}
BENCHMARK(BM_ParseTemplateOf200Views)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_ParseTemplateOf200Views, 0);

// One raycast into that page at a cell near the bottom (most views are tried first).
void BM_RaycastIntoTemplatePage(benchmark::State& state) {
  ComponentRegistry registry;
  registerBuiltinComponents(registry);
  TemplateParseResult parsed =
      parseTemplate(twoHundredViews(), "Prefabs/Page", "Prefabs/Page.json", registry, {});
  fs::path root = fs::temp_directory_path();
  Resources resources(root);
  TemplateLibrary library(resources, registry, nullptr);
  FakeClock clock;
  Engine engine(clock);
  InputSystem input(engine);
  library.instantiate(*parsed.tmpl, engine.root());
  clock.step(1.0 / 60);
  engine.frame();
  for (auto _ : state) benchmark::DoNotOptimize(input.raycast({-300, -600}));
}
BENCHMARK(BM_RaycastIntoTemplatePage)->Unit(benchmark::kMicrosecond);
LANTERN_BUDGET(BM_RaycastIntoTemplatePage, 0);

}  // namespace
}  // namespace lantern
