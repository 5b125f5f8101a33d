// The hand-picked letter tile: choosing one moves the frame from the tile chosen before, and a
// shown tile squares itself after its first frame.
#include <gtest/gtest.h>

#include "aids/mulhint.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"

namespace lantern {
namespace {

// Builds two tiles on a bare engine with a hand-stepped clock and follows the selection they share
// and their size. A press stores the tile in the static selectKey, which is how the next press can
// find the frame to hide. The tiles start hidden at 150 by 90, so the square size can only come
// from the frames run later. The statics are reset at both ends, so the selection does not carry
// over between tests.
TEST(Mulhkey, ChoosingATileMovesTheFrameAndTheTileSquaresItself) {
  Engine::resetStatics();
  FakeClock clock;
  Engine engine{clock};
  auto tile = [&engine](const char* name) -> mulhkey& {
    View& v = engine.root().createChild(name);
    v.setActive(false);
    v.rect().setSizeDelta({150, 90});
    mulhkey& key = v.addComponent<mulhkey>();
    key.kuang = &v.createChild("frame");
    key.kuang->setActive(false);
    return key;
  };
  mulhkey& a = tile("a");
  mulhkey& b = tile("b");
  a.setValue('A');
  b.setValue('B');
  EXPECT_TRUE(a.view().activeSelf()) << "a letter makes the tile visible";
  a.btn();
  EXPECT_TRUE(a.kuang->activeSelf());
  b.btn();
  EXPECT_FALSE(a.kuang->activeSelf());
  EXPECT_TRUE(b.kuang->activeSelf());
  EXPECT_EQ(mulhkey::selectKey.get(), &b);
  EXPECT_EQ(b.value(), 'B');

  // Showing the tile is not enough to resize it; no frame has run yet.
  EXPECT_EQ(a.view().rect().rectSize(), (Vec2{150, 90}));
  clock.step(0.01);
  engine.frame();
  clock.step(0.01);
  engine.frame();
  EXPECT_EQ(a.view().rect().rectSize(), (Vec2{150, 150}));
  // The frame is scaled to the new side: 150 / 190 is about 0.79.
  EXPECT_FLOAT_EQ(a.kuang->rect().localScale().x, 150.0f / 190.0f);
  mulhkey::resatrt();
  EXPECT_EQ(mulhkey::selectKey.get(), nullptr);
  Engine::resetStatics();
}

}  // namespace
}  // namespace lantern
