/*
 * Runs the pause panel's switches and buttons on top of tanchuang's opening and closing. Showing
 * the panel reloads the switch values from the preferences, and each switch then goes through
 * flip, which keeps field, display and store in step. Buttons that lead to another panel only note
 * the choice in backtype and start the closing; callback acts on it afterwards.
 */
#include "shell/pause_parent.h"

#include "platform/core/view.h"
#include "platform/store/preferences.h"
#include "shell/bgm_controller.h"
#include "shell/changelange.h"
#include "shell/help_parent.h"
#include "shell/setting_p.h"
#include "shell/home_screen.h"
#include "shell/play_sound.h"
#include "shell/pre_loading.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {
constexpr const char* kSoundKey = "SoundState";
constexpr const char* kMusicKey = "MusicState";
constexpr const char* kNoticeKey = "NoticeState";
constexpr const char* kTapKey = "TapToSelect";
constexpr const char* kLargeKey = "LargeLetters";
constexpr const char* kContrastKey = "HighContrast";
}  // namespace

View* PauseParent::Open() { return CreatPrefabsForName(kTemplateName, 0, true); }

void PauseParent::onEnable() {
  tanchuang::onEnable();
  init();
}

void PauseParent::init() {
  // Display and stored value agree on one rule: only 1 counts as on, and any other number shows as
  // off.
  Preferences& prefs = statePrefs();
  soundType = prefs.getInt(kSoundKey);
  musicType = prefs.getInt(kMusicKey);
  noticeType = prefs.getInt(kNoticeKey);
  showSwitch(0, soundType == 1);
  showSwitch(1, musicType == 1);
  showSwitch(2, noticeType == 1);
  tapType = prefs.getInt(kTapKey);
  showSwitch(3, tapType == 1);
  largeType = prefs.getInt(kLargeKey);
  showSwitch(4, largeType == 1);
  contrastType = prefs.getInt(kContrastKey);
  showSwitch(5, contrastType == 1);
}

// The value is written before the click because playsound reads "SoundState" from the preferences.
// A value other than 1 counts as off, so it flips to 1.
void PauseParent::flip(int which, int& value, const char* key) {
  value = value == 1 ? 0 : 1;
  showSwitch(which, value == 1);
  statePrefs().setInt(key, value);
  PlaySound::Psound.playsound(0);
}

void PauseParent::sound() { flip(0, soundType, kSoundKey); }

void PauseParent::music() {
  flip(1, musicType, kMusicKey);
  // flip has already changed musicType, so this tests the new state.
  if (musicType == 1) {
    BgmController::Play();
  } else {
    BgmController::StopImmediate();
  }
}

void PauseParent::Notice() { flip(2, noticeType, kNoticeKey); }

void PauseParent::TapSelect() { flip(3, tapType, kTapKey); }

void PauseParent::LargeLetters() {
  flip(4, largeType, kLargeKey);
  // Fired after flip, so a listener that reads the preference finds the new value.
  ShareEvent::lookEvent.fire();
}

void PauseParent::HighContrast() {
  flip(5, contrastType, kContrastKey);
  ShareEvent::lookEvent.fire();
}

void PauseParent::guan() {
  PlaySound::Psound.playsound(0);
  // Set before backAction, because callback reads it when the closing ends. Each way of closing
  // sets its own value, so a choice from an earlier closing cannot open a panel again.
  backtype = SettingP::kBackNothing;
  backAction(view(), 0);
}

void PauseParent::Help() {
  PlaySound::Psound.playsound(0);
  backtype = SettingP::kBackHelp;
  backAction(view(), 0);
}

void PauseParent::languebtn() {
  PlaySound::Psound.playsound(0);
  backtype = SettingP::kBackLanguage;
  backAction(view(), 0);
}

void PauseParent::Home() {
  PlaySound::Psound.playsound(0);
  if (PreLoading* preloader = PreLoading::instance()) preloader->loadScene(HomeScreen::kName);
}

void PauseParent::rate() {
  PlaySound::Psound.playsound(0);
  ShareClass::rate();
}

void PauseParent::Policy() {
  PlaySound::Psound.playsound(0);
  ShareClass::Policy();
}

void PauseParent::Connect() {
  PlaySound::Psound.playsound(0);
  ShareEvent::MaskPanelset(false);
  ShareClass::Email();
}

void PauseParent::tyback() {
  tanchuang::tyback();
  guan();
}

void PauseParent::callback() {
  // The mask is switched off before the next panel opens; in the other order this call would come
  // after the new panel's own opening.
  ShareEvent::MaskPanelset(false);
  if (backtype == SettingP::kBackHelp) helpParent::Helpbtn();
  if (backtype == SettingP::kBackLanguage) Changelange::openbtn();
}

}  // namespace lantern
