#include "platform/core/from_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lantern {
namespace {

// The strtod stand-in reads what std::from_chars reads, stops where it stops and fails where it
// fails, for the kinds of text the game parses (saved values, scenario arguments, settings).
TEST(FromCharsTest, TheStrtodStandInAgreesWithTheStandardOne) {
  const char* cases[] = {"0",    "1.5",  "-2.25", "86400", "1e3",  "1e",   "2.5x", "  1", "+1",
                         "- 1",  "-",    "",      "abc",   "0x10", "-0x1", ".5",   "5.",  "1e999",
                         "-1e-999", "inf", "nan", "1,5",   "007.50"};
  for (const char* text : cases) {
    const std::string s(text);
    double expected = -7, got = -7;
    const auto want = std::from_chars(s.data(), s.data() + s.size(), expected);
    const auto have = strtodFromChars(s.data(), s.data() + s.size(), got);
    EXPECT_EQ(have.ec, want.ec) << '"' << s << '"';
    if (want.ec == std::errc()) {
      EXPECT_EQ(have.ptr - s.data(), want.ptr - s.data()) << '"' << s << '"';
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << s;
      } else {
        EXPECT_EQ(got, expected) << '"' << s << '"';
      }
    } else {
      EXPECT_EQ(got, -7) << "a failed read leaves the value alone: \"" << s << '"';
    }
  }
}

}  // namespace
}  // namespace lantern
