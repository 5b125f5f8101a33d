#pragma once
// The settings panel of the home screen (template "Setting"): the sound, music and reminder
// switches, the tap-to-select, large-letter and high-contrast switches of the level screen (the
// same keys as the pause panel's: "TapToSelect", "LargeLetters", "HighContrast"), help, language (its button shows the current language and follows a change), rating,
// privacy and contact. The home screen's settings button opens it (SettingP::Opentn).
//
// Template type "theme_Setting". Fields: "switchObj" (twelve views, on then off, of: sound, music,
// reminders, tap to select, large letters, high contrast), "langueIm" (the picture of the current language),
// "Contryspr" (the languages' pictures, by language index), "langueText" (its name), and the
// buttons guanButton, soundButton, musicButton, NoticeButton, HelpButton, languageButton,
// rateButton, PolicyButton, ConnectButton, TapButton, LargeButton, ContrastButton, ReadAloudButton, readAloudRow.
#include <vector>

#include "platform/core/event_list.h"
#include "shell/setting_p.h"

namespace lantern {

class Button;
class ComponentRegistry;
class Image;
class Sprite;
class Text;
class View;

class theme_Setting : public SettingP {
 public:
  static constexpr const char* kTemplateName = "Setting";

  Image* langueIm = nullptr;
  std::vector<const Sprite*> Contryspr;
  Text* langueText = nullptr;
  Button* guanButton = nullptr;
  Button* soundButton = nullptr;
  Button* musicButton = nullptr;
  Button* NoticeButton = nullptr;
  Button* HelpButton = nullptr;
  Button* languageButton = nullptr;
  Button* rateButton = nullptr;
  Button* PolicyButton = nullptr;
  Button* ConnectButton = nullptr;
  Button* TapButton = nullptr;
  Button* LargeButton = nullptr;
  Button* ContrastButton = nullptr;
  Button* ReadAloudButton = nullptr;

  static View* Open() { return Opentn(kTemplateName); }

  void awake() override;
  void onDestroy() override;
  // Shows the current language on its button.
  void showLanguage();

  static void registerType(ComponentRegistry& registry);

 protected:

 private:
  SubscriptionId languageSub_ = 0;
};

}  // namespace lantern
