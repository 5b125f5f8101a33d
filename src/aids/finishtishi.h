#pragma once
// The notice the home screen shows after the last level of the game (finish notice, tishi:
// notice): that level's Next goes straight home with the completion flag still set, and the home
// screen's start asks open() whether to show it.
//
// Template type "finishtishi" (panel "Prefabs\theme\Theme_finishtishi"), field "closeButton".
#include "platform/core/component.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class ComponentRegistry;
class View;

class finishtishi : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "finishtishi";

  Button* closeButton = nullptr;

  // Opens the notice when the level-complete flag is still set (clearing it); true if it did.
  static bool open();

  void close();
  void tyback() override;
  void callback() override;
  void awake() override;

  static void registerType(ComponentRegistry& registry);
};

}  // namespace lantern
