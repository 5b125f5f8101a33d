#pragma once
// The look of the pause panel: which views of the template are its buttons and switches.
//
// Template type "theme_Pause". Fields: "switchObj" (on and off views of each switch: sound, music,
// reminders, tap to select, large letters, high contrast) and the buttons,
// each wired to the PauseParent action of its name when the panel wakes: "guanButton",
// "ResumeButton" (both close), "HomeButton", "soundButton", "musicButton", "NoticeButton",
// "rateButton", "PolicyButton", "ConnectButton", "TapButton", "LargeButton", "ContrastButton".
// A button the template leaves out is simply not there.

#include "shell/pause_parent.h"

namespace lantern {

class Button;
class ComponentRegistry;
class View;

class theme_Pause : public PauseParent {
 public:
  Button* guanButton = nullptr;
  Button* ResumeButton = nullptr;
  Button* HomeButton = nullptr;
  Button* soundButton = nullptr;
  Button* musicButton = nullptr;
  Button* NoticeButton = nullptr;
  Button* rateButton = nullptr;
  Button* PolicyButton = nullptr;
  Button* ConnectButton = nullptr;
  Button* HelpButton = nullptr;
  Button* languageButton = nullptr;
  Button* TapButton = nullptr;
  Button* LargeButton = nullptr;
  Button* ContrastButton = nullptr;
  // The statistics (hidden while the game has none to open).
  Button* StatsButton = nullptr;

  void awake() override;

  static void registerType(ComponentRegistry& registry);

 protected:
};

}  // namespace lantern
