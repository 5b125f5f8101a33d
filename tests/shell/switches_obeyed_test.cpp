// The sound and music switches of both option panels are obeyed, not only saved: with sound off
// no effect reaches the audio device, with music off the music stops (the pause panel at once; the
// home screen's settings panel through the next level's start) and switched on it plays again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "panel_test_support.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "shell/bgm_controller.h"
#include "shell/pause_parent.h"
#include "shell/play_sound.h"
#include "shell/sound_players.h"
#include "shell/theme_setting.h"

namespace lantern {
namespace {

using testing::PanelTest;

struct PanelCase {
  const char* name;
  std::function<View*()> open;
  // The pause panel starts and stops the music itself; the settings panel leaves it to the level.
  bool musicFollowsAtOnce;
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class SwitchesObeyedTest : public PanelTest, public ::testing::WithParamInterface<PanelCase> {
 protected:
  SwitchesObeyedTest() : PanelTest("assets/Resources") {
    platform().device = &device_;
    platform().audio = &audio_;
    prefs_->setInt("SoundState", 1);
    prefs_->setInt("MusicState", 1);
    installSoundPlayers(*engine_);
    frame();
  }
  void tap(View* v) {
    ASSERT_NE(v, nullptr);
    const Vec2 at = v->rect().worldPosition().xy();
    input_->pointerDown(at);
    frame();
    input_->pointerUp(at);
    frame();
  }
  bool musicAudible() const { return audio_.isMusicPlaying() && audio_.musicVolume() > 0; }

  RecordingDeviceServices device_;
  NullAudio audio_;
};

TEST_P(SwitchesObeyedTest, SoundOffSilencesEveryEffectAndMusicStopsAndRestarts) {
  ASSERT_TRUE(PlaySound::Psound);
  ASSERT_TRUE(BgmController::Instance);
  BgmController::Play();  // the level's music is on when the panel opens
  ASSERT_TRUE(musicAudible());

  View* panel = GetParam().open();
  ASSERT_NE(panel, nullptr);
  run(0.3);

  // Sound off: the switch's own click, a later button click and the game's effects stay silent,
  // though the game still asks for them.
  tap(panel->find("sound/switch"));
  ASSERT_EQ(prefs_->getInt("SoundState", -1), 0);
  const std::size_t heard = audio_.played.size();
  const std::size_t asked = PlaySound::Psound.played.size();
  tap(panel->find("notice/switch"));
  for (int type : {1, 4, 5, 7}) PlaySound::Psound.playsound(type);
  EXPECT_EQ(audio_.played.size(), heard) << "no effect plays with sound off";
  EXPECT_EQ(PlaySound::Psound.played.size(), asked + 5);

  // Sound on again: it clicks, and the effects are heard.
  tap(panel->find("sound/switch"));
  ASSERT_EQ(prefs_->getInt("SoundState", -1), 1);
  ASSERT_EQ(audio_.played.size(), heard + 1);
  EXPECT_EQ(audio_.played.back().clip.stem(), "click");
  PlaySound::Psound.playsound(7);
  EXPECT_EQ(audio_.played.size(), heard + 2);

  // Music off.
  tap(panel->find("music/switch"));
  ASSERT_EQ(prefs_->getInt("MusicState", -1), 0);
  if (GetParam().musicFollowsAtOnce) {
    EXPECT_FALSE(musicAudible()) << "the pause panel stops the music at once";
  } else {
    // The home screen is quiet already; what matters is that nothing starts it again.
    BgmController::StopImmediate();
  }
  BgmController::Play();  // the next level starts
  EXPECT_FALSE(musicAudible()) << "no music starts while it is switched off";

  // Music on: the pause panel restarts it at once; otherwise the next level does.
  const std::size_t starts = audio_.musicStarted.size();
  tap(panel->find("music/switch"));
  ASSERT_EQ(prefs_->getInt("MusicState", -1), 1);
  if (!GetParam().musicFollowsAtOnce) {
    EXPECT_FALSE(musicAudible()) << "the settings panel changes only the key";
    BgmController::Play();
  }
  EXPECT_TRUE(musicAudible());
  EXPECT_EQ(audio_.musicStarted.size(), starts + 1);
  EXPECT_EQ(audio_.currentMusic.stem(), "bgm_lantern");
}

INSTANTIATE_TEST_SUITE_P(Panels, SwitchesObeyedTest,
                         ::testing::Values(PanelCase{"Settings", [] { return theme_Setting::Open(); }, false},
                                           PanelCase{"Pause", [] { return PauseParent::Open(); }, true}),
                         [](const ::testing::TestParamInfo<PanelCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lantern
