#pragma once
// The panel preloader: parses panel templates in the background ahead of need, hands them out by
// name, and switches screens. One persistent instance lives for the whole run.
//
// A template name "Pause" means the resource "Prefabs\theme\Theme_Pause". Preloads are routines of
// this component: each waits a frame, parses on the template library's worker thread, and stores
// the parsed template in pretran (shared, never copied; null when the file is broken). isLoadOver()
// is true while no preload is under way, which is what a screen switch waits for.
//
// The instance is the PreLoading of the first screen (it registers itself when it wakes and moves
// to the canvas as a persistent view on its first frame), or else the persistent view
// "PreLoadobj" made on first use.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace lantern {

struct ViewTemplate;

class PreLoading : public Component {
 public:
  using TemplatePtr = std::shared_ptr<const ViewTemplate>;

  // Panel templates set on the component in the first screen, matched by their root's name
  // ("Theme_Pause"). A template names them by resource path.
  std::vector<TemplatePtr> preTrans;
  // Names that stay preloaded across screens until removed.
  std::vector<std::string> GlobalandTime;
  // Names whose background load is under way.
  std::vector<std::string> needtoload;
  // Names a screen asked to preload; added once, never removed.
  std::vector<std::string> Scenearr;
  // Name -> loaded template (null when the file is not a view template).
  std::map<std::string, TemplatePtr, std::less<>> pretran;

  // The instance; made on first use when no screen brought one.
  static PreLoading* instance();
  // The instance if there is one, without making it.
  static PreLoading* existing() { return instance_.get(); }

  // "Prefabs\theme\Theme_<name>", as the synchronous fallback builds it.
  static std::string panelPath(std::string_view name);
  // "Prefabs\{0}{1}" with "theme\Theme_" and the name, as the background load builds it.
  static std::string preloadPath(std::string_view name);

  // Starts the preload of every GlobalandTime name.
  void init();
  void GlobalandTimeAdd(const std::string& name);
  void GlobalandTimeRemove(const std::string& name);
  // init(), then the preload of `name` unless a screen asked for it before.
  void ScenePreAdd(const std::string& name);
  // The preloaded template, else the preTrans one named "Theme_<name>", else a synchronous load.
  // Null (logged) when there is none.
  TemplatePtr gettranForname(std::string_view name);
  // Loads the screen at once, replacing the current one. False when it could not be built.
  bool loadScene(const std::string& name);
  // No preload under way.
  bool isLoadOver() const { return needtoload.empty(); }

  void awake() override;
  void start() override;

  // Forgets the instance and the panels reported as not shipped (the engine's reset runs it).
  static void reset();

 private:
  Routine preload(std::string name);

  static inline Weak<PreLoading> instance_;
};

}  // namespace lantern
