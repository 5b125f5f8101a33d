#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gfx_test_support.h"
#include "platform/gfx/font.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/sprite.h"

namespace lantern {
namespace {

using lantern::testing::fixtureResources;
using lantern::testing::inkPixels;
using lantern::testing::near;
using lantern::testing::shippedResources;

// 108 x 192 pixels: one pixel is ten canvas units, canvas (0,0) is pixel (54, 96).
class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lantern::testing::useHeadlessVideo();
    ASSERT_TRUE(renderer.ok());
  }
  PixelBuffer draw(const DrawList& list, Color clear = Color::black()) {
    renderer.beginFrame(clear);
    renderer.submit(list);
    renderer.endFrame();
    return renderer.readPixels();
  }
  static QuadCommand square(float half, Color c = Color::white()) {
    QuadCommand q;
    q.corners = {Vec2{-half, -half}, Vec2{-half, half}, Vec2{half, half}, Vec2{half, -half}};
    q.color = c;
    return q;
  }

  OffscreenRenderer renderer{108, 192};
  SpriteLibrary sprites{&fixtureResources()};
};

// A picture that loaded by its header but whose pixels do not decode draws nothing, frame after
// frame, and the rest of the frame still draws.
TEST_F(OffscreenTest, APictureWhosePixelsDoNotDecodeDrawsNothing) {
  std::ifstream in("tests/fixtures/gfx/quadrants.png", std::ios::binary);
  std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
  png.resize(60);
  const Sprite* broken = sprites.addPicture("broken_pixels", png, false);
  ASSERT_NE(broken, nullptr);
  for (int frame = 0; frame < 2; ++frame) {
    DrawList list;
    QuadCommand q = square(400);
    q.sprite = broken;
    list.quad(q);
    QuadCommand after = square(200, Color{0, 1, 0, 1});
    list.quad(after);
    const PixelBuffer px = draw(list);
    EXPECT_TRUE(near(px.at(54, 96), 0, 255, 0)) << frame;  // the plain quad drawn after it
    EXPECT_TRUE(near(px.at(20, 96), 0, 0, 0)) << frame;    // nothing where the picture was
  }
}

TEST_F(OffscreenTest, ColouredQuadAtHalfHorizontalFillCoversOnlyItsLeftHalf) {
  DrawList list;
  QuadCommand q = square(400, Color{1, 0, 0, 1});
  q.fill = QuadFill{true, FillMethod::Horizontal, 0.5f, 0, true};
  list.quad(q);
  const PixelBuffer px = draw(list);
  ASSERT_EQ(px.width, 108);
  ASSERT_EQ(px.height, 192);
  EXPECT_TRUE(near(px.at(20, 96), 255, 0, 0));  // inside, left half
  EXPECT_TRUE(near(px.at(50, 60), 255, 0, 0));
  EXPECT_TRUE(near(px.at(60, 96), 0, 0, 0));  // right half stays clear
  EXPECT_TRUE(near(px.at(90, 96), 0, 0, 0));
  EXPECT_TRUE(near(px.at(20, 150), 0, 0, 0));  // below the quad
}

TEST_F(OffscreenTest, SpriteKeepsItsOrientationAndTurnsWithTheQuad) {
  const Sprite* s = sprites.sprite("quadrants");
  ASSERT_NE(s, nullptr);
  DrawList list;
  QuadCommand q = square(400);
  q.sprite = s;
  list.quad(q);
  PixelBuffer px = draw(list);
  EXPECT_TRUE(near(px.at(34, 76), 255, 0, 0));   // top-left red
  EXPECT_TRUE(near(px.at(74, 76), 0, 255, 0));   // top-right green
  EXPECT_TRUE(near(px.at(34, 116), 0, 0, 255));  // bottom-left blue
  EXPECT_TRUE(near(px.at(74, 116), 255, 255, 255));

  // Turned 90 degrees counter-clockwise: the red corner goes to the bottom-left.
  q.corners = {Vec2{400, -400}, Vec2{-400, -400}, Vec2{-400, 400}, Vec2{400, 400}};
  list.clear();
  list.quad(q);
  px = draw(list);
  EXPECT_TRUE(near(px.at(34, 116), 255, 0, 0));
  EXPECT_TRUE(near(px.at(34, 76), 0, 255, 0));
  EXPECT_TRUE(near(px.at(74, 116), 0, 0, 255));
  EXPECT_TRUE(near(px.at(74, 76), 255, 255, 255));
}

