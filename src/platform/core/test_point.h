#pragma once
// Named places in the game where a test may kill the process, to prove that no moment of a kill
// loses or breaks saved progress. The environment variable LANTERN_TEST_KILL_AT=NAME[:N] makes the
// N-th pass (the first without :N) through testPoint(NAME) end the process with SIGKILL, as a
// phone's system or a power button would. Without the variable testPoint does nothing but compare
// one pointer.
#include <string_view>

namespace lantern {

void testPoint(std::string_view name);

}  // namespace lantern
