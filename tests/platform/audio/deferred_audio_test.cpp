// The sound device opened on a worker: silent until then, brought up to date when it comes.
#include "platform/audio/deferred_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace lantern {
namespace {

namespace fs = std::filesystem;

class DeferredAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("deferred_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    for (const char* name : {"click.wav", "fill.wav", "music.ogg"}) {
      std::ofstream(dir_ / name) << "RIFF";
    }
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path file(const char* name) const { return dir_ / name; }

  // An opener that waits for `release` and then gives a silent device that records (or none).
  DeferredAudio::Opener gatedOpener(bool opens) {
    return [this, opens](std::string* why) -> std::unique_ptr<AudioService> {
      release_.get_future().wait();
      if (!opens) {
        *why = "no sound card";
        return nullptr;
      }
      return std::make_unique<NullAudio>();
    };
  }
  // Polls until the worker is done (it was released).
  static void settle(DeferredAudio& audio) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.poll() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  fs::path dir_;
  std::promise<void> release_;
};

TEST_F(DeferredAudioTest, PlaysSilentlyWhileOpeningThenHandsEverythingToTheDevice) {
  DeferredAudio audio(gatedOpener(true));
  const AudioClipId click = audio.loadClip(file("click.wav"));
  const AudioClipId fill = audio.loadClip(file("fill.wav"));
  EXPECT_NE(click, kNoClip);
  EXPECT_NE(fill, click);
  EXPECT_EQ(audio.loadClip(file("click.wav")), click);
  EXPECT_EQ(audio.loadClip(file("missing.wav")), kNoClip);
  EXPECT_TRUE(audio.playOnce(click));  // not heard: there is no device yet
  EXPECT_FALSE(audio.playOnce(kNoClip));
  EXPECT_TRUE(audio.playMusic(file("music.ogg")));
  EXPECT_FALSE(audio.playMusic(file("missing.ogg")));
  audio.setMusicVolume(0.25f);
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_TRUE(audio.poll()) << "still opening";
  EXPECT_EQ(audio.device(), nullptr);

  release_.set_value();
  settle(audio);
  auto* device = dynamic_cast<NullAudio*>(audio.device());
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(audio.poll());
  // The track that should be playing plays, at its volume; the clips are there.
  EXPECT_EQ(device->currentMusic, file("music.ogg"));
  EXPECT_TRUE(device->musicLoops);
  EXPECT_FLOAT_EQ(device->musicVolume(), 0.25f);
  EXPECT_EQ(device->played.size(), 0u) << "what played before the device came is gone";
  EXPECT_TRUE(audio.playOnce(fill, 0.5f));
  ASSERT_EQ(device->played.size(), 1u);
  EXPECT_EQ(device->played[0].clip, file("fill.wav"));
  EXPECT_FLOAT_EQ(device->played[0].volume, 0.5f);
  // From here on every call goes to the device.
  const AudioClipId late = audio.loadClip(file("music.ogg"));
  EXPECT_TRUE(audio.playOnce(late));
  EXPECT_EQ(device->played.size(), 2u);
  audio.stopMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_TRUE(device->currentMusic.empty());
}

TEST_F(DeferredAudioTest, WithoutADeviceEverythingStaysSilentAndConsistent) {
  DeferredAudio audio(gatedOpener(false));
  const AudioClipId click = audio.loadClip(file("click.wav"));
  release_.set_value();
  settle(audio);
  EXPECT_EQ(audio.device(), nullptr);
  EXPECT_FALSE(audio.poll());
  EXPECT_TRUE(audio.playOnce(click));
  EXPECT_TRUE(audio.playMusic(file("music.ogg"), false));
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.setMusicVolume(2.0f);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
  audio.stopMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(DeferredAudioTest, GoingAwayBeforeTheDeviceOpenedWaitsForTheWorker) {
  auto audio = std::make_unique<DeferredAudio>(gatedOpener(true));
  std::thread releaser([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release_.set_value();
  });
  audio.reset();  // joins the worker; its device is freed with it
  releaser.join();
}

}  // namespace
}  // namespace lantern
