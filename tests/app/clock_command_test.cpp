// The scenario's "clock" steps: what they read as, and what is refused before a script runs.
#include "app/clock_command.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

TEST(ClockCommand, StepsReadAsSecondsAndMalformedOnesAreRefused) {
  struct Case {
    const char* text;
    std::optional<double> seconds;
  };
  const Case cases[] = {
      {"+1d", 86400},  {"+61m", 3660},  {"-2h", -7200}, {"+30s", 30},      {"+0d", 0},
      {"1d", {}},      {"+d", {}},      {"+1", {}},     {"+1w", {}},       {"+-1d", {}},
      {"+1.5h", {}},   {"", {}},        {"+", {}},      {"+3651d", {}},    {"+99999999999999999999d", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseClockStep(c.text), c.seconds) << c.text;
}

}  // namespace
}  // namespace lantern
