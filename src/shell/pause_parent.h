#pragma once
// The pause panel of the level screen (template "Pause"): opened by the pause button and by the
// back key when no panel is open; closed by its close button or the back key. Its switches and
// page buttons are the option panels' (SettingP): sound, music, reminders, tap to select, large
// letters and high contrast, the store page, the privacy page, the support mail, help and the
// language picker. Unlike the home screen's settings panel, music follows its switch at once, and
// a home button goes back to the home screen.
//
// The level controller opens it with PauseParent::Open() (after its click sound). The look,
// theme_Pause, knows the template's views and wires its buttons to these actions.
#include "shell/setting_p.h"

namespace lantern {

class View;

class PauseParent : public SettingP {
 public:
  static constexpr const char* kTemplateName = "Pause";

  // Opens the panel with its animation; null when it is already open (see CreatPrefabsForName).
  static View* Open();

  // Home button: click, then the home screen replaces the level screen (and this panel with it).
  // The look hides the button while there is no home screen (HomeScreen::built).
  void Home();

 protected:
  bool musicFollowsSwitch() const override { return true; }
};

}  // namespace lantern