// A picture that keeps its upright size is drawn from a copy scaled once to that size (from its
// second frame on); it must look as the frame that scaled it on the fly: the same place, the same
// corners, tint, alpha, atlas region and clip, to within rounding.
TEST_F(OffscreenTest, UprightPicturesLookTheSameOnceTheirScaledCopyIsUsed) {
  const PictureCollection* atlas = sprites.collection("quadrants_atlas");
  ASSERT_NE(atlas, nullptr);
  auto rect = [](float x0, float y0, float x1, float y1) {
    return std::array<Vec2, 4>{Vec2{x0, y0}, Vec2{x0, y1}, Vec2{x1, y1}, Vec2{x1, y0}};
  };
  DrawList list;
  QuadCommand whole;
  whole.sprite = sprites.sprite("quadrants");
  whole.corners = rect(-430, -330, -57, 204);  // shrunk, not to whole pixels
  list.quad(whole);
  QuadCommand tinted = whole;
  tinted.corners = rect(60, 100, 530, 920);  // stretched, partly off the top and the right
  tinted.color = Color{1, 0.5f, 0.2f, 0.6f};
  list.quad(tinted);
  QuadCommand region;
  region.sprite = atlas->find("green");
  region.corners = rect(-300, -900, 200, -420);
  list.pushClip(Vec2{-200, -800}, Vec2{400, -500});
  list.quad(region);
  list.popClip();
  QuadCommand svg;
  svg.sprite = sprites.sprite("badge");
  svg.corners = rect(100, -300, 500, -100);
  list.quad(svg);

  const PixelBuffer first = draw(list, Color{0.1f, 0.2f, 0.3f, 1});
  draw(list, Color{0.1f, 0.2f, 0.3f, 1});
  const PixelBuffer later = draw(list, Color{0.1f, 0.2f, 0.3f, 1});
  ASSERT_EQ(later.rgba.size(), first.rgba.size());
  int off = 0, inked = 0;
  for (int y = 0; y < first.height; ++y) {
    for (int x = 0; x < first.width; ++x) {
      const auto a = first.at(x, y), b = later.at(x, y);
      inked += !near(a, 26, 51, 76, 2);
      // Edges may move by a rounding step; inside, the colours agree.
      off += !near(a, b.r, b.g, b.b, 24);
    }
  }
  EXPECT_GT(inked, first.width * first.height / 8);
  // A picture's edge moved by a pixel would already be more than this.
  EXPECT_LT(off, first.width * first.height / 150) << "pixels that differ";
  EXPECT_TRUE(near(later.at(30, 70), first.at(30, 70).r, first.at(30, 70).g, first.at(30, 70).b));
}

