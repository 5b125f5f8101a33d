#pragma once
// The pause panel of the level screen (template "Pause"): opened by the pause button and by the
// back key when no panel is open; closed by its close button or the back key. It switches sound,
// music and reminders, opens the store page, the privacy page and the support mail, and its home
// button goes back to the home screen.
//
// The level controller opens it with PauseParent::Open() (after its click sound). The look,
// theme_Pause, knows the template's views and wires its buttons to these actions.
//
// The settings panel of the home screen shares the switches and the page buttons; when it is
// built they move into the base both derive from.
#include "shell/tanchuang.h"

namespace lantern {

class View;

class PauseParent : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "Pause";

  // Mirrors of "SoundState", "MusicState" and "NoticeState": 1 on, 0 off.
  int soundType = 0;
  int musicType = 0;
  int noticeType = 0;
  // Mirror of "TapToSelect": 1 when tapping keys builds the word (see GameScene::tapMode).
  int tapType = 0;
  // Mirrors of "LargeLetters" and "HighContrast": the level screen's look (play/access_look.h).
  int largeType = 0;
  int contrastType = 0;

  // Opens the panel with its animation; null when it is already open (see CreatPrefabsForName).
  static View* Open();

  // Reads the three keys and shows each switch (done whenever the panel is shown).
  void init();
  // The switches: flip, show, store, click (so the sound switch clicks only when turned on).
  // Music follows its switch at once.
  void sound();
  void music();
  void Notice();
  void TapSelect();
  void LargeLetters();
  void HighContrast();
  // Close button (guan: close): click, then the closing animation.
  void guan();
  // Home button: click, then the home screen replaces the level screen (and this panel with it).
  // The look hides the button while there is no home screen (HomeScreen::built).
  void Home();
  // Rate, privacy and contact buttons. Contact takes the panel and the mask away at once, so the
  // mail's screenshot shows the game.
  void rate();
  void Policy();
  void Connect();
  // How to play and language: click, close; the help panel or the language picker opens once the
  // panel has closed.
  void Help();
  void languebtn();
  // What opens after closing: SettingP::kBackNothing, kBackHelp or kBackLanguage.
  int backtype = 0;

  void tyback() override;
  // After closing: the mask goes, and with it this panel.
  void callback() override;
  void onEnable() override;

 protected:
  // Shows the "on" or "off" look of switch `which` (0 sound, 1 music, 2 reminders, 3 tap to
  // select, 4 large letters, 5 high contrast).
  virtual void showSwitch(int /*which*/, bool /*on*/) {}

 private:
  void flip(int which, int& value, const char* key);
};

}  // namespace lantern
