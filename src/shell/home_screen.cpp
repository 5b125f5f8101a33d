/*
 * Registers an engine reset hook that clears the home screen flag.
 */
#include "shell/home_screen.h"

#include "platform/core/engine.h"

namespace lantern {

namespace {
[[maybe_unused]] const SubscriptionId kResetHook =
    Engine::onReset([] { HomeScreen::built = false; });
}  // namespace

}  // namespace lantern
