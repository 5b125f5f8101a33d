// Cached layers: the picture under a CachedLayer view is kept and drawn again only when something
// in it changed, and every frame looks exactly as if it had all been drawn afresh.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "gfx_test_support.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/sprite.h"

namespace lantern {
namespace {

// The tree of a small level: sky and board under the layer, the wheel's base on top of it (the
// layer's view, with its rim as a child), the path and a glow drawn over it.
class CachedLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lantern::testing::useHeadlessVideo();
    ASSERT_TRUE(cached.ok());
    ASSERT_TRUE(direct.ok());
    sky = &image("sky", Vec2{0, 0}, Vec2{1080, 1920}, Color{0.2f, 0.3f, 0.6f, 1});
    board = &image("board", Vec2{0, 400}, Vec2{800, 600}, Color{1, 1, 0.8f, 0.9f});
    base = &image("base", Vec2{0, -500}, Vec2{600, 600}, Color{0.9f, 0.9f, 0.9f, 0.6f});
    rim = &image("rim", Vec2{0, -500}, Vec2{200, 200}, Color{0.4f, 0.2f, 0.1f, 1}, &base->view());
    layer = &base->view().addComponent<CachedLayer>();
    path = &image("path", Vec2{-100, -450}, Vec2{300, 40}, Color{0, 1, 0, 0.7f});
    glow = &image("glow", Vec2{300, -800}, Vec2{100, 100}, Color{1, 0.8f, 0, 0.5f});
  }

  Image& image(const std::string& name, Vec2 at, Vec2 size, Color c, View* parent = nullptr) {
    View& v = (parent ? *parent : engine.root()).createChild(name);
    v.rect().setSizeDelta(size);
    v.rect().setLocalPosition(Vec3{at.x, at.y, 0});
    Image& img = v.addComponent<Image>();
    img.setColor(c);
    return img;
  }

  // Draws the frame with the cache and without (the marks left out): both pictures.
  void frame() {
    DrawList list, plain;
    recordScene(engine.root(), list);
    for (const DrawCommand& c : list.commands()) {
      if (!std::holds_alternative<LayerMarkCommand>(c.payload)) plain.append(c);
    }
    marks = static_cast<int>(list.size() - plain.size());
    cached.beginFrame(Color::black());
    cached.submit(list);
    cached.endFrame();
    direct.beginFrame(Color::black());
    direct.submit(plain);
    direct.endFrame();
  }
  void expectSamePicture() {
    const PixelBuffer a = cached.readPixels(), b = direct.readPixels();
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a.rgba == b.rgba) << "the kept picture shows what drawing it all would";
  }

  FakeClock clock;
  Engine engine{clock};
  OffscreenRenderer cached{108, 192};
  OffscreenRenderer direct{108, 192};
  Image *sky = nullptr, *board = nullptr, *base = nullptr, *rim = nullptr, *path = nullptr,
        *glow = nullptr;
  CachedLayer* layer = nullptr;
  int marks = 0;
};

TEST_F(CachedLayerTest, ALayerIsDrawnAgainWhenAViewUnderItChangesAndNotOtherwise) {
  frame();
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(cached.layerRedraws(), 1u) << "the first frame draws the layer";
  expectSamePicture();
  struct Step {
    const char* what;
    std::function<void()> change;
    bool redrawn;
  };
  const Step steps[] = {
      {"nothing changes", [] {}, false},
      {"the path over it moves", [&] { path->view().rect().setLocalPosition(Vec3{50, -520, 0}); },
       false},
      {"the glow over it fades", [&] { glow->setColor(Color{1, 0.8f, 0, 0.2f}); }, false},
      {"the path is hidden", [&] { path->view().setActive(false); }, false},
      {"the board under it changes colour", [&] { board->setColor(Color{0.8f, 1, 0.8f, 0.9f}); },
       true},
      {"the layer's own view grows", [&] { base->view().rect().setSizeDelta(Vec2{640, 640}); },
       true},
      {"a child of the layer's view moves", [&] { rim->view().rect().setLocalPosition(Vec3{20, -480, 0}); },
       true},
      {"the sky is hidden", [&] { sky->view().setActive(false); }, true},
      {"and shown again, the path with it",
       [&] {
         sky->view().setActive(true);
         path->view().setActive(true);
       },
       true},
      {"nothing changes again", [] {}, false},
  };
  for (const Step& k : steps) {
    SCOPED_TRACE(k.what);
    const std::uint64_t before = cached.layerRedraws();
    k.change();
    frame();
    EXPECT_EQ(cached.layerRedraws() - before, k.redrawn ? 1u : 0u);
    expectSamePicture();
  }

  // A disabled layer keeps nothing; enabled again, it is drawn afresh.
  layer->setEnabled(false);
  frame();
  EXPECT_EQ(marks, 0);
  EXPECT_EQ(cached.cachedLayers(), 0u);
  expectSamePicture();
  layer->setEnabled(true);
  const std::uint64_t before = cached.layerRedraws();
  frame();
  EXPECT_EQ(cached.layerRedraws() - before, 1u);
  expectSamePicture();
}

TEST_F(CachedLayerTest, StackedLayersRedrawOnlyFromTheChangeUpAndFollowTheOutputSize) {
  board->view().addComponent<CachedLayer>();  // a second layer: sky and board
  frame();
  EXPECT_EQ(marks, 2);
  EXPECT_EQ(cached.layerRedraws(), 2u);
  // Between the two layers: the upper one only.
  std::uint64_t before = cached.layerRedraws();
  const std::uint64_t reusedBefore = cached.layerReuses();
  base->setColor(Color{0.7f, 0.9f, 0.9f, 0.6f});
  frame();
  EXPECT_EQ(cached.layerRedraws() - before, 1u);
  EXPECT_EQ(cached.layerReuses() - reusedBefore, 1u) << "sky and board kept";
  expectSamePicture();
  // Under both: both.
  before = cached.layerRedraws();
  sky->setColor(Color{0.3f, 0.3f, 0.5f, 1});
  frame();
  EXPECT_EQ(cached.layerRedraws() - before, 2u);
  expectSamePicture();
  // A new output size draws every layer afresh at that size.
  cached.resize(216, 384);
  direct.resize(216, 384);
  cached.fitToOutput();
  direct.fitToOutput();
  frame();
  EXPECT_EQ(cached.cachedLayers(), 2u);
  expectSamePicture();
}

TEST_F(CachedLayerTest, APictureFirstScaledWhileALayerIsDrawnLandsInTheLayer) {
  // A picture drawn at one size for two frames running is scaled once into a texture of its
  // own; when that happens while a layer is being drawn, drawing must go on into the layer.
  std::ifstream in("tests/fixtures/gfx/quadrants.png", std::ios::binary);
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
  SpriteLibrary sprites{&lantern::testing::fixtureResources()};
  const Sprite* picture = sprites.addPicture("quadrants_layer", png, false);
  ASSERT_NE(picture, nullptr);
  board->setSprite(picture);
  board->setColor(Color::white());
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    // Under the layer, changing every frame: the layer is drawn again each time.
    sky->setColor(Color{0.2f, 0.3f, 0.6f + 0.05f * static_cast<float>(frame), 1});
    this->frame();
    expectSamePicture();
  }
  board->setSprite(nullptr);
}

TEST_F(CachedLayerTest, ALayerInsideAClipIsNotKept) {
  base->view().addComponent<RectMask>();
  rim->view().addComponent<CachedLayer>();  // inside the base's clip
  layer->setEnabled(false);
  frame();
  EXPECT_EQ(marks, 0);
  expectSamePicture();
}

}  // namespace
}  // namespace lantern
