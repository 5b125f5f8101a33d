#include "platform/audio/deferred_audio.h"

#include <spdlog/spdlog.h>

namespace lantern {

DeferredAudio::DeferredAudio(Opener open, BackgroundMode mode) : worker_("sound device", mode) {
  worker_.post([this, open = std::move(open)] {
    std::string why;
    std::unique_ptr<AudioService> device = open(&why);
    if (!device) spdlog::warn("[audio] {}; playing silently", why);
    std::lock_guard lock(mutex_);
    result_ = std::move(device);
    opened_ = true;
  });
}

// The queue, destroyed first, lets an opening in progress finish and drops one not started.
DeferredAudio::~DeferredAudio() = default;

bool DeferredAudio::poll() {
  if (settled_) return false;
  std::unique_ptr<AudioService> device;
  {
    std::lock_guard lock(mutex_);
    if (!opened_) return true;
    device = std::move(result_);
  }
  settled_ = true;
  if (device) adopt(std::move(device));
  return false;
}

void DeferredAudio::adopt(std::unique_ptr<AudioService> device) {
  device_ = std::move(device);
  deviceIds_.clear();
  // Loads in the order of clips_, so slot i of both vectors means the same clip: our id 3 plays
  // deviceIds_[2]. A clip the device rejects keeps its slot as kNoClip, and later ids do not
  // shift.
  for (const auto& clip : clips_) deviceIds_.push_back(device_->loadClip(clip));
  // Set before the music starts, so that the track does not begin at the device's own volume.
  device_->setMusicVolume(musicVolume_);
  if (!music_.empty() && !device_->playMusic(music_, musicLoops_)) music_.clear();
}

AudioClipId DeferredAudio::loadClip(const std::filesystem::path& file) {
  auto it = ids_.find(file);
  if (it != ids_.end()) return it->second;
  AudioClipId onDevice = kNoClip;
  if (device_) {
    onDevice = device_->loadClip(file);
    if (onDevice == kNoClip) return kNoClip;  // logged by the device; may load later
  } else {
    // Like the device: a clip that is not there gives none (and is not remembered).
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      spdlog::warn("[audio] cannot load clip {}: no such file", file.string());
      return kNoClip;
    }
  }
  clips_.push_back(file);
  // Without a device this stores kNoClip as a placeholder, which keeps the vectors equally long
  // until adopt() fills in real ids.
  deviceIds_.push_back(onDevice);
  const auto id = static_cast<AudioClipId>(clips_.size());
  ids_.emplace(file, id);
  return id;
}

bool DeferredAudio::playOnce(AudioClipId clip, float volume) {
  if (clip <= 0 || static_cast<std::size_t>(clip) > clips_.size()) return false;
  if (!device_) return true;  // not heard while the device opens, or without one
  return device_->playOnce(deviceIds_[static_cast<std::size_t>(clip) - 1], volume);
}

bool DeferredAudio::playMusic(const std::filesystem::path& file, bool loop) {
  if (device_) {
    if (!device_->playMusic(file, loop)) return false;
  } else {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      spdlog::warn("[audio] cannot play music {}: no such file", file.string());
      return false;
    }
  }
  music_ = file;
  musicLoops_ = loop;
  return true;
}

void DeferredAudio::stopMusic() {
  music_.clear();
  if (device_) device_->stopMusic();
}

bool DeferredAudio::isMusicPlaying() const {
  // Without a device, a track plays until stopped, as the silent backend tells it.
  return device_ ? device_->isMusicPlaying() : !music_.empty();
}

void DeferredAudio::setMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  if (device_) device_->setMusicVolume(musicVolume_);
}

bool DeferredAudio::playSpeech(const std::vector<std::int16_t>& samples, int rate,
                               float volume) {
  return device_ ? device_->playSpeech(samples, rate, volume) : false;
}

void DeferredAudio::stopSpeech() {
  if (device_) device_->stopSpeech();
}

}  // namespace lantern
