/*
 * Clears the remembered reminder word on an engine reset, so none outlives it.
 */
#include "play/controller_seams.h"

#include "platform/core/engine.h"

namespace lantern {

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { resetControllerSeams(); });
}  // namespace

void resetControllerSeams() { tuisong::tui_word.reset(); }

}  // namespace lantern
