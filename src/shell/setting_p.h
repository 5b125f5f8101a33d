#pragma once
// The base of the option panels (setting panel): the home screen's settings panel (template
// "Setting", theme_Setting) and the level screen's pause panel (template "Pause", PauseParent).
// Both switch sound, music and reminders and the level screen's tap-to-select, large-letter and
// high-contrast looks, open the store page, the privacy page and the support mail, and lead to the
// help panel and the language picker once they have closed.
//
// Switches flip between 1 and 0, store the key at once and click (so the sound switch clicks only
// when it is turned on). Sound effects and music obey the keys everywhere: PlaySound plays no
// effect while "SoundState" is 0, and a level starts no music while "MusicState" is 0. The pause
// panel also starts and stops the music at once; the settings panel only changes the key (the
// home screen is quiet).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "shell/tanchuang.h"

namespace lantern {

class View;

class SettingP : public tanchuang {
 public:
  static constexpr const char* kSoundKey = "SoundState";
  static constexpr const char* kMusicKey = "MusicState";
  static constexpr const char* kNoticeKey = "NoticeState";
  static constexpr const char* kTapKey = "TapToSelect";
  static constexpr const char* kLargeKey = "LargeLetters";
  static constexpr const char* kContrastKey = "HighContrast";

  // What to open after closing (backtype): nothing, the help panel, nothing (theme button), the
  // language picker.
  static constexpr int kBackNothing = 0;
  static constexpr int kBackHelp = 1;
  static constexpr int kBackTheme = 3;
  static constexpr int kBackLanguage = 4;
  // The player's statistics (openStats, when the game has them).
  static constexpr int kBackStats = 5;
  static inline std::function<void()> openStats;

  // Mirrors of the three keys: 1 on, 0 off.
  int soundType = 0;
  int musicType = 0;
  int noticeType = 0;
  // Mirror of "TapToSelect": 1 when tapping keys builds the word (see GameScene::tapMode).
  int tapType = 0;
  // Mirrors of "LargeLetters" and "HighContrast": the level screen's look (play/access_look.h).
  int largeType = 0;
  int contrastType = 0;
  // Mirror of "ReadAloud": a completed page's verse is read aloud by itself.
  int readType = 0;
  // The read-aloud switch's row, hidden where speech cannot be made.
  View* readAloudRow = nullptr;
  // The on and off views of each switch, in the order of showSwitch (the template's "switchObj").
  std::vector<View*> switchObj;
  int backtype = kBackNothing;

  // The last opened instance.
  static inline Weak<SettingP> tran;

  // Opens panel template `str` (with the click and its animation), after completing the last
  // instance's animations; nothing while more than one finger is on the screen.
  static View* Opentn(const std::string& str);

  // Reads the keys and shows each switch (whenever the panel is shown).
  virtual void init();
  void sound();
  void music();
  void Notice();
  // The level screen's switches; the two look switches also tell the look to restyle
  // (ShareEvent::lookEvent).
  void TapSelect();
  void LargeLetters();
  void HighContrast();
  void ReadAloudSwitch();
  // Close (guan), theme, language and help buttons: click, then close; after the closing
  // animation the help panel or the language picker opens as backtype says.
  void guan();
  void Themebtn();
  void languebtn();
  void Help();
  void Stats();
  // Rate, privacy and contact. Contact takes the panel and the mask away at once, so the mail's
  // screenshot shows the game.
  void rate();
  void Policy();
  void Connect();

  void tyback() override;
  void callback() override;
  void onEnable() override;

 protected:
  // Shows the "on" or "off" look of switch `which` (0 sound, 1 music, 2 reminders, 3 tap to
  // select, 4 large letters, 5 high contrast, 6 read aloud): the on and off views of switch n are
  // switchObj[2n] and switchObj[2n + 1]; a switch the panel has no views for shows nothing.
  void showSwitch(int which, bool on);
  // Music follows its switch at once (the pause panel).
  virtual bool musicFollowsSwitch() const { return false; }
  void flip(int which, int& value, const char* key);
  void closeThen(int after);
};

}  // namespace lantern
