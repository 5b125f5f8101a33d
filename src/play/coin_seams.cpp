/*
 * Keeps the balance in the preferences, with `coin` as the current counter's copy.
 */
#include "play/coin_seams.h"

#include "platform/core/engine.h"
#include "platform/store/preferences.h"
#include "state/state_prefs.h"

namespace lantern {

Weak<scjinbi> scjinbi::single;

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { scjinbi::single.reset(); });
}  // namespace

void scjinbi::awake() {
  single.reset(this);
  coin = statePrefs().getInt("TotalCoin");
}

void scjinbi::onDestroy() {
  if (single.get() == this) single.reset();
}

void scjinbi::addcoin(int n) {
  // Starts from the saved balance, not from `coin`: with 120 saved, addcoin(-50) leaves 70 in
  // both.
  coin = statePrefs().getInt("TotalCoin") + n;
  statePrefs().setInt("TotalCoin", coin);
}

void scjinbi::addcoin(int num, View*, double, bool) { addcoin(num); }

}  // namespace lantern
