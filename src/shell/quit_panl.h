#pragma once
// The quit confirmation (quit panel, template "quit"): Yes ends the game — the store is saved and
// closed, the window goes and the process ends with code 0 — No and the back key close the panel.
// The home screen's back key opens it.
#include "platform/core/handle.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class ComponentRegistry;
class View;

class quitPanl : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "quit";
  static inline Weak<quitPanl> tran;

  Button* YesButton = nullptr;
  Button* NOButton = nullptr;

  static View* open();
  void Yes();
  void NO();

  void awake() override;
  void onEnable() override;
  void tyback() override;
  void callback() override;

  static void registerType(ComponentRegistry& registry);
};

}  // namespace lantern
