#pragma once
// What the level controller calls in parts of the game that are not built yet: the reminders'
// word. It does what can honestly be done without its part — it remembers what it was asked, so
// the controller's flow is real and testable — and nothing more.
#include <optional>
#include <string>

namespace lantern {

// Local reminders (tuisong: push notification): the word a reminder may mention.
class tuisong {
 public:
  static inline std::optional<std::string> tui_word;
};

// Back to the start of the process (the engine's reset runs it).
void resetControllerSeams();

}  // namespace lantern
