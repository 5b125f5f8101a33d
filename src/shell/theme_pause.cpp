#include "shell/theme_pause.h"

#include "platform/ui/button.h"

namespace lantern {

void theme_Pause::awake() {
  // The buttons live in this panel's own subtree, so they never outlive it.
  if (guanButton) guanButton->onClick.subscribe([this] { guan(); });
  if (HomeButton) HomeButton->onClick.subscribe([this] { Home(); });
}

}  // namespace lantern
