// Where the window opens: the saved place read strictly, kept on the screens there are, and the
// first window sized by the display's density.
#include "platform/gfx/window_placement.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "gfx_test_support.h"
#include "platform/gfx/sdl_renderer.h"

namespace lantern {
namespace {

// The text holds five comma-separated numbers: x, y, width, height and a 0 or 1 that ends up in
// the last field, full screen. The field before it, which asks for centring, is not in the text
// and reads back as false.
TEST(WindowPlacement, TheSavedTextIsReadStrictly) {
  EXPECT_EQ(parsePlacement("10,20,540,960,0"), (WindowPlacement{10, 20, 540, 960, false, false}));
  EXPECT_EQ(parsePlacement("-1920,0,800,600,1"), (WindowPlacement{-1920, 0, 800, 600, false, true}));
  // One flaw empties the whole result instead of giving a partial placement: a missing or extra
  // field, a flag of 2, a size of zero, below zero or 999999, even a single space. A negative x is
  // valid, since a screen can lie left of the first one.
  for (const char* bad : {"", "10,20,540,960", "10,20,540,960,2", "10,20,0,960,0", "10,20,-5,960,0",
                          "a,b,c,d,e", "10, 20,540,960,0", "10,20,540,960,0,", "1,2,999999,3,0",
                          "10,20,540,960,0 "}) {
    EXPECT_FALSE(parsePlacement(bad).has_value()) << bad;
  }
  const WindowPlacement p{-30, 44, 600, 1000, false, true};
  EXPECT_EQ(parsePlacement(formatPlacement(p)), p);
}

TEST(WindowPlacement, KeptOnTheScreensThereAreNow) {
  const DisplayArea left{0, 0, 1920, 1050, 96};
  const DisplayArea right{1920, 0, 1280, 1000, 96};
  struct Case {
    const char* what;
    // Empty means a first start with no place to restore, so the size comes from the first
    // display's density and height.
    std::optional<WindowPlacement> saved;
    std::vector<DisplayArea> displays;
    // Pulled back: x is 1920 - 540 = 1380 and y is 1050 - 960 = 90. Shrunk: 1050 / 2000 = 0.525,
    // which turns 1200 into 630. First start at 96 dpi: 90 % of 1050 is 945, and 945 * 9 / 16 =
    // 531.56 is cut to 531. At 192 dpi the 540 x 960 default doubles, which fits when 90 % of the
    // height is 2160.
    WindowPlacement want;
  } cases[] = {
      {"where it was", WindowPlacement{100, 50, 540, 960, false, false}, {left},
       {100, 50, 540, 960, false, false}},
      {"on the second screen", WindowPlacement{2000, 10, 540, 960, false, true}, {left, right},
       {2000, 10, 540, 960, false, true}},
      {"that screen is gone: centred on the first", WindowPlacement{2000, 10, 540, 960, false, false},
       {left}, {2000, 10, 540, 960, true, false}},
      {"hanging off the edge: pulled back on", WindowPlacement{1500, 500, 540, 960, false, false},
       {left}, {1380, 90, 540, 960, false, false}},
      {"larger than the screen: shrunk to it, its shape kept",
       WindowPlacement{0, 0, 1200, 2000, false, false}, {left}, {0, 0, 630, 1050, false, false}},
      {"tiny: the smallest playable window", WindowPlacement{0, 0, 10, 10, false, false}, {left},
       {0, 0, 270, 480, false, false}},
      // 90 % of the screen's height at most, its shape kept.
      {"first start at 96 dpi", std::nullopt, {left}, {0, 0, 531, 945, true, false}},
      {"first start on a 2x display", std::nullopt, {DisplayArea{0, 0, 3840, 2100, 192}},
       {0, 0, 1063, 1890, true, false}},
      {"first start on a 2x display with room", std::nullopt, {DisplayArea{0, 0, 3840, 2400, 192}},
       {0, 0, 1080, 1920, true, false}},
      {"first start, density unknown", std::nullopt, {DisplayArea{0, 0, 1920, 1200, 0}},
       {0, 0, 540, 960, true, false}},
      {"no display known", std::nullopt, {}, {0, 0, 540, 960, true, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(fitPlacement(c.saved, c.displays), c.want) << c.what;
}

TEST(WindowPlacement, FullScreenKeepsTheWindowedPlaceToComeBackTo) {
  lantern::testing::useHeadlessVideo();
  SdlWindowRenderer::Options options;
  options.remembered = true;
  // The size is above the 270 x 480 minimum, so fitting it to a screen does not enlarge it before
  // the test reads it back.
  options.placement = WindowPlacement{0, 0, 300, 500, false, false};
  SdlWindowRenderer window(options);
  if (!window.ok()) GTEST_SKIP() << "no dummy video driver in this SDL build";
  WindowPlacement before = window.placement();
  EXPECT_EQ(before.w, 300);
  EXPECT_EQ(before.h, 500);
  EXPECT_FALSE(before.fullscreen);
  window.setFullscreen(true);
  // The switch can fail without a result to check, so the window itself is asked whether it
  // happened.
  if (!window.fullscreen()) GTEST_SKIP() << "this video driver has no full screen";
  WindowPlacement during = window.placement();
  EXPECT_TRUE(during.fullscreen);
  EXPECT_EQ(during.w, 300) << "the place to come back to, not the screen's size";
  EXPECT_EQ(during.h, 500);
  window.setFullscreen(false);
  EXPECT_FALSE(window.placement().fullscreen);
}

}  // namespace
}  // namespace lantern
