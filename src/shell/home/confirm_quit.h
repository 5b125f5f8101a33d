#pragma once
// The home screen's own quit confirmation, for the back key: "Quit Lantern Letters?" with Quit and
// Cancel. Quit ends the app (the progress is already saved); Cancel and the back key close it.
// Template "Prefabs\theme\Theme_ConfirmQuit", type "ConfirmQuit", fields quitButton and
// cancelButton. The option panels' own quit panel replaces it through Theme_start::openQuit.
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class ComponentRegistry;
class View;

class ConfirmQuit : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "ConfirmQuit";

  Button* quitButton = nullptr;
  Button* cancelButton = nullptr;

  static View* open();

  void quit();
  void close();
  void tyback() override;
  void callback() override;
  void awake() override;

  static void registerType(ComponentRegistry& registry);
};

}  // namespace lantern
