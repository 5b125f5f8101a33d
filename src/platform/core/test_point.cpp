/*
 * Reads the kill request from the environment once, on the first call, then counts matching passes
 * in an atomic, so passes on several threads add up.
 */
#include "platform/core/test_point.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace lantern {

namespace {

struct KillAt {
  std::string name;
  long remaining = 0;  // passes left before the kill; 0 when none is asked for
};

KillAt parseKillAt() {
  KillAt at;
  const char* env = std::getenv("LANTERN_TEST_KILL_AT");
  if (!env || !*env) return at;
  std::string value(env);
  // The last colon splits off the count: "a:b:3" gives the name "a:b" and 3 passes.
  std::size_t colon = value.rfind(':');
  at.remaining = 1;
  if (colon != std::string::npos) {
    at.remaining = std::strtol(value.c_str() + colon + 1, nullptr, 10);
    // strtol gives 0 for text without a number, which lands here too.
    if (at.remaining < 1) at.remaining = 1;
    value.resize(colon);
  }
  at.name = value;
  return at;
}

}  // namespace

void testPoint(std::string_view name) {
  static KillAt at = parseKillAt();
  static std::atomic<long> passes{0};
  if (at.name.empty() || name != at.name) return;
  if (++passes >= at.remaining) ::raise(SIGKILL);
}

}  // namespace lantern