// A tilted picture that stays where it is (a key on the wheel) is drawn once into a texture of
// its own and copied from then on; the copies must put down the pixels the triangles did: tint
// and alpha, an atlas region, a clip, over a background, and a picture that keeps moving.
TEST_F(OffscreenTest, TurnedPicturesLookTheSameOnceTheirCopyIsUsed) {
  const PictureCollection* atlas = sprites.collection("quadrants_atlas");
  ASSERT_NE(atlas, nullptr);
  auto turned = [](Vec2 centre, float half, float degrees) {
    const float a = degrees * 3.14159265f / 180;
    const Vec2 x{std::cos(a) * half, std::sin(a) * half}, y{-x.y, x.x};
    return std::array<Vec2, 4>{centre - x - y, centre - x + y, centre + x + y, centre + x - y};
  };
  DrawList list;
  QuadCommand back = square(2000, Color{0.3f, 0.6f, 0.2f, 1});
  list.quad(back);
  QuadCommand tilted;
  tilted.sprite = sprites.sprite("quadrants");
  tilted.corners = turned(Vec2{-203.3f, 311.7f}, 260, 8.5f);
  list.quad(tilted);
  QuadCommand tinted = tilted;
  tinted.corners = turned(Vec2{250.4f, -120.2f}, 230, -7);
  tinted.color = Color{1, 0.5f, 0.2f, 0.6f};
  list.quad(tinted);
  QuadCommand region;
  region.sprite = atlas->find("green");
  region.corners = turned(Vec2{-150, -600}, 250, 30);
  list.pushClip(Vec2{-300, -800}, Vec2{400, -500});
  list.quad(region);
  list.popClip();
  QuadCommand moving = tilted;
  const auto frame = [&](int n) {
    DrawList all = list;
    moving.corners = turned(Vec2{200, 600}, 200, 3.0f + n);
    all.quad(moving);
    return draw(all);
  };

  const PixelBuffer first = frame(0);
  for (int n = 0; n < 3; ++n) {
    const PixelBuffer again = frame(0);
    ASSERT_EQ(again.rgba.size(), first.rgba.size());
    int off = 0;
    for (int y = 0; y < first.height; ++y) {
      for (int x = 0; x < first.width; ++x) {
        const auto a = first.at(x, y), b = again.at(x, y);
        off += !near(a, b.r, b.g, b.b, 2);
      }
    }
    EXPECT_EQ(off, 0) << "pixels that differ in frame " << n + 1;
  }
  // The three still ones and the moving one, which stood still at frame 0's angle.
  EXPECT_EQ(renderer.cachedTurnedPictures(), 4u);
  // One that turns a little every frame is drawn as it is and kept nowhere.
  for (int n = 1; n < 5; ++n) frame(n);
  EXPECT_EQ(renderer.cachedTurnedPictures(), 4u);
}

// A picture drawn is kept once, as the renderer's texture: the decoded pixels go, and a second
// renderer (or the first after it dropped the texture) decodes the file again.
TEST_F(OffscreenTest, APictureDrawnIsKeptOnlyAsItsTexture) {
  const Sprite* s = sprites.sprite("quadrants");
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->source().pixels(), nullptr);
  ASSERT_TRUE(s->source().holdsPixels());
  DrawList list;
  QuadCommand q = square(400);
  q.sprite = s;
  list.quad(q);
  PixelBuffer px = draw(list);
  EXPECT_TRUE(near(px.at(34, 76), 255, 0, 0));
  EXPECT_FALSE(s->source().holdsPixels()) << "the texture is the only copy";
  OffscreenRenderer other{108, 192};
  ASSERT_TRUE(other.ok());
  other.beginFrame(Color::black());
  other.submit(list);
  other.endFrame();
  px = other.readPixels();
  EXPECT_TRUE(near(px.at(34, 76), 255, 0, 0));
  EXPECT_TRUE(near(px.at(74, 116), 255, 255, 255));
  EXPECT_FALSE(s->source().holdsPixels());
}

TEST_F(OffscreenTest, AtlasRegionAndTintAreApplied) {
  const PictureCollection* atlas = sprites.collection("quadrants_atlas");
  ASSERT_NE(atlas, nullptr);
  DrawList list;
  QuadCommand q = square(300, Color{1, 1, 1, 1});
  q.sprite = atlas->find("white");
  list.quad(q);
  QuadCommand tinted = square(100, Color{0, 1, 0, 1});
  tinted.sprite = atlas->find("white");
  list.quad(tinted);
  const PixelBuffer px = draw(list);
  EXPECT_TRUE(near(px.at(30, 96), 255, 255, 255, 12));  // only the white quarter, all over
  EXPECT_TRUE(near(px.at(54, 96), 0, 255, 0, 12));      // tinted on top
}

