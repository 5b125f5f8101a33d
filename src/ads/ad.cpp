#include "ads/ad.h"

#include "platform/core/engine.h"

namespace lantern {

AD AD::ad;

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { AD::reset(); });
}  // namespace

bool AD::guangao() {
  ++guangaoRequests;
  return false;
}

}  // namespace lantern
