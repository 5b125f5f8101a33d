/*
 * Connects the settings panel's buttons to actions of its base class and keeps the language
 * picture and name current. Waking wires the clicks, draws the language once and subscribes to the
 * shared change event; each later firing draws it again through the same method. Destruction ends
 * that subscription. The registration ties template field names to the members that waking and
 * drawing read.
 */
#include "shell/theme_setting.h"

#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/store/preferences.h"
#include "shell/language_service.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

void theme_Setting::awake() {
  // A button still null gets no handler, so a template may leave it out.
  auto wire = [this](Button* button, void (SettingP::*action)()) {
    if (button) button->onClick.subscribe([this, action] { (this->*action)(); });
  };
  wire(guanButton, &SettingP::guan);
  wire(soundButton, &SettingP::sound);
  wire(musicButton, &SettingP::music);
  wire(NoticeButton, &SettingP::Notice);
  wire(HelpButton, &SettingP::Help);
  wire(languageButton, &SettingP::languebtn);
  wire(rateButton, &SettingP::rate);
  wire(PolicyButton, &SettingP::Policy);
  wire(ConnectButton, &SettingP::Connect);
  wire(TapButton, &SettingP::TapSelect);
  wire(LargeButton, &SettingP::LargeLetters);
  wire(ContrastButton, &SettingP::HighContrast);
  wire(ReadAloudButton, &SettingP::ReadAloudSwitch);
  // Drawn once here because the subscription only reports later changes.
  showLanguage();
  languageSub_ = ShareEvent::changeEvent.subscribe([this] { showLanguage(); });
}

// The handler captures this panel; left subscribed, it would call into a destroyed object at the
// next change.
void theme_Setting::onDestroy() { ShareEvent::changeEvent.unsubscribe(languageSub_); }

void theme_Setting::showLanguage() {
  // As an unsigned index, a negative value turns huge and fails the same bound check as one past
  // the list.
  const auto index = static_cast<std::size_t>(ShareClass::languageNow());
  // A language without a picture leaves the old one showing, while the name below still changes.
  if (langueIm && index < Contryspr.size() && Contryspr[index]) langueIm->setSprite(Contryspr[index]);
  if (langueText) langueText->setText(LanguageService::Instance().Language().Name);
}

void theme_Setting::registerType(ComponentRegistry& registry) {
  // clearflag, switchObj and readAloudRow are inherited members, registered here with the panel's
  // own.
  registry.add<theme_Setting>("theme_Setting")
      .field("clearflag", &theme_Setting::clearflag)
      .field("switchObj", &theme_Setting::switchObj)
      .field("langueIm", &theme_Setting::langueIm)
      .field("Contryspr", &theme_Setting::Contryspr)
      .field("langueText", &theme_Setting::langueText)
      .field("guanButton", &theme_Setting::guanButton)
      .field("soundButton", &theme_Setting::soundButton)
      .field("musicButton", &theme_Setting::musicButton)
      .field("NoticeButton", &theme_Setting::NoticeButton)
      .field("HelpButton", &theme_Setting::HelpButton)
      .field("languageButton", &theme_Setting::languageButton)
      .field("rateButton", &theme_Setting::rateButton)
      .field("PolicyButton", &theme_Setting::PolicyButton)
      .field("ConnectButton", &theme_Setting::ConnectButton)
      .field("TapButton", &theme_Setting::TapButton)
      .field("LargeButton", &theme_Setting::LargeButton)
      .field("ContrastButton", &theme_Setting::ContrastButton)
      .field("ReadAloudButton", &theme_Setting::ReadAloudButton)
      .field("readAloudRow", &theme_Setting::readAloudRow);
}

}  // namespace lantern
