/*
 * Sets the static flag huaciYd::syd back to false on engine reset.
 */
#include "play/aids_seams.h"

#include "platform/core/engine.h"

namespace lantern {

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  huaciYd::syd = false;
});
}  // namespace

}  // namespace lantern
