/*
 * Carries out a scenario's questions and inputs on one GameRun. findView and tree share lookUp,
 * which starts from the current screen's root on each call, so no View pointer is kept between
 * commands while screens change. pointerDown and pointerMove record the position, because a
 * release brings none of its own and is sent at the last one recorded.
 */
#include "app/scenario_engine.h"

#include "app/run_game.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "platform/ui/input.h"

namespace lantern {

namespace {

std::optional<std::string> textOf(const View& view) {
  if (const Text* text = view.getComponent<Text>()) return text->text();
  return std::nullopt;
}

// Adds a view before its children, one level deeper for each step down, so the depths alone are
// enough to rebuild the tree.
void collect(const View& view, int depth, std::vector<ScenarioTreeLine>& out) {
  out.push_back({depth, view.name(), view.activeSelf(), textOf(view)});
  for (const auto& child : view.children()) collect(*child, depth + 1, out);
}

}  // namespace

bool EngineScenarioHost::startGame() { return run_.startGame(); }

bool EngineScenarioHost::frame(double seconds) { return run_.frame(seconds); }

View* EngineScenarioHost::lookUp(std::string_view path) {
  View& root = run_.screenRoot();
  if (path.empty()) return &root;
  View* v = root.find(path);
  // A view already marked destroyed counts as missing, even if the search still finds it.
  return v && !v->isDestroyed() ? v : nullptr;
}

std::optional<ScenarioView> EngineScenarioHost::findView(std::string_view path) {
  View* v = lookUp(path);
  if (!v) return std::nullopt;
  ScenarioView out;
  out.activeSelf = v->activeSelf();
  out.activeInHierarchy = v->activeInHierarchy();
  out.text = textOf(*v);
  // Takes the middle of the rectangle and not the view's own origin, so a press lands in the
  // middle wherever the pivot is.
  out.centre = v->rect().localToWorld(v->rect().localRect().center());
  return out;
}

std::vector<ScenarioTreeLine> EngineScenarioHost::tree(std::string_view path) {
  std::vector<ScenarioTreeLine> lines;
  if (View* v = lookUp(path)) collect(*v, 0, lines);
  return lines;
}

std::string EngineScenarioHost::screenName() { return run_.screenName(); }

void EngineScenarioHost::pointerDown(Vec2 position) {
  pointer_ = position;
  held_ = true;
  run_.input().pointerDown(position);
}

void EngineScenarioHost::pointerMove(Vec2 position) {
  pointer_ = position;
  run_.input().pointerMove(position);
}

void EngineScenarioHost::pointerUp() {
  if (!held_) return;  // a release with nothing held does nothing, as on a phone
  held_ = false;
  run_.input().pointerUp(pointer_);
}

void EngineScenarioHost::backKey() { run_.input().backPressed(); }

void EngineScenarioHost::keyPress(const KeyPress& key) { run_.input().keyPressed(key); }

void EngineScenarioHost::pauseApp(bool paused) {
  // Only a change goes through: pausing twice does not cancel input a second time. Input is
  // cancelled before the engine is paused.
  if (run_.engine().appPaused() == paused) return;
  if (paused) run_.input().cancelAll();
  run_.engine().pauseApp(paused);
}

bool EngineScenarioHost::screenshot(const std::filesystem::path& file, std::string* error) {
  return run_.captureScreen(file, error);
}

}  // namespace lantern
