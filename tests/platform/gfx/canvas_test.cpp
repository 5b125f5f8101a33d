#include "platform/gfx/canvas.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

struct ScreenCase {
  float width, height, match;
  float scale;
  Vec2 canvasSize;
};

class CanvasScalingTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasScalingTest, ScaleAndCanvasSizeFollowTheMatchRule) {
  const ScreenCase c = GetParam();
  const CanvasScaler scaler(CanvasScaler::kReferenceSize, c.match);
  const CanvasMapping m = scaler.map(c.width, c.height);
  EXPECT_NEAR(m.scale, c.scale, 1e-4);
  EXPECT_NEAR(m.canvasSize.x, c.canvasSize.x, 0.05);
  EXPECT_NEAR(m.canvasSize.y, c.canvasSize.y, 0.05);
  // The canvas always fills the screen under the match rule.
  const Vec2 topLeft = m.canvasToPixel(Vec2{-m.canvasSize.x / 2, m.canvasSize.y / 2});
  const Vec2 bottomRight = m.canvasToPixel(Vec2{m.canvasSize.x / 2, -m.canvasSize.y / 2});
  EXPECT_NEAR(topLeft.x, 0, 1e-3);
  EXPECT_NEAR(topLeft.y, 0, 1e-3);
  EXPECT_NEAR(bottomRight.x, c.width, 1e-2);
  EXPECT_NEAR(bottomRight.y, c.height, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScalingTest,
    ::testing::Values(
        // The reference aspect: every match gives the same answer.
        ScreenCase{540, 960, 0.0f, 0.5f, {1080, 1920}},
        ScreenCase{540, 960, 1.0f, 0.5f, {1080, 1920}},
        ScreenCase{720, 1280, 0.5f, 720.0f / 1080.0f, {1080, 1920}},
        // A tall phone: matching the width keeps 1080 across and grows the height.
        ScreenCase{1080, 2400, 0.0f, 1.0f, {1080, 2400}},
        ScreenCase{1080, 2400, 1.0f, 1.25f, {864, 1920}},
        // 2^(0.5*log2(1) + 0.5*log2(1.25)) = sqrt(1.25)
        ScreenCase{1080, 2400, 0.5f, 1.118034f, {965.98f, 2146.63f}},
        // Landscape: with the height matched the portrait layout sits in the middle of a wide
        // canvas; with the width matched the canvas is short.
        ScreenCase{1920, 1080, 1.0f, 0.5625f, {3413.33f, 1920}},
        ScreenCase{1920, 1080, 0.0f, 1920.0f / 1080.0f, {1080, 607.5f}}));

TEST(CanvasScaler, LetterboxKeepsTheReferenceCanvasCentred) {
  CanvasScaler scaler;
  scaler.setFit(CanvasScaler::Fit::Letterbox);
  const CanvasMapping m = scaler.map(1920, 1080);
  EXPECT_NEAR(m.scale, 0.5625f, 1e-5);
  EXPECT_EQ(m.canvasSize, (Vec2{1080, 1920}));
  EXPECT_NEAR(m.viewport.w, 607.5f, 1e-3);
  EXPECT_NEAR(m.viewport.x, (1920 - 607.5f) / 2, 1e-3);
  EXPECT_NEAR(m.viewport.y, 0, 1e-3);
  const Vec2 centre = m.canvasToPixel(Vec2{0, 0});
  EXPECT_NEAR(centre.x, 960, 1e-3);
  EXPECT_NEAR(centre.y, 540, 1e-3);
}

// The fit a window or picture of each size gets: a screen up to twice as tall as wide matches the
// height, a taller one mostly the width (0.25), and one wider than square gets a square canvas
// between bars. Whatever the shape, the canvas is at least 1920 high and wide enough for the
// wheel and its side buttons, and all of it lands inside the output.
struct OutputCase {
  float width, height;
  CanvasScaler::Fit fit;
  float match;  // for MatchWidthOrHeight
  Vec2 canvasSize;
  PixelRect viewport;
};

class OutputFitTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputFitTest, ChoosesTheFitFromTheOutputShape) {
  const OutputCase c = GetParam();
  CanvasScaler scaler;
  // Whatever it was set to before (another window shape) does not matter.
  scaler.setMatch(0.6f);
  scaler.setFit(c.fit == CanvasScaler::Fit::Letterbox ? CanvasScaler::Fit::MatchWidthOrHeight
                                                      : CanvasScaler::Fit::Letterbox);
  scaler.fitOutput(c.width, c.height);
  EXPECT_EQ(scaler.fit(), c.fit);
  if (c.fit == CanvasScaler::Fit::MatchWidthOrHeight) {
    EXPECT_EQ(scaler.match(), c.match);
  }
  const CanvasMapping m = scaler.map(c.width, c.height);
  EXPECT_NEAR(m.canvasSize.x, c.canvasSize.x, 0.05);
  EXPECT_NEAR(m.canvasSize.y, c.canvasSize.y, 0.05);
  EXPECT_NEAR(m.viewport.x, c.viewport.x, 0.05);
  EXPECT_NEAR(m.viewport.y, c.viewport.y, 0.05);
  EXPECT_NEAR(m.viewport.w, c.viewport.w, 0.05);
  EXPECT_NEAR(m.viewport.h, c.viewport.h, 0.05);
  EXPECT_GE(m.canvasSize.x, 1000);
  EXPECT_GE(m.canvasSize.y, 1920 - 0.05f);
  EXPECT_LE(m.canvasSize.x, m.canvasSize.y + 0.05f);
  const Vec2 half = m.canvasSize * 0.5f;
  const Vec2 topLeft = m.canvasToPixel(Vec2{-half.x, half.y});
  const Vec2 bottomRight = m.canvasToPixel(Vec2{half.x, -half.y});
  EXPECT_GE(topLeft.x, -1e-2);
  EXPECT_GE(topLeft.y, -1e-2);
  EXPECT_LE(bottomRight.x, c.width + 1e-2);
  EXPECT_LE(bottomRight.y, c.height + 1e-2);
}

