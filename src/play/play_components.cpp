/*
 * Makes the level screen's component types known to one registry by passing it to the board, wheel
 * and controller registrations in turn.
 */
#include "play/play_components.h"

#include "play/board_components.h"
#include "play/controller_components.h"
#include "play/wheel_components.h"

namespace lantern {

void registerPlayComponents(ComponentRegistry& registry) {
  registerBoardComponents(registry);
  registerWheelComponents(registry);
  registerControllerComponents(registry);
}

}  // namespace lantern
