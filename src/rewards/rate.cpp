#include "rewards/rate.h"

#include <spdlog/spdlog.h>

#include "ads/new_celue.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "rewards/grant.h"
#include "shell/play_sound.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { rate::reset(); });
}  // namespace

void rate::reset() {
  n = -1;
  willrate = false;
}

bool rate::isRate() {
  const int k = NewCelue::single.getRtype();
  n = k - 1;
  // Kind 0 gives n = -1 and no request; kind 1 gives 0, kind 2 gives 1, the index ratebtn pays
  // for.
  if (n < 0) return false;
  // Saved before the panel is built, so the level is recorded even when opening fails.
  statePrefs().setInt(ShareClass::RateLevel.str(), ShareClass::level);
  if (!CreatPrefabsForName(kTemplateName, 0, true)) {
    spdlog::warn("[rate]: the rating panel could not be opened");
    return false;
  }
  willrate = true;
  return true;
}

void rate::awake() {
  // The click handlers hold a weak handle, so a click after the panel has gone does nothing.
  Weak<rate> self(this);
  auto bind = [&](Button* b, void (rate::*fn)()) {
    if (!b) return;
    b->onClick.subscribe([self, fn] {
      if (auto* p = self.get()) (p->*fn)();
    });
  };
  bind(rateButton, &rate::ratebtn);
  bind(suggestionButton, &rate::Suggestion);
  bind(closeButton, &rate::guanbtn);
}

void rate::start() {
  if (contenttext) contenttext->setText(NewCelue::single.getRcontent(n));
  willrate = false;
}

void rate::ratebtn() {
  if (closing()) return;
  // The ad service hears of the trip to the page from ShareClass (no ad on the return). A page
  // that did not open is no visit: no coins, and the request may come again.
  {
    // The record of the rating ("rted") and its coins are one transaction: a kill between them
    // would end the requests without paying.
    Preferences::Batch reward(statePrefs());
    if (ShareClass::rate() && n == 1) grantCoinsNow(kRateCoins);
  }
  guanbtn();
}

void rate::guanbtn() {
  if (closing()) return;
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

void rate::Suggestion() {
  if (closing()) return;
  PlaySound::Psound.playsound(0);
  // This path destroys the panel without backAction, so it hides the mask itself, as callback
  // does.
  view().destroy();
  ShareEvent::MaskPanelset(false);
  ShareClass::Email();
}

void rate::tyback() {
  tanchuang::tyback();
  guanbtn();
}

void rate::callback() { ShareEvent::MaskPanelset(false); }

void rate::registerType(ComponentRegistry& registry) {
  registry.add<rate>("rate")
      .field("contenttext", &rate::contenttext)
      .field("rateButton", &rate::rateButton)
      .field("suggestionButton", &rate::suggestionButton)
      .field("closeButton", &rate::closeButton);
}

}  // namespace lantern
