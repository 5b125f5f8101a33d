// The sound player and the music player against silent audio that writes down what it would
// play: sound numbers, volumes, "SoundState" and "MusicState", one player per run, and the music
// rules (start, fade over 0.8 s, stop), all on the fake clock.
#include <gtest/gtest.h>

#include "platform/core/view.h"
#include "shell/bgm_controller.h"
#include "shell/play_sound.h"
#include "shell/sound_players.h"
#include "shell_test_support.h"

namespace lantern {
namespace {

class SoundTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    useShippedAssets();
    audio_.requireFiles = true;  // every clip the table names must exist
    prefs_->setInt("SoundState", 1);
    prefs_->setInt("MusicState", 1);
  }

  std::string lastClip() const {
    return audio_.played.empty() ? "" : audio_.played.back().clip.stem().string();
  }
};

TEST_F(SoundTest, EverySoundNumberPlaysItsClipAtItsVolume) {
  installSoundPlayers(*engine_);
  ASSERT_TRUE(PlaySound::Psound);
  struct Case {
    int type;
    const char* clip;
    float volume;
  } cases[] = {
      {0, "click", 1},      {1, "key_touch", 1},      {2, "coins", 1},     {3, "level_done", 0.45f},
      {4, "word_fill", 1},  {5, "word_right", 0.45f}, {6, "shuffle", 1},   {7, "word_wrong", 1},
      {8, "word_again", 1}, {9, "bonus_word", 1},     {10, "hint", 1},     {11, "praise_1", 1},
      {12, "praise_2", 1},  {13, "praise_3", 1},      {14, "praise_4", 1}, {15, "praise_5", 1},
      {16, "praise_6", 1},
  };
  for (const Case& c : cases) {
    std::size_t before = audio_.played.size();
    PlaySound::Psound.playsound(c.type);
    ASSERT_EQ(audio_.played.size(), before + 1) << c.type;
    EXPECT_EQ(lastClip(), c.clip) << c.type;
    EXPECT_FLOAT_EQ(audio_.played.back().volume, c.volume) << c.type;
  }
  EXPECT_EQ(PlaySound::Psound.played.size(), 17u);
}

TEST_F(SoundTest, NothingPlaysUnlessSoundStateIsOne) {
  installSoundPlayers(*engine_);
  for (int state : {0, 2}) {
    prefs_->setInt("SoundState", state);
    PlaySound::Psound.playsound(0);
  }
  prefs_->deleteKey("SoundState");
  PlaySound::Psound.playsound(0);
  EXPECT_TRUE(audio_.played.empty());
  // Asked for all the same: the record of requests is not the record of sounds.
  EXPECT_EQ(PlaySound::Psound.played, (std::vector<int>{0, 0, 0}));
  prefs_->setInt("SoundState", 1);
  PlaySound::Psound.playsound(0);
  EXPECT_EQ(audio_.played.size(), 1u);
}

TEST_F(SoundTest, UnknownNumbersAndAMissingPlayerAreSilent) {
  PlaySound::Psound.playsound(0);  // no player yet
  EXPECT_TRUE(audio_.played.empty());
  installSoundPlayers(*engine_);
  PlaySound::Psound.playsound(-1);
  PlaySound::Psound.playsound(17);
  EXPECT_TRUE(audio_.played.empty());
}

TEST_F(SoundTest, FirstPlayerStaysAndLaterOnesRemoveThemselves) {
  View& first = installSoundPlayers(*engine_);
  EXPECT_EQ(&installSoundPlayers(*engine_), &first);  // made once
  EXPECT_TRUE(first.persistent());
  View& screenCopy = engine_->root().createChild("screen copy");
  PlaySound& later = screenCopy.addComponent<PlaySound>();
  EXPECT_TRUE(later.isDestroyed());
  EXPECT_EQ(PlaySound::Psound.get(), first.getComponent<PlaySound>());
  frame();
  PlaySound::Psound.playsound(0);
  EXPECT_EQ(audio_.played.size(), 1u);  // one click, not two

  // The player survives a change of screen.
  engine_->clearScreen();
  frame();
  EXPECT_TRUE(PlaySound::Psound);
}

