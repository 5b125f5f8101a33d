/*
 * Counts seconds from construction on the steady clock, which changes to the system time don't
 * affect.
 */
#include "platform/core/clock.h"

namespace lantern {

RealClock::RealClock() : origin_(std::chrono::steady_clock::now()) {}

double RealClock::now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

}  // namespace lantern
