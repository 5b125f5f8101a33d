#pragma once
// Screens: "Splash", "Start_0", "Game_0", each the template "Screens/<name>".
//
// A screen is one template instance under the engine's root, named like the screen. Changing the
// screen destroys every non-persistent child of the root (Engine::clearScreen; the ad policy, the
// panel preloader and the sound players are persistent and stay) and builds the new one.
//
//   load(name)       at once: parse (or take from the cache), clear, build. A broken template
//                    keeps the current screen and returns false (the cause is logged).
//   loadAsync(name)  parses on the worker thread. Activation starts held (unless asked not to).
//                    When parsing is done and activation is allowed (allowActivation(), before
//                    or after the parse ends), the engine's next Update phase
//                    (after the components' updates) clears and builds. progress() is 0 while
//                    parsing, 0.9 while parsed and held, 1 once the screen is up; a template
//                    that fails to parse ends the load with the current screen kept
//                    (asyncFailed()).
//                    While the parse runs every frame looks at it; once parsed and held, the
//                    screen asks for no frame (a game at rest behind it stays at rest) until
//                    allowActivation() asks for the one that builds it.
//
// Only one load is under way at a time: load() or a new loadAsync() drops a pending one.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/event_list.h"
#include "platform/core/handle.h"

namespace lantern {

class Engine;
class InputSystem;
class TemplateLibrary;
class TemplateRequest;
class View;

class ScreenManager {
 public:
  ScreenManager(Engine& engine, TemplateLibrary& templates);
  ~ScreenManager();
  ScreenManager(const ScreenManager&) = delete;
  ScreenManager& operator=(const ScreenManager&) = delete;

  // "Screens/Start_0" for "Start_0".
  static std::string templatePath(std::string_view screenName);

  bool load(std::string_view name);

  void loadAsync(std::string_view name, bool holdActivation = true);
  float progress() const;
  bool isLoading() const { return request_ != nullptr; }
  bool asyncFailed() const { return asyncFailed_; }
  void allowActivation(bool allow = true) { setActivationAllowed(allow); }
  bool activationAllowed() const { return allowActivation_; }
  // Blocks until the background parse is done (tests, and start-up code with nothing else to do).
  // Activation still happens in the next Update phase.
  void waitUntilParsed() const;

  // The name of the screen now shown ("" before the first).
  const std::string& currentScreen() const { return current_; }
  // The current screen's root view, or null.
  View* currentRoot() const { return root_.get(); }

  // Debug reload: forget every parsed template and build the current screen again from disk.
  void reloadFromDisk();
  // With debug reload on, the input system's reload key (F5) calls reloadFromDisk. On by default
  // in builds without NDEBUG.
  void attachInput(InputSystem& input);
  void setDebugReload(bool on) { debugReload_ = on; }
  bool debugReload() const { return debugReload_; }

  // After a screen is built (its name).
  EventList<const std::string&> screenLoaded;

 private:
  void poll();
  void setActivationAllowed(bool allow);
  void activate(const std::string& name, View& built);

  Engine& engine_;
  TemplateLibrary& templates_;
  std::string current_;
  Weak<View> root_;
  std::string pendingName_;
  std::shared_ptr<TemplateRequest> request_;
  bool parsed_ = false;
  bool allowActivation_ = false;
  bool asyncFailed_ = false;
  bool activatedAsync_ = false;
  std::uint64_t hook_ = 0;
  Weak<InputSystem> input_;
  std::uint64_t inputHook_ = 0;
#ifdef NDEBUG
  bool debugReload_ = false;
#else
  bool debugReload_ = true;
#endif
};

}  // namespace lantern
