// The silent twin that headless runs and game tests rely on to tell which sounds would play.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio.h"

namespace lantern {
namespace {

// The id handed out for a path is stable, so a caller may load a clip again instead of keeping its
// id.
TEST(NullAudio, RecordsEffectsWithTheirVolumesInOrder) {
  NullAudio audio;
  AudioClipId click = audio.loadClip("Sound/click.wav");
  AudioClipId fill = audio.loadClip("Sound/fill.ogg");
  EXPECT_NE(click, kNoClip);
  EXPECT_NE(fill, click);
  EXPECT_EQ(audio.loadClip("Sound/click.wav"), click);  // same path, same clip

  EXPECT_TRUE(audio.playOnce(click, 0.5f));
  EXPECT_TRUE(audio.playOnce(fill));
  EXPECT_TRUE(audio.playOnce(click, 3.0f));  // clamped
  EXPECT_FALSE(audio.playOnce(kNoClip));
  // An id that no load returned. Both refused calls leave no entry, so five calls give three
  // records.
  EXPECT_FALSE(audio.playOnce(99));

  ASSERT_EQ(audio.played.size(), 3u);
  EXPECT_EQ(audio.played[0].clip, "Sound/click.wav");
  EXPECT_FLOAT_EQ(audio.played[0].volume, 0.5f);
  EXPECT_EQ(audio.played[1].clip, "Sound/fill.ogg");
  EXPECT_FLOAT_EQ(audio.played[1].volume, 1.0f);
  EXPECT_FLOAT_EQ(audio.played[2].volume, 1.0f);
}

// A long headless run plays thousands of effects: only the newest few hundred are kept.
TEST(NullAudio, KeepsOnlyTheNewestEffectsAndTracks) {
  NullAudio audio;
  // Read from the container, so the test follows whatever limit it sets; capacity here is that
  // limit and not spare room, as it would be in a std::vector.
  const std::size_t cap = audio.played.capacity();
  ASSERT_GE(cap, 100u);
  std::vector<AudioClipId> clips;
  for (int i = 0; i < 3; ++i)
    clips.push_back(audio.loadClip("Sound/" + std::to_string(i) + ".wav"));
  // Passes the limit several times over. With a limit of 100, total is 307 and first is 207: the
  // oldest effect kept is Sound/0.wav (207 % 3) at volume 0.7, and the newest, number 306, goes
  // with track1 (306 % 5).
  const std::size_t total = cap * 3 + 7;
  for (std::size_t i = 0; i < total; ++i) {
    // Volumes run from 0.0 to 0.9, so clamping changes none of them.
    ASSERT_TRUE(audio.playOnce(clips[i % 3], static_cast<float>(i % 10) / 10.0f));
    audio.playMusic("Sound/track" + std::to_string(i % 5) + ".ogg");
  }
  ASSERT_EQ(audio.played.size(), cap);
  ASSERT_EQ(audio.musicStarted.size(), audio.musicStarted.capacity());
  // Oldest first, and the last one played is the last one kept.
  const std::size_t first = total - cap;
  EXPECT_EQ(audio.played.front().clip, "Sound/" + std::to_string(first % 3) + ".wav");
  EXPECT_FLOAT_EQ(audio.played.front().volume, static_cast<float>(first % 10) / 10.0f);
  EXPECT_EQ(audio.played.back().clip, "Sound/" + std::to_string((total - 1) % 3) + ".wav");
  EXPECT_EQ(audio.musicStarted.back(), "Sound/track" + std::to_string((total - 1) % 5) + ".ogg");
  audio.played.clear();
  EXPECT_TRUE(audio.played.empty());
}

TEST(NullAudio, MusicStartsReplacesAndStops) {
  NullAudio audio;
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_TRUE(audio.playMusic("Sound/bgm.ogg"));
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_TRUE(audio.musicLoops);
  EXPECT_TRUE(audio.playMusic("Sound/end.ogg", false));
  EXPECT_EQ(audio.currentMusic, "Sound/end.ogg");
  EXPECT_FALSE(audio.musicLoops);
  audio.stopMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_EQ(audio.currentMusic, "");
  // The history holds both tracks in starting order; stopping clears currentMusic but removes
  // nothing here.
  EXPECT_EQ(audio.musicStarted,
            (std::vector<std::filesystem::path>{"Sound/bgm.ogg", "Sound/end.ogg"}));
}

TEST(NullAudio, MusicVolumeReadsBackExactlyAndClamps) {
  NullAudio audio;
  EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
  struct Case {
    float set, read;
  };
  // NaN is neither below 0 nor above 1, so a plain range check would let it through; it has to
  // read as silence. The comparison is exact, and a stored NaN would fail it, since NaN equals
  // nothing.
  for (Case c : {Case{0.37f, 0.37f}, Case{-0.2f, 0.0f}, Case{1.5f, 1.0f}, Case{NAN, 0.0f}}) {
    audio.setMusicVolume(c.set);
    EXPECT_EQ(audio.musicVolume(), c.read) << c.set;
  }
}

TEST(NullAudio, RequireFilesFailsMissingFilesLikeADevice) {
  auto file = std::filesystem::temp_directory_path() / "lantern-null-audio.wav";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded. Four bytes are no playable sound, yet the clip is accepted: existence counts, not
  // content.
  std::ofstream(file) << "RIFF";
  NullAudio audio;
  audio.requireFiles = true;
  EXPECT_EQ(audio.loadClip("no/such/clip.wav"), kNoClip);
  EXPECT_FALSE(audio.playMusic("no/such/track.ogg"));
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_NE(audio.loadClip(file), kNoClip);
  std::filesystem::remove(file);
}

TEST(CreateAudio, WithoutADeviceWantedItIsSilent) {
  auto audio = createAudio(false);
  ASSERT_NE(audio, nullptr);
  EXPECT_NE(dynamic_cast<NullAudio*>(audio.get()), nullptr);
}

}  // namespace
}  // namespace lantern
