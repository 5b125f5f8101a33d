// The window backend under SDL's dummy video driver (a window without a display), and the
// backend choice.
#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "gfx_test_support.h"
#include "platform/gfx/renderer_factory.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/store/log.h"

namespace lantern {
namespace {

using lantern::testing::near;

TEST(SdlWindowRenderer, DrawsAndReadsBackTheLastFrame) {
  lantern::testing::useHeadlessVideo();
  SdlWindowRenderer window(SdlWindowRenderer::Options{"test", 54, 96, false, false, {}});
  if (!window.ok()) GTEST_SKIP() << "no dummy video driver in this SDL build";
  EXPECT_EQ(window.outputSize(), (Vec2{54, 96}));
  DrawList list;
  QuadCommand q;
  q.corners = {Vec2{-540, -960}, Vec2{-540, 0}, Vec2{0, 0}, Vec2{0, -960}};  // bottom-left quarter
  q.color = Color{0, 1, 0, 1};
  list.quad(q);
  // A frame runs beginFrame, submit, endFrame in that order; readPixels is called once the frame
  // is closed.
  window.beginFrame(Color{0, 0, 1, 1});
  window.submit(list);
  window.endFrame();
  const PixelBuffer px = window.readPixels();
  ASSERT_EQ(px.width, 54);
  // At 54 x 96 one canvas unit is 0.05 pixel, and canvas y grows upwards while pixel y grows
  // downwards. The quad from (-540, -960) to (0, 0) thus covers pixels x 0..27, y 48..96: (10, 80)
  // lies inside it, while (40, 20) shows the clear colour.
  EXPECT_TRUE(near(px.at(10, 80), 0, 255, 0));
  EXPECT_TRUE(near(px.at(40, 20), 0, 0, 255));
  // Window points map to canvas units through the same mapping.
  const Vec2 c = window.windowPointToCanvas(Vec2{27, 48});
  EXPECT_NEAR(c.x, 0, 1e-3);
  EXPECT_NEAR(c.y, 0, 1e-3);
}

TEST(CreateRenderer, GivesWhatWasAskedForAndLogsIt) {
  lantern::testing::useHeadlessVideo();
  LogCapture log;
  ChosenRenderer off = createRenderer(RendererRequest{RendererKind::Offscreen, 100, 200, false});
  EXPECT_EQ(off.kind, RendererKind::Offscreen);
  EXPECT_EQ(off.renderer->outputSize(), (Vec2{100, 200}));
  ChosenRenderer null = createRenderer(RendererRequest{RendererKind::Null, 100, 200, false});
  EXPECT_EQ(null.kind, RendererKind::Null);
  EXPECT_TRUE(log.contains("offscreen 100x200"));
  EXPECT_TRUE(log.contains("null renderer"));
}

TEST(SdlWindowRenderer, FitFollowsTheWindowThroughAResize) {
  lantern::testing::useHeadlessVideo();
  ChosenRenderer chosen = createRenderer(RendererRequest{RendererKind::Window, 54, 96, false});
  // The kind says which backend was really created. The static_cast below is valid only for the
  // window one, so this check has to come first.
  if (chosen.kind != RendererKind::Window)
    GTEST_SKIP() << "no dummy video driver in this SDL build";
  auto& window = static_cast<SdlWindowRenderer&>(*chosen.renderer);
  EXPECT_EQ(window.scaler().fit(), CanvasScaler::Fit::MatchWidthOrHeight);
  SDL_SetWindowSize(window.window(), 192, 108);
  if (window.outputSize() != (Vec2{192, 108})) GTEST_SKIP() << "the dummy driver ignores resizes";
  // The fit is chosen again from the current output size: the upright 54 x 96 window matched width
  // or height, the wide 192 x 108 one gets bars.
  window.fitToOutput();
  EXPECT_EQ(window.scaler().fit(), CanvasScaler::Fit::Letterbox);
  // A height of 1920 units over 108 pixels is 0.05625 pixel per unit. At that scale the 1920 units
  // of width take 108 of the 192 columns, centred, so pixel (96, 54) is still canvas (0, 0).
  EXPECT_EQ(window.mapping().canvasSize, (Vec2{1920, 1920}));
  // The window's centre is the canvas centre, and its top edge the canvas top.
  const Vec2 centre = window.windowPointToCanvas(Vec2{96, 54});
  EXPECT_NEAR(centre.x, 0, 1e-2);
  EXPECT_NEAR(centre.y, 0, 1e-2);
  EXPECT_NEAR(window.windowPointToCanvas(Vec2{96, 0}).y, 960, 1e-2);
}

TEST(SdlWindowRenderer, PresentsOnlyAPictureThatChangedAndNothingWhileHidden) {
  lantern::testing::useHeadlessVideo();
  SdlWindowRenderer window(SdlWindowRenderer::Options{"test", 54, 96, false, false, {}});
  if (!window.ok()) GTEST_SKIP() << "no dummy video driver in this SDL build";
  QuadCommand q;
  q.corners = {Vec2{-540, -960}, Vec2{-540, 0}, Vec2{0, 0}, Vec2{0, -960}};
  q.color = Color{0, 1, 0, 1};
  DrawList green;
  green.quad(q);
  q.color = Color{1, 0, 0, 1};
  DrawList red;
  red.quad(q);
  // Draws one complete frame and returns whether it differs from what the window shows. The checks
  // below depend on their order, because each frame is judged against the ones before it and
  // framesPresented() keeps adding up.
  auto frame = [&](const DrawList& list, Color clear = Color{0, 0, 1, 1}) {
    window.beginFrame(clear);
    window.submit(list);
    window.endFrame();
    return window.pictureChanged();
  };
  // Each step: what the frame draws, and whether it shows something new.
  EXPECT_TRUE(frame(green)) << "the first frame always shows";
  EXPECT_FALSE(frame(green));
  EXPECT_FALSE(frame(green));
  // Three frames were drawn but the last two repeated the first, so only one was presented.
  EXPECT_EQ(window.framesPresented(), 1u);
  EXPECT_TRUE(frame(red));
  EXPECT_TRUE(frame(red, Color{0, 0, 0, 1})) << "another clear colour";
  EXPECT_EQ(window.framesPresented(), 3u);
  window.invalidate();  // uncovered: the same picture again
  EXPECT_TRUE(frame(red, Color{0, 0, 0, 1}));
  EXPECT_EQ(window.framesPresented(), 4u);

  window.setVisible(false);
  EXPECT_TRUE(frame(green)) << "changed, though not drawn";
  EXPECT_EQ(window.framesPresented(), 4u);
  window.setVisible(true);
  // The same green list was already submitted while the window was hidden, but the last picture
  // presented was red on black. A frame that never reached the window must not count as shown, or
  // this one would be skipped and the window would stay red.
  EXPECT_TRUE(frame(green)) << "shown again, the window draws what it missed";
  EXPECT_EQ(window.framesPresented(), 5u);
  const PixelBuffer px = window.readPixels();
  ASSERT_EQ(px.width, 54);
  EXPECT_TRUE(near(px.at(10, 80), 0, 255, 0));
}

// What the window's surface holds right now (not a replay of the last frame).
PixelBuffer surfacePixels(SdlWindowRenderer& window) {
  PixelBuffer out;
  out.width = static_cast<int>(window.outputSize().x);
  out.height = static_cast<int>(window.outputSize().y);
  // Four bytes per pixel; the cast comes first so that the product is computed as size_t, not int.
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  SDL_RenderSetClipRect(window.sdlRenderer(), nullptr);
  // The row length of width * 4 leaves no padding, and RGBA32 means bytes in the order R, G, B, A
  // on any machine, so the buffer can be compared directly with one from readPixels(). A failed
  // read returns an empty buffer, which the caller asserts against.
  if (SDL_RenderReadPixels(window.sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                           out.width * 4) != 0) {
    return {};
  }
  return out;
}

TEST(SdlWindowRenderer, RedrawsOnlyTheBoxAroundWhatChangedAndShowsTheSamePicture) {
  lantern::testing::useHeadlessVideo();
  // Drawn as it comes, and with the still squares kept as a cached layer under the rest.
  for (const bool layered : {false, true}) {
  SCOPED_TRACE(layered ? "layered" : "plain");
  SdlWindowRenderer window(SdlWindowRenderer::Options{"test", 108, 192, false, false, {}});
  if (!window.ok()) GTEST_SKIP() << "no dummy video driver in this SDL build";
  if (!window.sdlRenderer() || window.driverName() != "software")
    GTEST_SKIP() << "partial redraws are for the software renderer";
  auto square = [](Vec2 centre, float half, Color c) {
    QuadCommand q;
    q.corners = {centre + Vec2{-half, -half}, centre + Vec2{-half, half},
                 centre + Vec2{half, half}, centre + Vec2{half, -half}};
    q.color = c;
    return q;
  };
  auto frame = [&](Vec2 mover, bool withLine) {
    DrawList list;
    list.quad(square(Vec2{0, 0}, 2000, Color{0.2f, 0.3f, 0.6f, 1}));
    list.quad(square(Vec2{-300, 600}, 100, Color{1, 1, 0, 1}));  // never changes
    if (layered) list.markLayer();
    list.quad(square(mover, 80, Color{0, 1, 0, 0.7f}));
    if (withLine) {
      PolylineCommand line;
      line.points = {Vec2{-200, -500}, Vec2{200, -400}};
      line.width = 30;
      line.color = Color{1, 0, 0, 1};
      list.polyline(line);
    }
    window.beginFrame(Color{0, 0, 0, 1});
    window.submit(list);
    window.endFrame();
  };
  const std::int64_t all = 108 * 192;
  frame(Vec2{300, 0}, false);
  EXPECT_EQ(window.pixelsRedrawn(), all) << "the first frame draws everything";
  // Each step moves or adds something small; the window must look exactly as a full redraw.
  struct Step {
    const char* what;
    Vec2 mover;
    bool withLine;
  };
  const Step steps[] = {{"the square moves", Vec2{250, -100}, false},
                        {"a path appears", Vec2{250, -100}, true},
                        {"both change", Vec2{300, -150}, false}};
  for (const Step& k : steps) {
    SCOPED_TRACE(k.what);
    frame(k.mover, k.withLine);
    EXPECT_GT(window.pixelsRedrawn(), 0);
    EXPECT_LT(window.pixelsRedrawn(), all / 2);
    const PixelBuffer shown = surfacePixels(window);
    const PixelBuffer full = window.readPixels();  // draws the whole frame again
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.rgba, full.rgba);
  }
  if (layered) {
    EXPECT_EQ(window.layerRedraws(), 1u) << "the still squares were drawn once";
  }
  }
}

// A see-through cover over the whole canvas (a panel's or a guide's dimming) carries on into the
// bars of a landscape window as one even coat: not a second coat on the canvas's border column,
// and not another coat on the bars each time something small elsewhere is drawn again.
TEST(SdlWindowRenderer, ADimmedCanvasDimsItsBarsOnceFrameAfterFrame) {
  lantern::testing::useHeadlessVideo();
  // What is kept as a cached layer under the moving square: nothing, the sky and the cover, or
  // the sky alone with the cover drawn over it every frame (as on the level screen).
  enum class Kept { Nothing, SkyAndCover, Sky };
  struct Case {
    const char* what;
    int width;  // 96 high: the 54 x 96 canvas between bars, its edges at whole or half pixels
    Kept kept;
  };
  const Case cases[] = {{"whole-pixel edges", 200, Kept::Nothing},
                        {"whole-pixel edges, sky and cover kept", 200, Kept::SkyAndCover},
                        {"whole-pixel edges, sky kept", 200, Kept::Sky},
                        {"half-pixel edges", 201, Kept::Nothing},
                        {"half-pixel edges, sky and cover kept", 201, Kept::SkyAndCover},
                        {"half-pixel edges, sky kept", 201, Kept::Sky}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SdlWindowRenderer window(SdlWindowRenderer::Options{"test", k.width, 96, false, false, {}});
    if (!window.ok()) GTEST_SKIP() << "no dummy video driver in this SDL build";
    if (window.outputSize() != (Vec2{static_cast<float>(k.width), 96}))
      GTEST_SKIP() << "the dummy driver gave another size";
    window.scaler().setFit(CanvasScaler::Fit::Letterbox);
    auto rect = [](Vec2 centre, Vec2 half, Color c) {
      QuadCommand q;
      q.corners = {centre + Vec2{-half.x, -half.y}, centre + Vec2{-half.x, half.y},
                   centre + Vec2{half.x, half.y}, centre + Vec2{half.x, -half.y}};
      q.color = c;
      return q;
    };
    for (int step = 0; step < 6; ++step) {
      DrawList list;
      list.quad(rect(Vec2{0, 0}, Vec2{540, 960}, Color{0.2f, 0.4f, 0.8f, 1}));  // the sky
      if (k.kept == Kept::Sky) list.markLayer();
      list.quad(rect(Vec2{0, 0}, Vec2{540, 960}, Color{0, 0, 0, 0.5f}));  // the cover
      if (k.kept == Kept::SkyAndCover) list.markLayer();
      // Something small on the canvas that changes every frame (a guide's hand).
      list.quad(rect(Vec2{-100.0f + 40.0f * static_cast<float>(step), 300}, Vec2{60, 60},
                     Color{1, 1, 0, 1}));
      window.beginFrame(Color::black());
      window.submit(list);
      window.endFrame();
    }
    EXPECT_LT(window.pixelsRedrawn(), k.width * 96 / 2) << "the last frames redrew a small box";
    const PixelBuffer shown = surfacePixels(window);
    ASSERT_EQ(shown.width, k.width);
    // One row below the square: every pixel across the window is the sky under one coat.
    const int y = 80;
    const auto want = shown.at(k.width / 2, y);
    EXPECT_TRUE(near(want, 25, 51, 102, 3)) << "the canvas under one coat";
    std::string off;
    for (int x = 0; x < k.width; ++x) {
      const auto p = shown.at(x, y);
      if (!near(p, want.r, want.g, want.b, 2))
        off += fmt::format(" {}=({},{},{})", x, p.r, p.g, p.b);
    }
    EXPECT_EQ(off, "") << "columns off the even coat";
  }
}

TEST(CreateRenderer, FitsEachRendererToItsOutput) {
  lantern::testing::useHeadlessVideo();
  ChosenRenderer wide = createRenderer(RendererRequest{RendererKind::Offscreen, 192, 108, false});
  EXPECT_EQ(wide.renderer->scaler().fit(), CanvasScaler::Fit::Letterbox);
  ChosenRenderer tall = createRenderer(RendererRequest{RendererKind::Null, 108, 240, false});
  EXPECT_EQ(tall.renderer->scaler().fit(), CanvasScaler::Fit::MatchWidthOrHeight);
  // The width alone would give 108 / 1080 = 0.1 pixel per unit and the height alone 240 / 1920 =
  // 0.125. The expected canvas means 108 / 1021.4 = 0.1057, between the two but nearer the width.
  const Vec2 tallCanvas = tall.renderer->mapping().canvasSize;  // mostly the width
  EXPECT_NEAR(tallCanvas.x, 1021.4f, 0.05f);
  EXPECT_NEAR(tallCanvas.y, 2269.78f, 0.05f);
}

}  // namespace
}  // namespace lantern
