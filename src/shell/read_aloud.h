#pragma once
// Reading aloud: the speaker buttons of the level-complete panel (the page's verse and its
// reference) and of a word's meanings (the word and its meanings), and the "Read aloud" switch
// of the settings panel (saved as "ReadAloud", off until switched on), which reads a page's verse
// by itself when the page completes.
//
// Speech goes through the run's speech service (platform().speech) and plays through the game's
// audio; the sound switch ("SoundState") silences it, and switching sound off stops what speaks.
// A new speech stops the last. Where the service is missing or cannot speak (no espeak-ng, no
// English voice), available() is false, the buttons and the switch stay hidden, and the log says
// why once.
#include <string>

namespace lantern {

class ReadAloud {
 public:
  static constexpr const char* kKey = "ReadAloud";

  // Speech can be made in this run (logs why not, once).
  static bool available();
  // The saved switch.
  static bool enabled();
  static void setEnabled(bool on);
  // Speaks `text` unless the sound is off (then nothing is made at all).
  static void speak(const std::string& text);
  static void stop();
  // The sound switch changed: off stops what speaks.
  static void soundChanged();

  // Forgets the "why not" line already logged (tests).
  static void reset();
};

}  // namespace lantern
