#pragma once
// Sound effects and music. The game's sound player plays numbered effects once at a volume; its
// music player loops one background track whose volume the option panel and fades change.
//
// Game code reaches it through `platform().audio`. SdlAudio (sdl_audio.h) plays through
// SDL2_mixer; NullAudio below plays nothing and writes down what would have played, which is what
// headless runs and game tests use. createAudio() picks one and logs the choice.
//
// Volumes are 0..1 and clamped. musicVolume() returns exactly what was set, so a tween that reads
// and writes it sees its own values back.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/recent_list.h"

namespace lantern {

// A loaded sound effect; 0 is "none" (a clip that failed to load). Ids stay valid while the
// service lives.
using AudioClipId = int;
inline constexpr AudioClipId kNoClip = 0;

// Trackable so that a fade can tell when the service it drives is gone.
class AudioService : public Trackable {
 public:
  virtual ~AudioService() = default;

  // Loads a wav or ogg file; loading the same path again gives the same id without reading it
  // again. A file that cannot be read gives kNoClip and is logged.
  virtual AudioClipId loadClip(const std::filesystem::path& file) = 0;
  // Plays a clip once over whatever else plays. False for kNoClip or when it could not start.
  virtual bool playOnce(AudioClipId clip, float volume = 1.0f) = 0;

  // Starts the music track from the beginning, replacing the one playing. Looping is the default
  // for background music. False (logged) when the file cannot be played.
  virtual bool playMusic(const std::filesystem::path& file, bool loop = true) = 0;
  virtual void stopMusic() = 0;
  virtual bool isMusicPlaying() const = 0;
  virtual void setMusicVolume(float volume) = 0;
  virtual float musicVolume() const = 0;

  // Speech (see speech.h): 16-bit mono samples at `rate` Hz on a channel of their own, over the
  // effects and the music; a new utterance stops the last. False when it could not start.
  virtual bool playSpeech(const std::vector<std::int16_t>& /*samples*/, int /*rate*/,
                          float /*volume*/ = 1.0f) {
    return false;
  }
  virtual void stopSpeech() {}

  // Main thread, once per frame: a device that opens in the background (DeferredAudio) is taken
  // over here. True while it is still opening, so the loop looks again soon.
  virtual bool poll() { return false; }
};

// Clamps a volume into 0..1 (NaN becomes 0).
float clampVolume(float volume);

// Plays nothing; records the last few hundred effects and tracks that would have played, so a
// long headless run stays flat. Without a clock it cannot tell when a track ends, so music that
// does not loop still reads as playing until stopped.
class NullAudio : public AudioService {
 public:
  struct Played {
    std::filesystem::path clip;
    float volume;
  };

  AudioClipId loadClip(const std::filesystem::path& file) override;
  bool playOnce(AudioClipId clip, float volume = 1.0f) override;
  bool playMusic(const std::filesystem::path& file, bool loop = true) override;
  void stopMusic() override;
  bool isMusicPlaying() const override { return musicPlaying_; }
  void setMusicVolume(float volume) override { musicVolume_ = clampVolume(volume); }
  float musicVolume() const override { return musicVolume_; }

  // The path a clip id was loaded from; empty for unknown ids.
  std::filesystem::path clipPath(AudioClipId clip) const;

  bool playSpeech(const std::vector<std::int16_t>& samples, int rate,
                  float volume = 1.0f) override;
  void stopSpeech() override { ++speechStopped; }

  // When set, loading a clip or music that is not an existing file fails like the real device.
  bool requireFiles = false;

  RecentList<Played> played;                       // the effects played, oldest first
  RecentList<std::filesystem::path> musicStarted;  // the tracks started, oldest first
  std::filesystem::path currentMusic;              // the track playing, empty when none
  bool musicLoops = false;
  // The utterances that would have been heard (their sample counts), and the stops asked for.
  RecentList<std::size_t> speechPlayed;
  int speechStopped = 0;

 private:
  std::map<std::filesystem::path, AudioClipId> ids_;
  std::vector<std::filesystem::path> paths_;
  bool musicPlaying_ = false;
  float musicVolume_ = 1.0f;
};

// Without `wantDevice`, NullAudio. With it, a DeferredAudio that opens SdlAudio on a worker
// thread and stays silent when no device opens; logs which and why.
std::unique_ptr<AudioService> createAudio(bool wantDevice);

}  // namespace lantern
