#pragma once
// The look of the pause panel: which views of the template are its buttons and switches.
//
// Template type "theme_Pause". Fields: "guanButton" and "HomeButton" (the close and home
// buttons, wired to PauseParent::guan and PauseParent::Home when the panel wakes), "switchObj"
// (six views: sound on, sound off, music on, music off, notices on, notices off).
#include <vector>

#include "shell/pause_parent.h"

namespace lantern {

class Button;
class View;

class theme_Pause : public PauseParent {
 public:
  std::vector<View*> switchObj;
  Button* guanButton = nullptr;
  Button* HomeButton = nullptr;

  void awake() override;
};

}  // namespace lantern
