/*
 * Puts a one-line message on top of the current screen and removes it after a fixed time.
 * showShortNotice builds the view from a template, fills in the text and attaches a timer
 * component that destroys the view; installShortNotices routes ShareClass's messages to it.
 */
#include "shell/short_notice.h"

#include <spdlog/spdlog.h>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/ui/screens.h"
#include "platform/ui/templates.h"
#include "state/share_class.h"

namespace lantern {

namespace {

class ShortNoticeTimer : public Component {
 public:
  void start() override {
    invoke("hide", kShortNoticeSeconds, [this] { view().destroy(); });
  }
};

}  // namespace

bool showShortNotice(const std::string& text) {
  spdlog::info("[ShortNotice]: telling the player: {}", text);
  Engine* engine = platform().engine;
  TemplateLibrary* templates = platform().templates;
  if (!engine || !templates) {
    spdlog::warn("[ShortNotice]: no screen to show it on");
    return false;
  }
  // On the screen showing, over its panels (and under a house ad, which covers everything).
  View* screenRoot = platform().screens ? platform().screens->currentRoot() : nullptr;
  View& root = screenRoot ? *screenRoot : engine->root();
  // Searched for before the new view is made, so only an older notice can match the name; it is
  // gone even if the template then fails.
  if (View* old = root.find(kShortNoticeName)) old->destroy();
  std::string error;
  View* view = templates->instantiate(kShortNoticeItem, root, &error);
  if (!view) {
    spdlog::error("[ShortNotice]: cannot show \"{}\": {}", kShortNoticeItem, error);
    return false;
  }
  view->setName(kShortNoticeName);
  view->setAsLastSibling();
  // A template without this label still shows its strip, and the call returns true.
  if (View* message = view->find("card/message")) {
    if (auto* label = message->getComponent<Text>()) label->setText(text);
  }
  view->addComponent<ShortNoticeTimer>();
  engine->requestFrame();
  return true;
}

void installShortNotices() {
  ShareClass::tellPlayer = [](const std::string& text) { showShortNotice(text); };
}

}  // namespace lantern
