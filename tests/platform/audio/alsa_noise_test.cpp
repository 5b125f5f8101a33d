// A sound device that cannot be opened costs the player one clear warning, not the ALSA library's
// search log on stderr.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/scoped_env.h"
#include "platform/audio/sdl_audio.h"
#include "platform/store/log.h"

namespace lantern {
namespace {

TEST(AlsaNoise, AMissingCardGivesOurLineAndNoneOfTheLibrarys) {
  // A card that no machine has: ALSA logs its failed look-up whatever hardware is there.
  ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  ScopedEnv device("AUDIODEV", "hw:97");
  ::testing::internal::CaptureStderr();
  std::string why;
  std::unique_ptr<SdlAudio> audio = SdlAudio::open(&why);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(audio, nullptr) << "no card 97 here";
  EXPECT_NE(why.find("cannot open the audio device"), std::string::npos) << why;
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
}

}  // namespace
}  // namespace lantern
