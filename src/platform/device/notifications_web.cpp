// The browser build's notifications: the page's Notification API, used only when the player has
// allowed it for this page already; otherwise show() answers false and the game carries on.
#include <emscripten.h>
#include <spdlog/spdlog.h>

#include "platform/device/notifications.h"

namespace lantern {

namespace {

// clang-format off
EM_JS(int, lantern_notify, (const char* title, const char* text), {
  if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
  try {
    new Notification(UTF8ToString(title), { body: UTF8ToString(text), icon: 'icon-256.png' });
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

class BrowserPresenter : public NotificationPresenter {
 public:
  bool show(const std::string& title, const std::string& text) override {
    if (lantern_notify(title.c_str(), text.c_str())) return true;
    if (!toldOnce_) {
      spdlog::info("[Notifications]: the page may not show notifications; reminders stay in the game");
      toldOnce_ = true;
    }
    return false;
  }

 private:
  bool toldOnce_ = false;
};

}  // namespace

std::unique_ptr<NotificationPresenter> makeBrowserPresenter() { return std::make_unique<BrowserPresenter>(); }

}  // namespace lantern
