// The speech service: synthesis off the main thread, the newest utterance only, its WAV file,
// and a synthesiser that cannot start; and espeak-ng itself, whose speech grows with its text.
#include "platform/audio/speech.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/audio.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// The header fields a test compares, with the real size on disk beside them so that the header's
// own count can be checked.
struct Wav {
  std::uint32_t rate = 0;
  std::uint16_t channels = 0, bits = 0;
  std::uint32_t dataBytes = 0;
  std::uintmax_t fileBytes = 0;
};

// Reads the fixed 44-byte header that a plain PCM file has. The buffer starts zeroed, so a file
// that is too short fails the checks instead of giving random values.
Wav readWav(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char h[44] = {};
  in.read(h, 44);
  auto u32 = [&](int at) {
    // Going through unsigned char stops bytes from 0x80 up from being sign-extended into the
    // higher bits.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(h[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(h[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(h[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(h[at + 3])) << 24;
  };
  Wav w;
  // EXPECT rather than ASSERT, since gtest's fatal checks need a function that returns void.
  EXPECT_EQ(std::string(h, 4), "RIFF");
  EXPECT_EQ(std::string(h + 8, 8), "WAVEfmt ");
  // A 16-bit field read as 32 bits also picks up the two bytes after it; the mask drops them.
  w.channels = static_cast<std::uint16_t>(u32(22) & 0xffff);
  w.rate = u32(24);
  w.bits = static_cast<std::uint16_t>(u32(34) & 0xffff);
  w.dataBytes = u32(40);
  w.fileBytes = fs::file_size(file);
  return w;
}

class SpeechTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("speech_test_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left. The directory is not
    // created here, so writing the first WAV has to work without it.
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  // Each service holds a pointer to this. Services are locals of the test body, so they are gone
  // before the fixture is.
  NullAudio audio_;
};

TEST_F(SpeechTest, SpeaksOffTheMainThreadWritesTheWavAndKeepsOnlyTheNewest) {
  SpeechService speech(std::make_unique<NullSynth>(), &audio_, nullptr);
  speech.setOutputDir(dir_);
  speech.speak("Hello there");
  // Synthesis runs on another thread; without this wait the checks below would race with it.
  speech.waitIdle();
  EXPECT_EQ(speech.state(), SpeechService::State::Ready);
  ASSERT_EQ(audio_.speechPlayed.size(), 1u);
  // "Hello there" has 11 characters, and the silent synthesiser makes a fixed number of samples
  // for each.
  EXPECT_EQ(audio_.speechPlayed.back(), 11u * NullSynth::kSamplesPerChar);
  ASSERT_EQ(speech.written().size(), 1u);
  const Wav w = readWav(speech.written()[0]);
  EXPECT_EQ(w.rate, static_cast<std::uint32_t>(NullSynth::kRate));
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.dataBytes, 11u * NullSynth::kSamplesPerChar * 2);
  EXPECT_EQ(w.fileBytes, 44u + w.dataBytes);

  // Two asked for in a row: the first is dropped (or, made already, never played).
  const int stopsBefore = audio_.speechStopped;
  speech.speak("first one");
  speech.speak("second");
  speech.waitIdle();
  EXPECT_GT(audio_.speechStopped, stopsBefore) << "a new speech stops the last";
  // One from before plus "second", whether or not "first one" had been synthesised by then. The 6
  // below is the length of "second".
  ASSERT_EQ(audio_.speechPlayed.size(), 2u);
  EXPECT_EQ(audio_.speechPlayed.back(), 6u * NullSynth::kSamplesPerChar);

  // Stopped before it is played: nothing more is heard.
  speech.speak("never heard");
  speech.stop();
  speech.waitIdle();
  EXPECT_EQ(audio_.speechPlayed.size(), 2u);
}

TEST_F(SpeechTest, ASynthesiserThatCannotStartLeavesTheServiceUnavailableWithTheReason) {
  SpeechService speech(std::make_unique<NullSynth>(false, "no English voice"), &audio_, nullptr);
  speech.waitIdle();
  EXPECT_FALSE(speech.available());
  EXPECT_EQ(speech.unavailableReason(), "no English voice");
  speech.speak("anything");
  speech.waitIdle();
  EXPECT_TRUE(audio_.speechPlayed.empty());
  // With no synthesiser at all there is nothing to wait for: the service is unavailable, with a
  // reason, straight after construction.
  SpeechService none(nullptr, &audio_, nullptr);
  EXPECT_FALSE(none.available());
  EXPECT_FALSE(none.unavailableReason().empty());
}

// espeak-ng and its English voice are installed by scripts/setup.
TEST_F(SpeechTest, EspeakSpeaksAndALongerTextMakesALongerWav) {
  SpeechService speech(createEspeakSynth(), &audio_, nullptr);
  speech.setOutputDir(dir_);
  speech.waitIdle();
  ASSERT_TRUE(speech.available()) << speech.unavailableReason();
  speech.speak("In the beginning.");
  // Waiting between the two matters: a newer utterance drops an unfinished one, and the test needs
  // both files, in this order.
  speech.waitIdle();
  speech.speak("In the beginning God created the heaven and the earth. And the earth was without "
               "form, and void.");
  speech.waitIdle();
  ASSERT_EQ(speech.written().size(), 2u);
  const Wav shortOne = readWav(speech.written()[0]);
  const Wav longOne = readWav(speech.written()[1]);
  EXPECT_GE(shortOne.rate, 8000u);
  // At two bytes a sample, half the rate in bytes is a quarter of a second: at 22050 Hz, 11025
  // bytes are about 5512 samples.
  EXPECT_GT(shortOne.dataBytes, shortOne.rate / 2) << "a quarter of a second at least";
  // The texts have 96 and 17 characters, a ratio above 5, so asking for 3 leaves room for pauses
  // and uneven pace.
  EXPECT_GT(longOne.dataBytes, shortOne.dataBytes * 3);
}

}  // namespace
}  // namespace lantern
