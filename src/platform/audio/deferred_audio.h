#pragma once
// The sound device, opened in the background (a thread of its own; in the browser, a step of the
// main loop) so that the first frame does not wait for it.
//
// Opening an audio device can take a long time, and failing to open one longer: SDL's audio
// subsystem shuts down again on failure and waits for its device-watching thread (about 100 ms on
// a machine without a sound card). DeferredAudio starts that on a worker and plays silently until
// the worker is done; poll(), on the main thread once per frame, then takes the device over and
// brings it up to date: the clips loaded so far are loaded into it and the music that should be
// playing starts at its volume. Effects played before that are not heard. When the device does
// not open, everything stays silent and nothing of it ever runs on the main thread.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/background.h"

namespace lantern {

class DeferredAudio : public AudioService {
 public:
  // Opens a device or gives null with the reason; runs on the worker.
  using Opener = std::function<std::unique_ptr<AudioService>(std::string* why)>;

  explicit DeferredAudio(Opener open, BackgroundMode mode = defaultBackgroundMode());
  // Waits for an opening in progress (only a very short run gets here that early).
  ~DeferredAudio() override;
  DeferredAudio(const DeferredAudio&) = delete;
  DeferredAudio& operator=(const DeferredAudio&) = delete;

  AudioClipId loadClip(const std::filesystem::path& file) override;
  bool playOnce(AudioClipId clip, float volume = 1.0f) override;
  bool playMusic(const std::filesystem::path& file, bool loop = true) override;
  void stopMusic() override;
  bool isMusicPlaying() const override;
  void setMusicVolume(float volume) override;
  float musicVolume() const override { return musicVolume_; }
  bool poll() override;
  // Speech before the device has opened is not heard.
  bool playSpeech(const std::vector<std::int16_t>& samples, int rate,
                  float volume = 1.0f) override;
  void stopSpeech() override;

  // The device, once poll() has taken it over; null before, and for good when none opened.
  AudioService* device() const { return device_.get(); }

 private:
  void adopt(std::unique_ptr<AudioService> device);

  std::mutex mutex_;
  bool opened_ = false;                    // guarded: the worker is done
  std::unique_ptr<AudioService> result_;   // guarded: what it opened
  bool settled_ = false;                   // main thread: the result was taken over
  std::unique_ptr<AudioService> device_;

  std::vector<std::filesystem::path> clips_;  // index = our id - 1
  std::map<std::filesystem::path, AudioClipId> ids_;
  std::vector<AudioClipId> deviceIds_;  // our id - 1 -> the device's id
  std::filesystem::path music_;         // the track that should be playing; empty when none
  bool musicLoops_ = true;
  float musicVolume_ = 1.0f;
  // Last: destroyed first, so an opening still running finishes before the members above go.
  BackgroundQueue worker_;
};

}  // namespace lantern
