/*
 * Plays short sound effects by number through the audio service. awake claims Psound for the first
 * player and loads the clips in the order of clipPaths, so a sound number is an index into both
 * lists. Calls arrive at the handle, which records the number and passes it to the player if there
 * is one.
 */
#include "shell/play_sound.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "shell/language_service.h"

namespace lantern {

namespace {

// The handle is static and outlives the engine's views, so both the player and the record are
// emptied on reset.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  PlaySound::Psound.reset();
  PlaySound::Psound.played.clear();
});

}  // namespace

SoundPlayerHandle PlaySound::Psound;

// The position in this list is the sound number: inserting or reordering entries changes what
// every caller plays.
const std::vector<std::string>& PlaySound::clipPaths() {
  static const std::vector<std::string> paths = {
      "Sounds/click",       // 0
      "Sounds/key_touch",   // 1
      "Sounds/coins",       // 2
      "Sounds/level_done",  // 3
      "Sounds/word_fill",   // 4
      "Sounds/word_right",  // 5
      "Sounds/shuffle",     // 6
      "Sounds/word_wrong",  // 7
      "Sounds/word_again",  // 8
      "Sounds/bonus_word",  // 9
      "Sounds/hint",        // 10
      "Sounds/praise_1",    // 11
      "Sounds/praise_2",    // 12
      "Sounds/praise_3",    // 13
      "Sounds/praise_4",    // 14
      "Sounds/praise_5",    // 15
      "Sounds/praise_6",    // 16
  };
  return paths;
}

float PlaySound::volumeOf(int type) { return (type == 3 || type == 5) ? 0.45f : 1.0f; }

void PlaySound::awake() {
  if (Psound && Psound.get() != this) {
    // One player per run: this screen's copy steps aside for the one that already plays.
    destroy();
    return;
  }
  Psound.reset(this);
  // True only when the parent is itself a root, that is, when this view sits directly below the
  // top of the tree.
  if (view().parent() && !view().parent()->parent()) view().setPersistent(true);
  AS = platform().audio;
  if (!AS) {
    spdlog::info("[PlaySound]: no audio service; sound effects are silent");
    return;
  }
  const Resources& resources = shellResources();
  soundtype.clear();
  for (const std::string& path : clipPaths()) {
    std::optional<std::filesystem::path> file = resources.resolve(path);
    if (!file) spdlog::warn("[PlaySound]: no clip \"{}\"", path);
    // A missing clip still takes a slot; skipping it would shift all later numbers by one.
    soundtype.push_back(file ? AS->loadClip(*file) : kNoClip);
  }
}

void PlaySound::playsound(int type) {
  Preferences* prefs = platform().prefs;
  if (!prefs || prefs->getInt("SoundState") != 1) return;
  if (!AS || type < 0 || type >= static_cast<int>(soundtype.size())) return;
  if (soundtype[type] == kNoClip) return;
  AS->playOnce(soundtype[type], volumeOf(type));
}

void SoundPlayerHandle::playsound(int type) {
  // Recorded before any check, so muted or unplayable requests are listed too.
  played.push_back(type);
  if (PlaySound* player = get()) player->playsound(type);
}

}  // namespace lantern
