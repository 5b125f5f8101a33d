// SDL2_mixer on SDL's silent "dummy" driver: loading, playing, music state and volume reach the
// mixer. (What a speaker would sound like is not testable here.)
#include "platform/audio/sdl_audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/store/log.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// A short 16-bit mono sine as a RIFF/WAVE file.
void writeWav(const fs::path& file, double seconds) {
  // Samples are 16-bit, so two bytes each, and a fractional count is cut: 0.05 s gives 1102.5,
  // hence 1102 samples and 2204 data bytes.
  const std::uint32_t rate = 22050;
  const auto samples = static_cast<std::uint32_t>(rate * seconds);
  const std::uint32_t dataBytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  // Both helpers write the bytes as they lie in memory. WAV fields are little-endian, so the file
  // is only right on a little-endian host.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36, plus the samples.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second, then bytes per sample frame, then bits per sample; all three must agree with
  // 16-bit mono.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // The step through int16_t matters: turning a negative double straight into an unsigned type
    // is undefined. The peak of 8000 stays well inside the 16-bit range.
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
  }
}

class SdlAudioTest : public ::testing::Test {
 protected:
  // Runs once, before the first SetUp, so the driver is chosen before any device is opened.
  static void SetUpTestSuite() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id keeps test processes running side by side out of each other's directory.
    dir_ = fs::temp_directory_path() / ("lantern-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    writeWav(dir_ / "click.wav", 0.05);
    writeWav(dir_ / "bgm.wav", 2.0);
    std::ofstream(dir_ / "broken.wav") << "this is not a sound";
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  void SetUp() override {
    std::string why;
    audio_ = SdlAudio::open(&why);
    // A fatal failure here makes gtest skip the test body, so the tests may use audio_ without a
    // null check.
    ASSERT_NE(audio_, nullptr) << why;
  }

  static fs::path dir_;
  std::unique_ptr<SdlAudio> audio_;
};

fs::path SdlAudioTest::dir_;

TEST_F(SdlAudioTest, LoadsClipsOnceAndRefusesUnreadableOnes) {
  // Must exist before the loads, whose messages are checked below.
  LogCapture log;
  AudioClipId click = audio_->loadClip(dir_ / "click.wav");
  EXPECT_NE(click, kNoClip);
  EXPECT_EQ(audio_->loadClip(dir_ / "click.wav"), click);
  EXPECT_EQ(audio_->loadClip(dir_ / "missing.wav"), kNoClip);
  EXPECT_EQ(audio_->loadClip(dir_ / "broken.wav"), kNoClip);
  EXPECT_TRUE(log.contains("cannot load clip " + (dir_ / "missing.wav").string()));
  EXPECT_TRUE(log.contains("cannot load clip " + (dir_ / "broken.wav").string()));
}

// A 0.3 s tone encoded once with libvorbis, and the same tone in FLAC (the browser build's sounds),
// kept with the tests (tests run from the source root).
const char* const kCompressedTones[] = {"tests/platform/audio/data/tone.ogg",
                                        "tests/platform/audio/data/tone.flac"};

TEST_F(SdlAudioTest, OggAndFlacPlayAsAnEffectAndAsMusic) {
  for (const char* file : kCompressedTones) {
    SCOPED_TRACE(file);
    // The paths are relative, so a run from another directory stops here and not with a puzzling
    // decode failure.
    ASSERT_TRUE(fs::exists(file));
    AudioClipId tone = audio_->loadClip(file);
    EXPECT_NE(tone, kNoClip);
    EXPECT_TRUE(audio_->playOnce(tone, 0.45f));
    EXPECT_TRUE(audio_->playMusic(file));
    EXPECT_TRUE(audio_->isMusicPlaying());
  }
}

TEST_F(SdlAudioTest, PlaysAnEffectOnAChannelAtItsVolume) {
  AudioClipId click = audio_->loadClip(dir_ / "click.wav");
  EXPECT_TRUE(audio_->playOnce(click, 0.5f));
  // Channel -1 asks for the number of channels playing; a volume of -1 below reads the setting
  // without changing it.
  EXPECT_GE(Mix_Playing(-1), 1);
  // The effect took the first free channel; its volume is the mixer's half.
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
  EXPECT_FALSE(audio_->playOnce(kNoClip));
  // Only one clip was loaded, so 42 is an id that was not handed out.
  EXPECT_FALSE(audio_->playOnce(42));
}

TEST_F(SdlAudioTest, MoreEffectsThanChannelsSkipTheRest) {
  // The 2 s track keeps each channel busy through the loop; the 0.05 s click could end and free
  // one.
  AudioClipId click = audio_->loadClip(dir_ / "bgm.wav");  // long enough to still sound
  for (int i = 0; i < SdlAudio::kChannels; ++i) EXPECT_TRUE(audio_->playOnce(click));
  EXPECT_FALSE(audio_->playOnce(click));
}

TEST_F(SdlAudioTest, MusicPlaysStopsAndTakesItsVolume) {
  audio_->setMusicVolume(0.25f);
  EXPECT_FALSE(audio_->isMusicPlaying());
  EXPECT_TRUE(audio_->playMusic(dir_ / "bgm.wav"));
  EXPECT_TRUE(audio_->isMusicPlaying());
  // The mixer's scale ends at 128: 0.25 gives 32, 0.75 gives 96, and 2.0 is clamped to 128.
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);  // the volume set before the track carries over
  audio_->setMusicVolume(0.75f);
  EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.75f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 96);
  audio_->setMusicVolume(2.0f);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  audio_->stopMusic();
  EXPECT_FALSE(audio_->isMusicPlaying());
}

TEST_F(SdlAudioTest, SpeechHasAChannelOfItsOwnAndANewUtteranceStopsTheLast) {
  AudioClipId click = audio_->loadClip(dir_ / "bgm.wav");
  // Fills the effect channels first, so speech could not start if it had to share them.
  for (int i = 0; i < SdlAudio::kChannels; ++i) EXPECT_TRUE(audio_->playOnce(click));
  std::vector<std::int16_t> speech(22050 * 2, 1000);
  EXPECT_TRUE(audio_->playSpeech(speech, 22050, 0.5f)) << "every effect channel busy";
  EXPECT_EQ(Mix_Playing(SdlAudio::kSpeechChannel), 1);
  EXPECT_EQ(Mix_Volume(SdlAudio::kSpeechChannel, -1), 64);
  EXPECT_FALSE(audio_->playOnce(click)) << "effects never take the speech channel";
  // Another sample rate than before is accepted, and one playing channel afterwards means the new
  // speech took the old one's place.
  EXPECT_TRUE(audio_->playSpeech(speech, 16000, 1.0f));
  EXPECT_EQ(Mix_Playing(SdlAudio::kSpeechChannel), 1);
  audio_->stopSpeech();
  EXPECT_EQ(Mix_Playing(SdlAudio::kSpeechChannel), 0);
  EXPECT_FALSE(audio_->playSpeech({}, 22050));
}

TEST_F(SdlAudioTest, AMissingTrackKeepsTheCurrentOne) {
  ASSERT_TRUE(audio_->playMusic(dir_ / "bgm.wav"));
  // The new track must prove loadable before the current one is given up.
  EXPECT_FALSE(audio_->playMusic(dir_ / "missing.ogg"));
  EXPECT_TRUE(audio_->isMusicPlaying());
}

}  // namespace
}  // namespace lantern
