/*
 * Puts the saved sound setting and the speech service's own readiness in front of each spoken
 * text. Both are looked up afresh on every call; the one thing remembered here is whether the
 * reason for missing speech was logged.
 */
#include "shell/read_aloud.h"

#include <spdlog/spdlog.h>

#include "platform/audio/speech.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {

bool loggedWhyNot = false;

[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { ReadAloud::reset(); });

bool soundOn() { return statePrefs().getInt("SoundState") == 1; }

}  // namespace

void ReadAloud::reset() { loggedWhyNot = false; }

bool ReadAloud::available() {
  SpeechService* speech = platform().speech;
  if (speech && speech->available()) return true;
  if (!loggedWhyNot) {
    loggedWhyNot = true;
    spdlog::info("[ReadAloud]: the speaker buttons are hidden: {}",
                 speech ? speech->unavailableReason() : std::string("no speech in this run"));
  }
  return false;
}

// Not consulted by speak(), so automatic reading has to check it first.
bool ReadAloud::enabled() { return statePrefs().getInt(kKey) == 1; }

void ReadAloud::setEnabled(bool on) { statePrefs().setInt(kKey, on ? 1 : 0); }

void ReadAloud::speak(const std::string& text) {
  SpeechService* speech = platform().speech;
  // A service can exist and still be unable to speak, hence available() as well.
  if (!speech || text.empty() || !available()) return;
  if (!soundOn()) {
    // Silenced: nothing is heard, and nothing older keeps speaking either.
    speech->stop();
    return;
  }
  speech->speak(text);
}

void ReadAloud::stop() {
  if (SpeechService* speech = platform().speech) speech->stop();
}

void ReadAloud::soundChanged() {
  // Reads the stored value, so SoundState must be saved before this call.
  if (!soundOn()) stop();
}

}  // namespace lantern
