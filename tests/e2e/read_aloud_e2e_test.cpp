// The real binary, headless, with espeak-ng: the level-complete panel's speaker button writes its
// utterance with --speech-out, and with the sound switched off nothing is spoken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

class ReadAloudE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() / ("e2e_speech_" + std::to_string(::getpid()));
    fs::remove_all(work_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(work_);
  }
  GameRunResult play(const std::string& name, int sound) {
    return runGameScript(work_ / name, name,
                         // After the start: a first start switches the sound on.
                         "setpref PlayGuide int 1\nwait 2\nsetpref SoundState int " +
                             std::to_string(sound) +
                             "\nsolve\nwait 3\n"
                             "expect view MaskPanel/Theme_finishpanl/speak active\n"
                             "tap MaskPanel/Theme_finishpanl/speak\nwait 0.5\n",
                         {"--speech-out", (work_ / name / "speech").string()});
  }
  fs::path work_;
};

TEST_F(ReadAloudE2eTest, TheVerseIsSpokenToAWavAndTheSoundSwitchSilencesIt) {
  GameRunResult on = play("on", 1);
  ASSERT_EQ(on.exitCode, 0) << on.out << on.err;
  const fs::path wav = work_ / "on" / "speech" / "speech-1.wav";
  ASSERT_TRUE(fs::exists(wav)) << on.err;
  // espeak-ng's 22050 Hz, 16-bit mono: a verse and its reference take seconds.
  EXPECT_GT(fs::file_size(wav), 44u + 22050u * 2u);

  GameRunResult off = play("off", 0);
  ASSERT_EQ(off.exitCode, 0) << off.out << off.err;
  EXPECT_FALSE(fs::exists(work_ / "off" / "speech" / "speech-1.wav"));
}

}  // namespace
}  // namespace lantern::testing
