/*
 * Calls each static's own reset in turn; besides those the header names, the level mode and the
 * play record go back too.
 */
#include "state/state_statics.h"

#include "state/level_mode.h"
#include "state/play_record.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/wall_clock.h"

namespace lantern {

void resetStateStatics() {
  ShareClass::reset();
  ShareEvent::reset();
  ReadPuzzle::reset();
  WallClock::reset();
  levelMode().reset();
  PlayRecord::reset();
}

}  // namespace lantern
