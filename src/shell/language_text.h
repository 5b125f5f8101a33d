#pragma once
// Puts a localised text on the text label of its view: the text of `Key` in the language file
// `File`, or the label's own text when either is missing. Set before the first frame and again on
// every language change (ShareEvent::changeEvent) until the view is destroyed. Templates name it
// "LanguageText" with the fields "File" and "Key".
#include <string>

#include "platform/core/component.h"
#include "platform/core/event_list.h"

namespace lantern {

class LanguageService;
class Text;

class LanguageText : public Component {
 public:
  std::string File;
  std::string Key;
  // The text service; null means the process's instance.
  LanguageService* Localization = nullptr;
  // The label written to: the view's Text.
  Text* label = nullptr;

  void start() override;
  void onDestroy() override;

  // Reads the text again (what the language change does).
  void refresh();

 private:
  SubscriptionId changeSubscription_ = 0;
};

}  // namespace lantern
