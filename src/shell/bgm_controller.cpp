/*
 * Starts, fades and stops one looping track through static calls that do nothing until a
 * controller has registered. awake sets AS only when both the audio service and the music file are
 * found, so a null AS means no music in every method. Each request first deals with the running
 * fade, which would otherwise go on changing the volume.
 */
#include "shell/bgm_controller.h"

#include <spdlog/spdlog.h>

#include "platform/audio/music_fade.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "shell/language_service.h"

namespace lantern {

namespace {

[[maybe_unused]] const SubscriptionId kResetHook =
    Engine::onReset([] { BgmController::Instance.reset(); });

}  // namespace

Weak<BgmController> BgmController::Instance;

void BgmController::awake() {
  AudioService* audio = platform().audio;
  if (!audio) return;
  std::optional<std::filesystem::path> file = shellResources().resolve(kMusicPath);
  if (!file) {
    spdlog::warn("[BgmController]: no music \"{}\"; playing none", kMusicPath);
    return;
  }
  musicFile_ = *file;
  AS = audio;
}

void BgmController::start() {
  Instance.reset(this);
  // Only a view whose parent is the topmost one is made persistent; deeper views are left as they
  // are.
  if (view().parent() && !view().parent()->parent()) view().setPersistent(true);
}

void BgmController::PlayBgm() {
  Preferences* prefs = platform().prefs;
  if (!AS || !prefs || prefs->getInt("MusicState") != 1) return;
  // A fade still running would pull the volume back down after it is set.
  bgmTween.complete();
  bgmTween = Tween();
  AS->setMusicVolume(1.0f);
  if (!AS->isMusicPlaying()) AS->playMusic(musicFile_, true);
}

void BgmController::StopBgm() {
  if (!AS) return;
  // Killed, not completed: completing an earlier fade would jump to silence, while the new fade
  // can carry on from the current volume.
  bgmTween.kill();
  bgmTween = fadeMusic(*AS, *this, 0.0f, kFadeSeconds);
  // With no tween runner there is no fade; silence is still what was asked for.
  if (!bgmTween.isActive()) AS->setMusicVolume(0.0f);
}

void BgmController::StopBgmImmediate() {
  if (!AS) return;
  bgmTween.kill();
  bgmTween = Tween();
  AS->stopMusic();
}

void BgmController::Play() {
  if (BgmController* bgm = Instance.get()) bgm->PlayBgm();
}

void BgmController::Stop() {
  if (BgmController* bgm = Instance.get()) bgm->StopBgm();
}

void BgmController::StopImmediate() {
  if (BgmController* bgm = Instance.get()) bgm->StopBgmImmediate();
}

}  // namespace lantern
