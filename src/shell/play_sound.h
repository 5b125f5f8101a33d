#pragma once
// The sound-effect player: PlaySound::Psound.playsound(n) plays sound number n once.
//
//   0 button click          4 a found word is written     8 a word found before
//   1 a key joins the swipe 5 a correct word (0.45)       9 a new bonus word / a key letter
//   2 coins fly in          6 letters shuffled           10 hint or key tool
//   3 level complete (0.45) 7 a wrong word               11..16 praise for word streaks
//
// Nothing plays while "SoundState" is not 1. The first PlaySound made registers as Psound and its
// view survives screen changes; any later one removes itself at once, so a screen template may
// carry one without doubling the sounds. installSoundPlayers() (sound_players.h) makes the one of
// the run.
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/recent_list.h"

namespace lantern {

class PlaySound;

// What PlaySound::Psound is: the run's player, reached even before (or without) one exists, so a
// caller never has to check. The last few hundred numbers asked for are kept in `played`, which
// tests read.
class SoundPlayerHandle {
 public:
  void playsound(int type);

  PlaySound* get() const { return player_.get(); }
  PlaySound* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset(PlaySound* player = nullptr) { player_.reset(player); }

  RecentList<int> played;

 private:
  Weak<PlaySound> player_;
};

class PlaySound : public Component {
 public:
  static SoundPlayerHandle Psound;

  // The sound source; null without an audio service (nothing plays).
  AudioService* AS = nullptr;
  // The clips by sound number (kNoClip where a clip could not be loaded).
  std::vector<AudioClipId> soundtype;

  void awake() override;

  void playsound(int type);

  // Resource path of the clip of each sound number ("Sounds/click").
  static const std::vector<std::string>& clipPaths();
  // 0.45 for the level-complete and the correct-word sounds, 1 for the others.
  static float volumeOf(int type);
};

}  // namespace lantern
