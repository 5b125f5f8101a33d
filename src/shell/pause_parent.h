#pragma once
// The pause panel of the level screen (template "Pause"): opened by the pause button and by the
// back key when no panel is open; closed by its close button or the back key; its home button
// goes back to the home screen.
//
// The level controller opens it with PauseParent::Open() (after its click sound). The look,
// theme_Pause, wires the template's buttons to these actions.
#include "shell/tanchuang.h"

namespace lantern {

class View;

class PauseParent : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "Pause";
  static constexpr const char* kHomeScreen = "Start_0";

  // Opens the panel with its animation; null when it is already open (see CreatPrefabsForName).
  static View* Open();

  // Close button (guan: close): click, then the closing animation.
  void guan();
  // Home button: click, then the home screen replaces the level screen (and this panel with it).
  void Home();

  void tyback() override;
  // After closing: the mask goes, and with it this panel.
  void callback() override;
};

}  // namespace lantern