class MusicTest : public SoundTest {
 protected:
  BgmController& controller() {
    installSoundPlayers(*engine_);
    frame();  // registers as Instance before its first frame
    return *BgmController::Instance;
  }
};

TEST_F(MusicTest, PlayStartsTheLoopAtFullVolumeOnlyWhenMusicIsOn) {
  BgmController& bgm = controller();
  prefs_->setInt("MusicState", 0);
  bgm.PlayBgm();
  EXPECT_FALSE(audio_.isMusicPlaying());
  prefs_->setInt("MusicState", 1);
  audio_.setMusicVolume(0.3f);
  bgm.PlayBgm();
  EXPECT_TRUE(audio_.isMusicPlaying());
  EXPECT_TRUE(audio_.musicLoops);
  EXPECT_EQ(audio_.currentMusic.stem(), "bgm_lantern");
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 1.0f);
  // A level after a level: the track goes on rather than starting over.
  bgm.PlayBgm();
  EXPECT_EQ(audio_.musicStarted.size(), 1u);
}

TEST_F(MusicTest, StopFadesToSilenceOverPointEightSecondsAndKeepsTheTrackRunning) {
  BgmController& bgm = controller();
  bgm.PlayBgm();
  bgm.StopBgm();
  frame(0.0);
  frame(0.4);
  EXPECT_GT(audio_.musicVolume(), 0.0f);
  EXPECT_LT(audio_.musicVolume(), 1.0f);
  frame(0.4);
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 0.0f);
  EXPECT_TRUE(audio_.isMusicPlaying());
  // Music on again picks the same track up at full volume.
  bgm.PlayBgm();
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 1.0f);
  EXPECT_EQ(audio_.musicStarted.size(), 1u);
}

TEST_F(MusicTest, WithoutTweensStopSilencesAtOnce) {
  BgmController& bgm = controller();
  bgm.PlayBgm();
  tweens_.reset();
  bgm.StopBgm();
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 0.0f);
  EXPECT_TRUE(audio_.isMusicPlaying());
}

TEST_F(MusicTest, PlayDuringAFadeFinishesTheFadeAndStaysLoud) {
  BgmController& bgm = controller();
  bgm.PlayBgm();
  bgm.StopBgm();
  frame(0.3);
  bgm.PlayBgm();
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 1.0f);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 1.0f);
}

TEST_F(MusicTest, StopImmediateStopsEvenWithMusicSwitchedOff) {
  BgmController& bgm = controller();
  bgm.PlayBgm();
  // The pause panel stores "MusicState" 0 first, then stops the music.
  prefs_->setInt("MusicState", 0);
  bgm.StopBgmImmediate();
  EXPECT_FALSE(audio_.isMusicPlaying());
  bgm.PlayBgm();
  EXPECT_FALSE(audio_.isMusicPlaying());
}

TEST_F(MusicTest, WithoutAMusicSourceEveryCallDoesNothing) {
  useResources(dir_);  // an empty resource folder: no music file
  BgmController& bgm = controller();
  EXPECT_EQ(bgm.AS, nullptr);
  bgm.PlayBgm();
  bgm.StopBgm();
  bgm.StopBgmImmediate();
  EXPECT_TRUE(audio_.musicStarted.empty());
  BgmController::Stop();  // the static helpers are as quiet
}

TEST_F(MusicTest, ALaterControllerTakesOverAsInstance) {
  BgmController& first = controller();
  View& other = engine_->root().createChild("other music");
  BgmController& second = other.addComponent<BgmController>();
  EXPECT_EQ(BgmController::Instance.get(), &first);
  frame();
  EXPECT_EQ(BgmController::Instance.get(), &second);
}

}  // namespace
}  // namespace lantern
