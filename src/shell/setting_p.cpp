/*
 * Keeps the option panel's switches in step with the saved preferences and carries its buttons out
 * of the panel. Enabling the panel loads the saved values into the members and their views; from
 * then on a press goes through flip, which changes member, views and saved key together. Buttons
 * that lead elsewhere put their destination in backtype through closeThen, and callback reads it
 * to open the next panel.
 */
#include "shell/setting_p.h"

#include <iterator>
#include <utility>

#include "platform/anim/tween_runner.h"
#include "platform/core/view.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/input.h"
#include "shell/bgm_controller.h"
#include "shell/changelange.h"
#include "shell/help_parent.h"
#include "shell/play_sound.h"
#include "shell/read_aloud.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

View* SettingP::Opentn(const std::string& str) {
  // A null return can simply mean a second finger on the screen, so callers must not count on a
  // view.
  if (InputSystem* input = platform().input; input && input->touchCount() > 1) return nullptr;
  if (SettingP* last = tran.get()) {
    if (TweenRunner* runner = TweenRunner::current()) runner->complete(last->view());
  }
  // No click of its own: the button that opens it has sounded it already (two clicks were heard
  // for one press of the home screen's settings button).
  return CreatPrefabsForName(str, 0, true);
}

void SettingP::onEnable() {
  tanchuang::onEnable();
  tran.reset(this);
  init();
}

void SettingP::init() {
  // The switch rows in their order on the panel, each with the value it shows and its saved key.
  const std::pair<int*, const char*> rows[] = {
      {&soundType, kSoundKey},     {&musicType, kMusicKey}, {&noticeType, kNoticeKey},
      {&tapType, kTapKey},         {&largeType, kLargeKey}, {&contrastType, kContrastKey},
      {&readType, ReadAloud::kKey}};
  Preferences& prefs = statePrefs();
  // The index serves as the switch number too, so a row's place in the list must match the number
  // its button passes to flip: read aloud is row 6 here and flip(6, ...) below.
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    *rows[i].first = prefs.getInt(rows[i].second);
    showSwitch(i, *rows[i].first == 1);
  }
  if (readAloudRow) readAloudRow->setActive(ReadAloud::available());
}

void SettingP::showSwitch(int which, bool on) {
  const auto first = static_cast<std::size_t>(which) * 2;
  // Switch 6 needs views 12 and 13, so a panel that lists only twelve views stops here for it.
  if (first + 1 >= switchObj.size()) return;
  if (View* v = switchObj[first]) v->setActive(on);
  if (View* v = switchObj[first + 1]) v->setActive(!on);
}

void SettingP::flip(int which, int& value, const char* key) {
  // Every value but 1 counts as off, so a stray saved 2 becomes 1 on the first press.
  value = value == 1 ? 0 : 1;
  showSwitch(which, value == 1);
  // Saved before the click, because PlaySound obeys the saved key: turning sound off is then
  // silent.
  statePrefs().setInt(key, value);
  PlaySound::Psound.playsound(0);
}

void SettingP::sound() {
  flip(0, soundType, kSoundKey);
  ReadAloud::soundChanged();
}

void SettingP::ReadAloudSwitch() { flip(6, readType, ReadAloud::kKey); }

void SettingP::music() {
  flip(1, musicType, kMusicKey);
  if (!musicFollowsSwitch()) return;
  if (musicType == 1) {
    BgmController::Play();
  } else {
    BgmController::StopImmediate();
  }
}

void SettingP::Notice() { flip(2, noticeType, kNoticeKey); }

void SettingP::TapSelect() { flip(3, tapType, kTapKey); }

void SettingP::LargeLetters() {
  flip(4, largeType, kLargeKey);
  ShareEvent::lookEvent.fire();
}

void SettingP::HighContrast() {
  flip(5, contrastType, kContrastKey);
  ShareEvent::lookEvent.fire();
}

void SettingP::closeThen(int after) {
  PlaySound::Psound.playsound(0);
  backtype = after;
  backAction(view(), 0);
}

void SettingP::guan() { closeThen(kBackNothing); }
void SettingP::Themebtn() { closeThen(kBackTheme); }
void SettingP::languebtn() { closeThen(kBackLanguage); }
void SettingP::Help() { closeThen(kBackHelp); }
void SettingP::Stats() { closeThen(kBackStats); }

void SettingP::rate() {
  PlaySound::Psound.playsound(0);
  ShareClass::rate();
}

void SettingP::Policy() {
  PlaySound::Psound.playsound(0);
  ShareClass::Policy();
}

void SettingP::Connect() {
  PlaySound::Psound.playsound(0);
  ShareEvent::MaskPanelset(false);
  ShareClass::Email();
}

void SettingP::tyback() {
  tanchuang::tyback();
  guan();
}

void SettingP::callback() {
  ShareEvent::MaskPanelset(false);
  // kBackNothing and kBackTheme match no branch and open nothing; openStats is tested because
  // calling an empty std::function throws.
  if (backtype == kBackLanguage) {
    Changelange::openbtn();
  } else if (backtype == kBackHelp) {
    helpParent::Helpbtn();
  } else if (backtype == kBackStats && openStats) {
    openStats();
  }
}

}  // namespace lantern
