/*
 * Checks the easing curves against values worked out by hand. A table gives each curve's value at
 * five points, and the parameterized tests run once per row, for the curve's shape and for its
 * exact ends and clamping. Two plain tests cover what concerns several curves at once: which of
 * them leave the range 0 to 1, and which is the default.
 */
#include "platform/anim/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lantern {
namespace {

struct EaseRow {
  Ease curve;
  float expected[5];  // at t = 0, 0.25, 0.5, 0.75, 1
};

// Values worked out by hand from each curve's formula:
//   OutQuad 1-(1-t)^2, OutCubic 1-(1-t)^3, InOutCirc (1-sqrt(1-(2t)^2))/2 below the middle and
//   (1+sqrt(1-(2t-2)^2))/2 above, OutBack 1+(s+1)(t-1)^3+s(t-1)^2 with s = 1.70158.
const EaseRow kRows[] = {
    {Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
    {Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
    {Ease::OutCubic, {0, 0.578125f, 0.875f, 0.984375f, 1}},
    {Ease::InOutCirc, {0, 0.0669873f, 0.5f, 0.9330127f, 1}},
    {Ease::OutBack, {0, 0.8174097f, 1.0876975f, 1.0641366f, 1}},
};

class EaseTable : public testing::TestWithParam<EaseRow> {};

TEST_P(EaseTable, MatchesTheCurveAtQuarterPoints) {
  const EaseRow& row = GetParam();
  const float ts[5] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(ease(row.curve, ts[i]), row.expected[i], 1e-5f) << "t=" << ts[i];
  }
}

TEST_P(EaseTable, EndsAreExactAndOutsideProgressIsClamped) {
  const Ease curve = GetParam().curve;
  EXPECT_EQ(ease(curve, 0.0f), 0.0f);
  EXPECT_EQ(ease(curve, 1.0f), 1.0f);
  EXPECT_EQ(ease(curve, -0.5f), 0.0f);
  EXPECT_EQ(ease(curve, 3.0f), 1.0f);
  // NaN fails every ordered comparison, so a clamp written with < and > alone would let it
  // through.
  EXPECT_EQ(ease(curve, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseTable, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<EaseRow>& info) {
                           // Becomes part of the test's name, so each curve needs a distinct name
                           // of letters, digits and underscores.
                           return std::string(easeName(info.param.curve));
                         });

TEST(Ease, OnlyOutBackOvershoots) {
  for (Ease curve : {Ease::Linear, Ease::OutQuad, Ease::OutCubic, Ease::InOutCirc}) {
    for (int i = 0; i <= 100; ++i) {
      const float v = ease(curve, i / 100.0f);
      EXPECT_GE(v, 0.0f) << easeName(curve);
      EXPECT_LE(v, 1.0f) << easeName(curve);
    }
  }
  // By the formula above: 1 - 2.70158 * 0.064 + 1.70158 * 0.16 is about 1.099.
  EXPECT_GT(ease(Ease::OutBack, 0.6f), 1.0f);
}

TEST(Ease, DefaultIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }

}  // namespace
}  // namespace lantern
