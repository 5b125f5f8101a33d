// Music fades on a hand-driven tween runner: the music player's fade-out over 0.8 s, finishing a
// fade at once when the music starts again, and fades outliving what they drive.
#include "platform/audio/music_fade.h"

#include <gtest/gtest.h>

#include <memory>

namespace lantern {
namespace {

class MusicFade : public ::testing::Test {
 protected:
  void frameAt(double t) { runner_.update(t); }

  TweenRunner runner_;
  NullAudio audio_;
  Trackable player_;
};

TEST_F(MusicFade, FadesToSilenceWithTheDefaultEasingAndKeepsPlaying) {
  audio_.playMusic("Sound/bgm.ogg");
  Tween fade = fadeMusic(audio_, player_, 0.0f, 0.8);
  frameAt(0.0);
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 1.0f);
  frameAt(0.4);  // out-quad at half time: three quarters of the way
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 0.25f);
  frameAt(0.8);
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 0.0f);
  EXPECT_FALSE(fade.isActive());
  EXPECT_TRUE(audio_.isMusicPlaying());
}

TEST_F(MusicFade, LinearFadeAndClampedTarget) {
  audio_.setMusicVolume(0.2f);
  fadeMusic(audio_, player_, 7.0f, 1.0).setEase(Ease::Linear);
  frameAt(0.0);
  frameAt(0.5);
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 0.6f);
  frameAt(1.0);
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 1.0f);
}

TEST_F(MusicFade, CompletingARunningFadeJumpsToItsEnd) {
  Tween fade = fadeMusic(audio_, player_, 0.0f, 0.8);
  frameAt(0.0);
  frameAt(0.2);
  fade.complete();
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 0.0f);
  // Then the player sets full volume and plays; later frames leave it alone.
  audio_.setMusicVolume(1.0f);
  frameAt(0.4);
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 1.0f);
}

TEST_F(MusicFade, DiesWithItsOwner) {
  auto owner = std::make_unique<Trackable>();
  Tween fade = fadeMusic(audio_, *owner, 0.0f, 0.8);
  frameAt(0.0);
  frameAt(0.4);
  owner.reset();
  frameAt(0.6);
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 0.25f);
  EXPECT_FALSE(fade.isActive());
}

TEST_F(MusicFade, AServiceGoneFirstIsNotTouched) {
  auto audio = std::make_unique<NullAudio>();
  Tween fade = fadeMusic(*audio, player_, 0.0f, 0.8);
  frameAt(0.0);
  audio.reset();
  frameAt(0.4);  // would write through a dangling reference without the weak handle
  frameAt(0.8);
  EXPECT_FALSE(fade.isActive());
}

}  // namespace
}  // namespace lantern
