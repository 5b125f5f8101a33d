#include "app/page_hooks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <variant>

#include "app/run_game.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/text.h"
#include "platform/store/preferences.h"
#include "play/game_scene.h"
#include "play/key_parent.h"
#include "state/share_class.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace lantern {

namespace {

using json = nlohmann::ordered_json;

// Where the level screen's wheel keeps its keys.
constexpr const char* kKeyPanelPath = "wheel/KeyPanel";

json prefValue(Preferences& prefs, std::string_view key) {
  const auto value = prefs.get(key);
  if (!value) return nullptr;
  if (const int* i = std::get_if<int>(&*value)) return *i;
  if (const float* f = std::get_if<float>(&*value)) return *f;
  return std::get<std::string>(*value);
}

json point(const CanvasMapping& mapping, Vec2 world) {
  const Vec2 p = mapping.canvasToPixel(world);
  return json{{"x", p.x}, {"y", p.y}};
}

void collect(const View& view, int depth, const CanvasMapping& mapping, json& out) {
  if (view.isDestroyed()) return;
  json line{{"depth", depth},
            {"name", view.name()},
            {"active", view.activeSelf()},
            {"shown", view.activeInHierarchy()}};
  if (const Text* text = view.getComponent<Text>()) line["text"] = text->text();
  line.update(point(mapping, view.rect().localToWorld(view.rect().localRect().center())));
  out.push_back(std::move(line));
  for (const auto& child : view.children()) collect(*child, depth + 1, mapping, out);
}

json tree(GameRun& run, std::string_view path) {
  View& root = run.screenRoot();
  View* start = path.empty() ? &root : root.find(path);
  if (!start || start->isDestroyed()) return nullptr;
  json out = json::array();
  collect(*start, 0, run.renderer().mapping(), out);
  return out;
}

json level(GameRun& run) {
  GameScene* scene = GameScene::single.get();
  if (!scene || scene->wordStr.empty()) return nullptr;
  json words = json::array();
  for (const std::string& w : scene->wordStr) {
    const bool found = std::find(scene->vstrF.begin(), scene->vstrF.end(), w) != scene->vstrF.end();
    words.push_back({{"word", w}, {"found", found}});
  }
  // A key at rest sits in the slot it was last sent to. Slots are places on the wheel's key
  // panel; a key the first level's guide lifts above its mask has another parent meanwhile, so
  // its place is compared in world units.
  const View* panel = run.screenRoot().find(kKeyPanelPath);
  bool resting = !scene->keylist.empty() && panel;
  json keys = json::array();
  for (const KeyParent* key : scene->keylist) {
    if (!key) continue;
    const Vec3 world = key->view().rect().worldPosition();
    if (panel) {
      const Vec2 slot = panel->rect().localToWorld(key->lastV);
      const float dx = world.x - slot.x, dy = world.y - slot.y;
      if (key->shuffleflag || dx * dx + dy * dy > 0.25f) resting = false;
    }
    json k{{"letter", key->tvalue()}};
    k.update(point(run.renderer().mapping(), Vec2{world.x, world.y}));
    keys.push_back(std::move(k));
  }
  return json{{"level", ShareClass::level}, {"words", words}, {"resting", resting}, {"keys", keys}};
}

}  // namespace

std::string pageHook(GameRun& run, std::string_view what, std::string_view arg) {
  json answer = nullptr;
  if (what == "pref") {
    answer = prefValue(run.prefs(), arg);
  } else if (what == "screen") {
    answer = run.screenName();
  } else if (what == "tree") {
    answer = tree(run, arg);
  } else if (what == "level") {
    answer = level(run);
  } else if (what == "frames") {
    // What made each frame due, so a page that does not rest can be asked why.
    static constexpr const char* kCauses[Engine::kFrameCauseCount] = {
        "work", "woken", "requested", "timer", "routine", "ambient", "nothing"};
    json causes = json::object();
    for (int i = 0; i < Engine::kFrameCauseCount; ++i) {
      causes[kCauses[i]] = run.engine().framesFor(static_cast<Engine::FrameCause>(i));
    }
    answer = json{{"run", run.engine().frameCount()}, {"presented", run.framesPresented()},
                  {"causes", causes}};
  }
  // A text the game holds may be broken UTF-8 (a damaged save): replaced, never thrown.
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

#ifdef __EMSCRIPTEN__

namespace {
GameRun* gHookedRun = nullptr;
std::string gHookAnswer;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* lantern_page_hook(const char* what, const char* arg) {
  gHookAnswer = gHookedRun ? pageHook(*gHookedRun, what ? what : "", arg ? arg : "") : "null";
  return gHookAnswer.c_str();
}

void installPageHooks(GameRun& run) {
  gHookedRun = &run;
  // The page's side. Positions come in the canvas's pixels and go out in the page's CSS pixels
  // (what a pointer or touch event takes), wherever the canvas sits and whatever its pixel ratio.
  //
  // A test waits for the level with:
  //   lantern.screen() === 'Game_0' && lantern.level() && lantern.level().resting
  // and then swipes from key to key of lantern.level().keys; lantern.pref('TotalCoin') and the
  // like read the saves.
  EM_ASM({
    var ask = function(what, arg) {
      var text = Module.ccall('lantern_page_hook', 'string', [ 'string', 'string' ],
                              [ what, arg == null ? String() : String(arg) ]);
      return JSON.parse(text);
    };
    var toPage = function(item) {
      var canvas = Module['canvas'];
      var box = canvas.getBoundingClientRect();
      var sx = canvas.width ? box.width / canvas.width : 1;
      var sy = canvas.height ? box.height / canvas.height : 1;
      item.x = box.left + item.x * sx;
      item.y = box.top + item.y * sy;
      return item;
    };
    window['lantern'] = Object.freeze({
      'pref' : function(key) { return ask('pref', key); },
      'screen' : function() { return ask('screen'); },
      'tree' : function(path) {
        var lines = ask('tree', path);
        return lines && lines.map(toPage);
      },
      'frames' : function() { return ask('frames'); },
      'level' : function() {
        var level = ask('level');
        if (level) level.keys = level.keys.map(toPage);
        return level;
      },
    });
  });
}

#else

void installPageHooks(GameRun&) {}

#endif

}  // namespace lantern