TEST_F(OffscreenTest, SvgIsRasterisedPerSizeBucket) {
  const Sprite* s = sprites.sprite("badge");
  ASSERT_NE(s, nullptr);
  DrawList list;
  QuadCommand q;
  q.sprite = s;
  q.corners = {Vec2{-400, -200}, Vec2{-400, 200}, Vec2{400, 200}, Vec2{400, -200}};
  list.quad(q);
  PixelBuffer px = draw(list);
  EXPECT_TRUE(near(px.at(20, 96), 255, 128, 0, 12));  // the orange field
  EXPECT_TRUE(near(px.at(74, 96), 0, 0, 255, 12));    // the blue dot at 3/4 width
  const std::size_t afterFirst = renderer.cachedTextures();
  draw(list);
  EXPECT_EQ(renderer.cachedTextures(), afterFirst);  // same size: same raster
  list.clear();
  q.corners = {Vec2{-100, -50}, Vec2{-100, 50}, Vec2{100, 50}, Vec2{100, -50}};
  list.quad(q);
  draw(list);
  EXPECT_EQ(renderer.cachedTextures(), afterFirst + 1);  // much smaller: another bucket
}

TEST_F(OffscreenTest, ClipRectanglesNestAndIntersect) {
  DrawList list;
  list.pushClip(Vec2{-540, -960}, Vec2{0, 960});  // left half of the canvas
  list.pushClip(Vec2{-540, 0}, Vec2{540, 960});   // and the top half: the top-left quarter
  list.quad(square(800, Color{0, 0, 1, 1}));
  list.popClip();
  list.quad(square(50, Color{1, 0, 0, 1}));  // only the first clip: left half of a small square
  list.popClip();
  QuadCommand corner;
  corner.corners = {Vec2{300, -900}, Vec2{300, -800}, Vec2{400, -800}, Vec2{400, -900}};
  corner.color = Color{0, 1, 0, 1};
  list.quad(corner);
  const PixelBuffer px = draw(list);
  EXPECT_TRUE(near(px.at(30, 60), 0, 0, 255));   // top-left: blue
  EXPECT_TRUE(near(px.at(80, 60), 0, 0, 0));     // top-right: clipped
  EXPECT_TRUE(near(px.at(30, 130), 0, 0, 0));    // bottom-left: clipped
  EXPECT_TRUE(near(px.at(52, 98), 255, 0, 0));   // small square, left of centre
  EXPECT_TRUE(near(px.at(56, 98), 0, 0, 0));     // its right half clipped
  EXPECT_TRUE(near(px.at(89, 181), 0, 255, 0));  // after both pops nothing clips
}

TEST_F(OffscreenTest, TextLandsInsideItsBoxWithItsColour) {
  FontLibrary fonts(&shippedResources());
  const Font* font = fonts.defaultFont();
  ASSERT_NE(font, nullptr);
  DrawList list;
  TextCommand t;
  t.font = font;
  t.fontSize = 200;  // 20 px at this scale
  t.text = "Hello";
  t.topLeft = Vec2{-400, 400};
  t.color = Color{1, 1, 0, 1};
  list.text(t);
  const PixelBuffer px = draw(list);
  const PixelBuffer::Rgba bg{0, 0, 0, 255};
  // The line box starts at pixel (14, 56); "Hello" at 20 px is about 45 px wide.
  const int inside = inkPixels(px, 14, 56, 74, 82, bg);
  EXPECT_GT(inside, 60);
  EXPECT_EQ(inkPixels(px, 0, 0, 108, 50, bg), 0);
  EXPECT_EQ(inkPixels(px, 0, 90, 108, 192, bg), 0);
  bool sawYellow = false;
  for (int y = 56; y < 82 && !sawYellow; ++y)
    for (int x = 14; x < 74 && !sawYellow; ++x) sawYellow = near(px.at(x, y), 255, 255, 0, 20);
  EXPECT_TRUE(sawYellow);

  // An outline adds ink around the same glyphs.
  list.clear();
  t.outlineWidth = 20;
  t.outlineColor = Color{0, 0, 1, 1};
  list.text(t);
  const PixelBuffer outlined = draw(list);
  EXPECT_GT(inkPixels(outlined, 10, 52, 80, 86, bg), inside);
}

TEST_F(OffscreenTest, PolylineDrawsWithItsWidth) {
  DrawList list;
  list.polyline(PolylineCommand{{Vec2{-400, 0}, Vec2{400, 0}}, 100, Color{0, 1, 0, 1}});
  const PixelBuffer px = draw(list);
  EXPECT_TRUE(near(px.at(54, 96), 0, 255, 0));
  EXPECT_TRUE(near(px.at(54, 93), 0, 255, 0));  // 5 px half width
  EXPECT_TRUE(near(px.at(54, 105), 0, 0, 0));
}

