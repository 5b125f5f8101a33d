#pragma once
// The background music: one looping track, "Sounds/bgm_lantern".
//
// PlayBgm() starts it at full volume when "MusicState" is 1 (finishing any fade first, and leaving
// a track that already plays running rather than starting it over). StopBgm() fades it to silence
// over 0.8 s and leaves it running at volume 0, so the next PlayBgm() picks it up where it is;
// StopBgmImmediate() stops it. A level starts the music, the home screen fades it out, the pause
// panel's switch turns it on and off.
//
// The controller registers as Instance before its first frame (a later one takes over) and its
// view survives screen changes. Without an audio service or the music file there is no source and
// the calls do nothing.
#include <filesystem>
#include <string>

#include "platform/anim/tween.h"
#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace lantern {

class BgmController : public Component {
 public:
  static Weak<BgmController> Instance;

  static constexpr const char* kMusicPath = "Sounds/bgm_lantern";
  static constexpr double kFadeSeconds = 0.8;

  // The music source; null when there is none.
  AudioService* AS = nullptr;
  // The running fade, if any.
  Tween bgmTween;

  void awake() override;
  void start() override;

  void PlayBgm();
  void StopBgm();
  void StopBgmImmediate();

  // Instance->PlayBgm() / StopBgm() / StopBgmImmediate() when a controller exists.
  static void Play();
  static void Stop();
  static void StopImmediate();

 private:
  std::filesystem::path musicFile_;
};

}  // namespace lantern
