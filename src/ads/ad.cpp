#include "ads/ad.h"

#include <spdlog/spdlog.h>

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

void AD::jili() {
  ++jiliRequests;
  spdlog::info("[AD.jili]: no rewarded video without the ad service");
}

}  // namespace lantern
