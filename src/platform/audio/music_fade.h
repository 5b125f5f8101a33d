#pragma once
// Music fades as tweens: the music player starts one and keeps the handle, so it can finish the
// fade at once (`complete()`) when the music is started again, or kill it.
#include "platform/anim/tween.h"
#include "platform/audio/audio.h"
#include "platform/core/handle.h"

namespace lantern {

// Tweens the music volume from its current value to `to` over `duration` seconds with the tween
// library's default easing (set another on the handle). The tween belongs to `owner` (the music
// player) and dies with it. The music keeps playing, at volume 0 after a fade to 0. Without a
// tween runner the handle is empty and the volume is left as it is.
Tween fadeMusic(AudioService& audio, const Trackable& owner, float to, double duration);

}  // namespace lantern
