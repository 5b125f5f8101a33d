/*
 * Reaches the service through a weak handle, so a fade that outlives it reads 0 and writes
 * nothing.
 */
#include "platform/audio/music_fade.h"

namespace lantern {

Tween fadeMusic(AudioService& audio, const Trackable& owner, float to, double duration) {
  Weak<AudioService> service(&audio);
  return tweenFloat(
      owner, [service] { return service ? service->musicVolume() : 0.0f; },
      [service](float v) {
        if (service) service->setMusicVolume(v);
      },
      clampVolume(to), duration);
}

}  // namespace lantern
