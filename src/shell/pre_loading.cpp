#include "shell/pre_loading.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/ui/screens.h"
#include "platform/ui/templates.h"

namespace lantern {

namespace {

constexpr const char* kPanelFolder = "theme\\Theme_";

// Names of unshipped panels already reported, once per run.
std::set<std::string>& notShippedLogged() {
  static std::set<std::string> names;
  return names;
}

bool contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::string PreLoading::panelPath(std::string_view name) {
  return fmt::format("Prefabs\\theme\\Theme_{0}", name);
}

std::string PreLoading::preloadPath(std::string_view name) {
  return fmt::format("Prefabs\\{0}{1}", kPanelFolder, name);
}

void PreLoading::reset() {
  instance_.reset();
  notShippedLogged().clear();
}

PreLoading* PreLoading::instance() {
  if (PreLoading* p = instance_.get()) return p;
  Engine* engine = platform().engine;
  if (!engine) {
    // Without an engine there is nowhere to live; callers get null and say so.
    spdlog::error("[PreLoading.instance]: no engine");
    return nullptr;
  }
  View& holder = engine->root().createChild("PreLoadobj");
  holder.setPersistent(true);
  // awake() registers it.
  return &holder.addComponent<PreLoading>();
}

void PreLoading::awake() { instance_.reset(this); }

void PreLoading::start() {
  // One that came with a screen stays for the whole run: the preloads and the loaded templates
  // outlive the screen that started them.
  View& holder = view();
  if (holder.parent() != &engine().root()) holder.setParent(&engine().root(), true);
  holder.setPersistent(true);
}

void PreLoading::init() {
  // A copy: a finished preload never edits GlobalandTime, but a caller's listener might.
  const std::vector<std::string> names = GlobalandTime;
  for (const std::string& name : names) startRoutine(preload(name));
}

void PreLoading::GlobalandTimeAdd(const std::string& name) {
  if (contains(GlobalandTime, name)) return;
  startRoutine(preload(name));
  GlobalandTime.push_back(name);
}

void PreLoading::GlobalandTimeRemove(const std::string& name) {
  std::erase(GlobalandTime, name);
  if (auto it = pretran.find(name); it != pretran.end()) pretran.erase(it);
}

void PreLoading::ScenePreAdd(const std::string& name) {
  init();
  if (contains(Scenearr, name)) return;
  startRoutine(preload(name));
  Scenearr.push_back(name);
}

PreLoading::TemplatePtr PreLoading::gettranForname(std::string_view name) {
  if (auto it = pretran.find(name); it != pretran.end() && it->second) return it->second;
  const std::string rootName = fmt::format("Theme_{}", name);
  for (const TemplatePtr& t : preTrans) {
    if (t && t->root.name == rootName) return t;
  }
  TemplateLibrary* templates = platform().templates;
  if (!templates) {
    spdlog::error("[PreLoading.gettranForname]: no template library for \"{}\"", name);
    return nullptr;
  }
  TemplateParseResult loaded = templates->load(panelPath(name));
  if (!loaded.tmpl) spdlog::error("[PreLoading.gettranForname]: {}", loaded.error);
  return loaded.tmpl;
}

bool PreLoading::loadScene(const std::string& name) {
  ScreenManager* screens = platform().screens;
  if (!screens) {
    spdlog::error("[PreLoading.loadScene]: no screen manager to load \"{}\"", name);
    return false;
  }
  return screens->load(name);
}

Routine PreLoading::preload(std::string name) {
  if (contains(needtoload, name) || pretran.count(name) > 0) co_return;
  needtoload.push_back(name);
  co_await nextFrame();
  TemplatePtr loaded;
  const Resources* resources = platform().resources;
  if (resources && !resources->resolve(preloadPath(name))) {
    // Screens preload panels that come in later builds (the dictionary, the video offer); one
    // that is not shipped yet is no fault. Opening it would still be one, and logs as such.
    if (notShippedLogged().insert(name).second) {
      spdlog::info("[PreLoading] panel \"{}\" is not in this build yet", name);
    }
  } else if (TemplateLibrary* templates = platform().templates) {
    std::shared_ptr<TemplateRequest> request = templates->loadAsync(preloadPath(name));
    // The request stays owned by this frame; the condition only looks at it. (A shared_ptr
    // captured in a lambda inside the co_await expression is released twice by GCC 12.)
    const TemplateRequest* pending = request.get();
    co_await until([pending] { return pending->done(); });
    loaded = request->result().tmpl;
    if (!loaded) spdlog::error("[PreLoading.preload]: {}", request->result().error);
  } else {
    spdlog::error("[PreLoading.preload]: no template library for \"{}\"", name);
  }
  pretran[name] = loaded;
  std::erase(needtoload, name);
}

}  // namespace lantern