TEST_F(OffscreenTest, ScreenshotIsAReadablePng) {
  DrawList list;
  list.quad(square(400, Color{1, 0, 0, 1}));
  draw(list, Color{0, 0, 1, 1});
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("lantern_gfx_screenshot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(renderer.saveScreenshot(file));
  SDL_Surface* back = IMG_Load(file.string().c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 108);
  EXPECT_EQ(back->h, 192);
  SDL_FreeSurface(back);
  std::filesystem::remove(file);

  NullRenderer null;
  EXPECT_FALSE(null.saveScreenshot(file));  // no pixels: reported, not faked
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(OffscreenTest, TheBarsOfALetterboxedCanvasCarryOnItsBackground) {
  OffscreenRenderer wide(192, 108);
  wide.scaler().setFit(CanvasScaler::Fit::Letterbox);
  auto canvasWide = [](const Sprite* sprite, Color c) {
    QuadCommand q;
    q.corners = {Vec2{-540, -960}, Vec2{-540, 960}, Vec2{540, 960}, Vec2{540, -960}};
    q.sprite = sprite;
    q.color = c;
    return q;
  };
  // The background: red over blue at its left edge, green over white at its right.
  const Sprite* quadrants = sprites.sprite("quadrants");
  ASSERT_NE(quadrants, nullptr);
  DrawList list;
  list.quad(canvasWide(quadrants, Color{1, 1, 1, 1}));
  // A button at the canvas's edge stays inside the canvas.
  QuadCommand button;
  button.corners = {Vec2{400, -100}, Vec2{400, 100}, Vec2{540, 100}, Vec2{540, -100}};
  button.color = Color{1, 1, 0, 1};
  list.quad(button);
  wide.beginFrame(Color::black());
  wide.submit(list);
  wide.endFrame();
  PixelBuffer px = wide.readPixels();
  // The canvas is 61 pixels wide in the middle (x 66 to 126).
  EXPECT_TRUE(near(px.at(10, 20), 255, 0, 0));
  EXPECT_TRUE(near(px.at(10, 90), 0, 0, 255));
  EXPECT_TRUE(near(px.at(180, 20), 0, 255, 0));
  EXPECT_TRUE(near(px.at(180, 90), 255, 255, 255));
  EXPECT_TRUE(near(px.at(180, 58), 255, 255, 255)) << "the button is not carried on";
  EXPECT_TRUE(near(px.at(124, 58), 255, 255, 0));

  // A panel's mask over the whole canvas dims the bars with it.
  list.quad(canvasWide(nullptr, Color{0, 0, 0, 0.5f}));
  wide.beginFrame(Color::black());
  wide.submit(list);
  wide.endFrame();
  px = wide.readPixels();
  EXPECT_TRUE(near(px.at(10, 20), 128, 0, 0, 12));
  EXPECT_TRUE(near(px.at(180, 90), 128, 128, 128, 12));

  // Nothing over the whole width: the bars stay as cleared.
  DrawList middle;
  middle.quad(square(100, Color{1, 1, 1, 1}));
  wide.beginFrame(Color::black());
  wide.submit(middle);
  wide.endFrame();
  const PixelBuffer plain = wide.readPixels();
  EXPECT_TRUE(near(plain.at(10, 54), 0, 0, 0));
  EXPECT_TRUE(near(plain.at(180, 54), 0, 0, 0));
}

TEST(NullRenderer, KeepsTheLastFinishedFrame) {
  NullRenderer r;
  DrawList list;
  list.quad(QuadCommand{});
  list.polyline(PolylineCommand{});
  r.beginFrame(Color::white());
  r.submit(list);
  r.submit(list);
  EXPECT_TRUE(r.lastFrame().empty());  // not finished yet
  r.endFrame();
  EXPECT_EQ(r.lastFrame().size(), 4u);
  EXPECT_EQ(r.framesEnded(), 1);
  EXPECT_EQ(r.lastClear(), Color::white());
  EXPECT_TRUE(r.readPixels().empty());
}

}  // namespace
}  // namespace lantern
