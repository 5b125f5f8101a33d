/*
 * Stands in for a sound device by recording requests: loaded paths get numbered ids, and effects,
 * tracks and utterances are appended to lists that a caller can inspect. Playing an effect turns
 * its id back into a path, so an id that was never handed out here is refused.
 */
#include <spdlog/spdlog.h>

#include <cmath>

#include "platform/audio/audio.h"

namespace lantern {

float clampVolume(float volume) {
  // Comparisons with NaN are false, so without the explicit test NaN would pass both range checks
  // and be returned.
  if (std::isnan(volume) || volume < 0.0f) return 0.0f;
  return volume > 1.0f ? 1.0f : volume;
}

AudioClipId NullAudio::loadClip(const std::filesystem::path& file) {
  auto it = ids_.find(file);
  if (it != ids_.end()) return it->second;
  std::error_code ec;
  if (requireFiles && !std::filesystem::is_regular_file(file, ec)) {
    spdlog::warn("[audio] cannot load clip {}: no such file", file.string());
    return kNoClip;
  }
  paths_.push_back(file);
  // Taken after the push, so the first clip gets 1 and 0 stays free for kNoClip; clipPath()
  // subtracts the 1 again.
  auto id = static_cast<AudioClipId>(paths_.size());
  ids_.emplace(file, id);
  return id;
}

std::filesystem::path NullAudio::clipPath(AudioClipId clip) const {
  if (clip <= 0 || static_cast<size_t>(clip) > paths_.size()) return {};
  return paths_[static_cast<size_t>(clip) - 1];
}

bool NullAudio::playOnce(AudioClipId clip, float volume) {
  std::filesystem::path path = clipPath(clip);
  if (path.empty()) return false;
  played.push_back(Played{path, clampVolume(volume)});
  return true;
}

bool NullAudio::playSpeech(const std::vector<std::int16_t>& samples, int rate, float) {
  if (samples.empty() || rate <= 0) return false;
  ++speechStopped;  // a new utterance stops the last, as on a device
  speechPlayed.push_back(samples.size());
  return true;
}

bool NullAudio::playMusic(const std::filesystem::path& file, bool loop) {
  std::error_code ec;
  if (requireFiles && !std::filesystem::is_regular_file(file, ec)) {
    spdlog::warn("[audio] cannot play music {}: no such file", file.string());
    return false;
  }
  musicStarted.push_back(file);
  currentMusic = file;
  musicLoops = loop;
  musicPlaying_ = true;
  return true;
}

void NullAudio::stopMusic() {
  currentMusic.clear();
  musicPlaying_ = false;
}

}  // namespace lantern
