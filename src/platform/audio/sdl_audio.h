#pragma once
// Sound through SDL2_mixer: effects on a pool of mixing channels, one music stream.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace lantern {

class SdlAudio : public AudioService {
 public:
  // Opens the audio device (SDL's audio subsystem and the mixer). Null, with the reason in
  // `error`, when there is no device; SDL_AUDIODRIVER=dummy gives a silent one for tests.
  static std::unique_ptr<SdlAudio> open(std::string* error = nullptr);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  AudioClipId loadClip(const std::filesystem::path& file) override;
  bool playOnce(AudioClipId clip, float volume = 1.0f) override;
  bool playMusic(const std::filesystem::path& file, bool loop = true) override;
  void stopMusic() override;
  bool isMusicPlaying() const override;
  void setMusicVolume(float volume) override;
  float musicVolume() const override { return musicVolume_; }
  bool playSpeech(const std::vector<std::int16_t>& samples, int rate,
                  float volume = 1.0f) override;
  void stopSpeech() override;

  // Number of mixing channels, i.e. effects that can sound at once; a further one is skipped.
  static constexpr int kChannels = 16;
  // The channel after them is the speech's alone.
  static constexpr int kSpeechChannel = kChannels;

 private:
  SdlAudio() = default;

  std::map<std::filesystem::path, AudioClipId> ids_;
  std::vector<Mix_Chunk*> chunks_;  // index = id - 1
  Mix_Music* music_ = nullptr;
  Mix_Chunk* speech_ = nullptr;
  float musicVolume_ = 1.0f;
};

}  // namespace lantern
