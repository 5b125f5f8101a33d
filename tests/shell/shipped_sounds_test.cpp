// The shipped clips and music through the real mixer on SDL's silent "dummy" driver: every file
// the sound table names decodes, an effect plays, and the loop starts as music.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/sdl_audio.h"
#include "platform/res/resources.h"
#include "shell/bgm_controller.h"
#include "shell/play_sound.h"

namespace lantern {
namespace {

TEST(ShippedSounds, EveryClipAndTheMusicPlayInTheMixer) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string why;
  std::unique_ptr<SdlAudio> audio = SdlAudio::open(&why);
  ASSERT_NE(audio, nullptr) << why;
  Resources resources(defaultResourceRoot());
  for (std::size_t n = 0; n < PlaySound::clipPaths().size(); ++n) {
    auto file = resources.resolve(PlaySound::clipPaths()[n]);
    ASSERT_TRUE(file) << PlaySound::clipPaths()[n];
    EXPECT_NE(audio->loadClip(*file), kNoClip) << n;
  }
  // The mixer has a channel per sound at once, not seventeen: one effect shows they start.
  EXPECT_TRUE(audio->playOnce(audio->loadClip(*resources.resolve("Sounds/level_done")), 0.45f));
  auto music = resources.resolve(BgmController::kMusicPath);
  ASSERT_TRUE(music);
  EXPECT_TRUE(audio->playMusic(*music, true));
  EXPECT_TRUE(audio->isMusicPlaying());
  audio->stopMusic();
}

}  // namespace
}  // namespace lantern
