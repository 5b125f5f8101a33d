#include "shell/language_text.h"

#include <spdlog/spdlog.h>

#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "shell/language_service.h"
#include "state/share_event.h"

namespace lantern {

void LanguageText::start() {
  if (!label) label = view().getComponent<Text>();
  if (!label) spdlog::warn("[LanguageText]: view \"{}\" has no text label", view().name());
  refresh();
  changeSubscription_ = ShareEvent::changeEvent.subscribe([this] { refresh(); });
}

void LanguageText::onDestroy() {
  if (changeSubscription_ != 0) ShareEvent::changeEvent.unsubscribe(changeSubscription_);
  changeSubscription_ = 0;
}

void LanguageText::refresh() {
  if (!label) return;
  // The process's service is looked up each time: it may have been rebuilt since the last call.
  const LanguageService& texts = Localization ? *Localization : LanguageService::Instance();
  label->setText(texts.GetFromFile(File, Key, label->text()));
}

}  // namespace lantern