using Fit = CanvasScaler::Fit;
INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputFitTest,
    ::testing::Values(
        // Landscape desktop windows: a square canvas between bars on the left and right.
        OutputCase{1920, 1080, Fit::Letterbox, 0, {1920, 1920}, {420, 0, 1080, 1080}},
        OutputCase{2560, 1440, Fit::Letterbox, 0, {1920, 1920}, {560, 0, 1440, 1440}},
        // A square window is the widest shape that fills the output; 10:16 matches the height.
        OutputCase{1000, 1000, Fit::MatchWidthOrHeight, 1, {1920, 1920}, {0, 0, 1000, 1000}},
        OutputCase{600, 960, Fit::MatchWidthOrHeight, 1, {1200, 1920}, {0, 0, 600, 960}},
        // Exactly 9:16 (the default window and the headless pictures).
        OutputCase{540, 960, Fit::MatchWidthOrHeight, 1, {1080, 1920}, {0, 0, 540, 960}},
        OutputCase{1080, 1920, Fit::MatchWidthOrHeight, 1, {1080, 1920}, {0, 0, 1080, 1920}},
        OutputCase{1080, 2000, Fit::MatchWidthOrHeight, 1, {1036.8f, 1920}, {0, 0, 1080, 2000}},
        // 1:2 is tall already: mostly the width.
        OutputCase{1080, 2160, Fit::MatchWidthOrHeight, 0.25f, {1048.66f, 2097.32f}, {0, 0, 1080, 2160}},
        OutputCase{1080, 2400, Fit::MatchWidthOrHeight, 0.25f, {1021.40f, 2269.78f}, {0, 0, 1080, 2400}},
        OutputCase{720, 1600, Fit::MatchWidthOrHeight, 0.25f, {1021.40f, 2269.78f}, {0, 0, 720, 1600}}));

TEST(CanvasScaler, FitOutputLeavesTheFitAloneForAnEmptyOutput) {
  CanvasScaler scaler;
  scaler.fitOutput(1920, 1080);
  scaler.fitOutput(0, 0);  // minimised
  EXPECT_EQ(scaler.fit(), CanvasScaler::Fit::Letterbox);
  EXPECT_EQ(scaler.map(1920, 1080).canvasSize, (Vec2{1920, 1920}));
  scaler.fitOutput(1080, 2400);
  EXPECT_EQ(scaler.fit(), CanvasScaler::Fit::MatchWidthOrHeight);
  EXPECT_EQ(scaler.match(), 0.25f);
}

TEST(CanvasMapping, PixelAndCanvasRoundTripWithYUp) {
  const CanvasMapping m = CanvasScaler().map(540, 960);
  const Vec2 top = m.canvasToPixel(Vec2{0, 960});
  EXPECT_NEAR(top.y, 0, 1e-4);  // canvas top is pixel row 0
  for (Vec2 p : {Vec2{0, 0}, Vec2{-540, 960}, Vec2{123.5f, -700}}) {
    const Vec2 back = m.pixelToCanvas(m.canvasToPixel(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
}

TEST(CanvasScaler, MatchIsClampedAndEmptyScreensStayFinite) {
  CanvasScaler scaler;
  scaler.setMatch(3.0f);
  EXPECT_EQ(scaler.match(), 1.0f);
  const CanvasMapping m = scaler.map(0, 0);
  EXPECT_EQ(m.scale, 1.0f);
  EXPECT_EQ(m.canvasSize, CanvasScaler::kReferenceSize);
}

}  // namespace
}  // namespace lantern
