/*
 * Connects the buttons of the pause panel to the actions inherited from PauseParent, and registers
 * the panel with its fields under text names. The button pointers must be filled before awake()
 * runs, because it subscribes to the clicks once and skips a null pointer. It also fits the layout
 * to what is available, hiding the statistics and home buttons when they would have nowhere to
 * lead.
 */
#include "shell/theme_pause.h"

#include <functional>

#include "platform/core/view.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "shell/home_screen.h"
#include "shell/mianbsz.h"

namespace lantern {

void theme_Pause::awake() {
  // The card grows to the panel's height in whole strips.
  if (auto* background = view().getComponent<mianbsz>()) background->sc();
  // The buttons live in this panel's own subtree, so they never outlive it.
  auto wire = [this](Button* button, void (PauseParent::*action)()) {
    // A null button is passed over, so a template may leave out a button it does not need.
    if (button) button->onClick.subscribe([this, action] { (this->*action)(); });
  };
  wire(guanButton, &PauseParent::guan);
  wire(ResumeButton, &PauseParent::guan);
  wire(HomeButton, &PauseParent::Home);
  wire(soundButton, &PauseParent::sound);
  wire(musicButton, &PauseParent::music);
  wire(NoticeButton, &PauseParent::Notice);
  wire(rateButton, &PauseParent::rate);
  wire(PolicyButton, &PauseParent::Policy);
  wire(ConnectButton, &PauseParent::Connect);
  wire(HelpButton, &PauseParent::Help);
  wire(languageButton, &PauseParent::languebtn);
  wire(TapButton, &PauseParent::TapSelect);
  wire(LargeButton, &PauseParent::LargeLetters);
  wire(ContrastButton, &PauseParent::HighContrast);
  wire(StatsButton, &PauseParent::Stats);
  // openStats is tested only here, so it has to be set before awake(); setting it later does not
  // bring the button back.
  if (StatsButton && !openStats) StatsButton->view().setActive(false);
  // Without a home screen Home would lead to a title with no way back: the button goes, and
  // Resume takes the middle of the two places.
  if (!HomeScreen::built && HomeButton) {
    View& home = HomeButton->view();
    home.setActive(false);
    if (ResumeButton) {
      RectTransform& resume = ResumeButton->view().rect();
      const Vec2 a = resume.anchoredPosition();
      const Vec2 b = home.rect().anchoredPosition();
      // Only y changes: with Resume at y = -100 and Home at y = -300, Resume lands at -200. The
      // midpoint holds only while both buttons share the same parent and anchors.
      resume.setAnchoredPosition({a.x, (a.y + b.y) / 2});
    }
  }
}

void theme_Pause::registerType(ComponentRegistry& registry) {
  // The strings are separate from the member names, so renaming a member must leave its string
  // alone or templates using it no longer match.
  registry.add<theme_Pause>("theme_Pause")
      .field("clearflag", &theme_Pause::clearflag)
      .field("switchObj", &theme_Pause::switchObj)
      .field("guanButton", &theme_Pause::guanButton)
      .field("ResumeButton", &theme_Pause::ResumeButton)
      .field("HomeButton", &theme_Pause::HomeButton)
      .field("soundButton", &theme_Pause::soundButton)
      .field("musicButton", &theme_Pause::musicButton)
      .field("NoticeButton", &theme_Pause::NoticeButton)
      .field("rateButton", &theme_Pause::rateButton)
      .field("PolicyButton", &theme_Pause::PolicyButton)
      .field("ConnectButton", &theme_Pause::ConnectButton)
      .field("HelpButton", &theme_Pause::HelpButton)
      .field("languageButton", &theme_Pause::languageButton)
      .field("TapButton", &theme_Pause::TapButton)
      .field("LargeButton", &theme_Pause::LargeButton)
      .field("ContrastButton", &theme_Pause::ContrastButton)
      .field("StatsButton", &theme_Pause::StatsButton);
}

}  // namespace lantern
