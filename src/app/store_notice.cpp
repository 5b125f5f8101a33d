/*
 * Tells the player about trouble with the saved game by showing a notice over the current screen.
 * A hook on each update waits until no notice is up and a screen past the start-up one is there,
 * then takes one notice from the preferences, builds its view and fills in the text. A timer on
 * that view destroys it, which lets the next notice through.
 */
#include "app/store_notice.h"

#include <spdlog/spdlog.h>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "platform/store/preferences.h"
#include "platform/ui/screens.h"
#include "platform/ui/templates.h"
#include "shell/language_service.h"

namespace lantern {

namespace {

// Takes the notice away after its time.
class StoreNoticeTimer : public Component {
 public:
  void start() override {
    invoke("hide", kStoreNoticeSeconds, [this] { view().destroy(); });
  }
};

}  // namespace

// keptAt is used for Lost alone; the other texts have no place for it.
std::string storeNoticeText(StoreNotice notice, const std::string& keptAt) {
  switch (notice) {
    case StoreNotice::Lost: {
      std::string text = LanguageService::Instance().GetStringByKey(
          "StoreLost",
          "Your saved game was damaged and your progress could not be recovered, so the game "
          "starts afresh. The damaged copy is kept in the data folder as {0}.");
      // A text without {0} is shown as it stands, and only the first {0} is filled in.
      const std::size_t at = text.find("{0}");
      if (at != std::string::npos) text.replace(at, 3, keptAt);
      return text;
    }
    case StoreNotice::Recovered:
      return LanguageService::Instance().GetStringByKey(
          "StoreRecovered",
          "Your saved game was damaged. Everything that could be read has been kept, and you "
          "play on from there.");
    case StoreNotice::CannotSave:
      return LanguageService::Instance().GetStringByKey(
          "StoreCannotSave",
          "Your progress cannot be saved right now. Keep playing: the game keeps trying and "
          "saves as soon as it can.");
    case StoreNotice::NotKept:
      return LanguageService::Instance().GetStringByKey(
          "StoreNotKept",
          "This browser is not keeping the game's storage, so your progress lasts only while "
          "this page is open.");
  }
  return "";
}

void installStoreNotices(Engine& engine, Preferences& prefs, ScreenManager& screens,
                         TemplateLibrary& templates) {
  // Shared so that the hook keeps it after this function returns. The preferences, screens and
  // templates are held by reference and must outlive the hook.
  auto shown = std::make_shared<Weak<View>>();
  engine.addPhaseHook(Phase::Update, [&prefs, &screens, &templates, shown] {
    // One at a time, and only once a screen is there to carry it.
    if (shown->get() && !shown->get()->isDestroyed()) return;
    // The start-up screen goes in a moment: the notice waits for the screen after it.
    View* root = screens.currentRoot();
    if (!root || screens.currentScreen() == kSplashScreen) return;
    // Taken only after the tests above, so a notice stays with the preferences until a screen can
    // show it.
    std::optional<StoreNotice> notice = prefs.takeNotice();
    if (!notice) return;
    const std::string text = storeNoticeText(*notice, prefs.movedAside().filename().string());
    spdlog::info("[App]: telling the player: {}", text);
    std::string error;
    View* view = templates.instantiate(kStoreNoticeItem, *root, &error);
    if (!view) {
      spdlog::error("[App]: cannot show the notice \"{}\": {}", kStoreNoticeItem, error);
      return;
    }
    // Last among its siblings, it is drawn over the screen's other views.
    view->setAsLastSibling();
    if (View* message = view->find("card/message")) {
      if (auto* label = message->getComponent<Text>()) label->setText(text);
    }
    view->addComponent<StoreNoticeTimer>();
    // The hook's first test reads this, so it holds back further notices until the view is
    // destroyed.
    shown->reset(view);
  });
}

}  // namespace lantern
