/*
 * Checks that enum values turn into names and back, and that unknown names give an empty optional
 * instead of a default. Matching is case-sensitive.
 */
#include "platform/gfx/enum_names.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

TEST(EnumNames, RoundTripEveryNameAndRefuseUnknownOnes) {
  // The nine anchors are numbered 0 to 8 without gaps, which the cast relies on.
  for (int i = 0; i < 9; ++i) {
    const auto a = static_cast<TextAnchor>(i);
    EXPECT_EQ(parseTextAnchor(nameOf(a)), a);
  }
  for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360})
    EXPECT_EQ(parseFillMethod(nameOf(m)), m);
  EXPECT_EQ(parseImageType("Filled"), ImageType::Filled);
  EXPECT_EQ(parseTextAnchor("middlecenter"), std::nullopt);
  EXPECT_EQ(parseFillMethod("Radial90"), std::nullopt);
}

// "Top" is 1 for Vertical but 2 for Radial360, so the method must be known before the origin is
// parsed.
TEST(EnumNames, FillOriginDependsOnTheMethod) {
  EXPECT_EQ(parseFillOrigin(FillMethod::Horizontal, "Right"), 1);
  EXPECT_EQ(parseFillOrigin(FillMethod::Vertical, "Top"), 1);
  EXPECT_EQ(parseFillOrigin(FillMethod::Radial360, "Top"), 2);
  EXPECT_EQ(parseFillOrigin(FillMethod::Radial360, "Left"), 3);
  EXPECT_EQ(parseFillOrigin(FillMethod::Horizontal, "Top"), std::nullopt);
  EXPECT_EQ(parseFillOrigin(FillMethod::Vertical, "Left"), std::nullopt);
}

}  // namespace
}  // namespace lantern
