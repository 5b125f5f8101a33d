/*
 * Checks the anchor, pivot and offset arithmetic of RectTransform, and how positions pass through
 * scaled and rotated ancestors. Tests build a small view tree under the engine's root, set local
 * values, then compare the derived rect or world values with hand-worked numbers. No frame runs in
 * between, so results must be current as soon as a setter returns. The last test covers the
 * Affine2 matrix by itself, including its inverse.
 */
#include "platform/core/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace lantern {
namespace {

constexpr float kTol = 1e-3f;

// Evaluates the expression once into a local, so a call passed as the argument isn't repeated for
// x and y, and prints its text on failure. The do/while form lets it serve as the single statement
// of an unbraced loop.
#define EXPECT_VEC2(actual, ex, ey)           \
  do {                                        \
    Vec2 a_ = (actual);                       \
    EXPECT_NEAR(a_.x, (ex), kTol) << #actual; \
    EXPECT_NEAR(a_.y, (ey), kTol) << #actual; \
  } while (0)

class RectTest : public ::testing::Test {
 protected:
  // A 400x200 parent centred on the canvas.
  View& makeParent(Vec2 pivot = {0.5f, 0.5f}) {
    // Local coordinates start at the pivot, so the lower-left corner lies at -pivot * size: (-200,
    // -100) for the default pivot, (0, 0) for a corner one.
    View& p = engine.root().createChild("parent");
    p.rect().setSizeDelta({400, 200});
    p.rect().setPivot(pivot);
    return p;
  }
  // Declared before the engine, which is built from it, so it is constructed first and destroyed
  // last.
  FakeClock clock;
  Engine engine{clock};
};

struct AnchorCase {
  const char* what;
  Vec2 parentPivot, anchorMin, anchorMax, pivot;
  Vec2 local;  // expected local position for anchoredPosition (10, 20)
  Vec2 size;   // expected rect size for sizeDelta (50, 30)
};

// An anchored position is measured from the point that the pivot fraction picks between the two
// anchors. For the partial stretch, the x anchors lie at -100 and 100, the pivot .2 picks -60, and
// adding 10 gives -50. The size is the anchor span plus sizeDelta: 200 + 50 = 250.
TEST_F(RectTest, AnchoredAndLocalPositionUnderAnchorsAndPivots) {
  const AnchorCase cases[] = {
      {"centre anchor, centre pivot",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {10, 20},
       {50, 30}},
      {"bottom-left anchor and pivot", {.5f, .5f}, {0, 0}, {0, 0}, {0, 0}, {-190, -80}, {50, 30}},
      {"top-right anchor, pivot right-bottom",
       {.5f, .5f},
       {1, 1},
       {1, 1},
       {1, 0},
       {210, 120},
       {50, 30}},
      {"full stretch", {.5f, .5f}, {0, 0}, {1, 1}, {.5f, .5f}, {10, 20}, {450, 230}},
      {"horizontal stretch, pivot top-left",
       {.5f, .5f},
       {0, .5f},
       {1, .5f},
       {0, 1},
       {-190, 20},
       {450, 30}},
      {"partial stretch, odd pivot",
       {.5f, .5f},
       {.25f, 0},
       {.75f, 1},
       {.2f, .6f},
       {-50, 40},
       {250, 230}},
      {"parent pivot at its corner",
       {0, 0},
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {210, 120},
       {50, 30}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.what);
    View& parent = makeParent(c.parentPivot);
    View& child = parent.createChild("child");
    RectTransform& r = child.rect();
    r.setAnchors(c.anchorMin, c.anchorMax);
    r.setPivot(c.pivot);
    r.setSizeDelta({50, 30});
    r.setAnchoredPosition({10, 20});
    EXPECT_VEC2(r.localPosition().xy(), c.local.x, c.local.y);
    EXPECT_VEC2(r.rectSize(), c.size.x, c.size.y);

    // The corners relative to the parent's anchor corners are the offsets.
    Vec2 lowerLeft = r.localPosition().xy() - mul(r.rectSize(), c.pivot);
    Vec2 upperRight = lowerLeft + r.rectSize();
    Vec2 parentMin = -mul(c.parentPivot, Vec2{400, 200});
    Vec2 anchorMinCorner = parentMin + mul(c.anchorMin, Vec2{400, 200});
    Vec2 anchorMaxCorner = parentMin + mul(c.anchorMax, Vec2{400, 200});
    EXPECT_VEC2(r.offsetMin(), (lowerLeft - anchorMinCorner).x, (lowerLeft - anchorMinCorner).y);
    EXPECT_VEC2(r.offsetMax(), (upperRight - anchorMaxCorner).x, (upperRight - anchorMaxCorner).y);

    // Setting the local position back gives the same anchored position.
    r.setLocalPosition({c.local.x + 5, c.local.y - 5, 0});
    EXPECT_VEC2(r.anchoredPosition(), 15, 15);
    parent.destroy();
  }
}

TEST_F(RectTest, OffsetsMoveOneCornerEach) {
  View& parent = makeParent();
  RectTransform& r = parent.createChild("child").rect();
  r.setAnchors({0, 0}, {1, 1});
  r.setSizeDelta({0, 0});
  r.setOffsetMin({10, 20});
  r.setOffsetMax({-30, -40});
  // Spans (-190,-80)..(170,60) in the parent.
  EXPECT_VEC2(r.rectSize(), 360, 140);
  EXPECT_VEC2(r.localPosition().xy(), -10, -10);
  EXPECT_VEC2(r.offsetMin(), 10, 20);
  EXPECT_VEC2(r.offsetMax(), -30, -40);
  // Moving the lower-left corner leaves the upper-right one alone.
  r.setOffsetMin({0, 0});
  EXPECT_VEC2(r.offsetMax(), -30, -40);
  EXPECT_VEC2(r.rectSize(), 370, 160);
}

// With the x anchors apart, width tracks the parent: 400 - 20 = 380, then 600 - 20 = 580. The y
// anchors coincide, so height stays 40 while the view keeps to the bottom edge.
TEST_F(RectTest, StretchedChildFollowsParentResize) {
  View& parent = makeParent();
  View& child = parent.createChild("child");
  child.rect().setAnchors({0, 0}, {1, 0});  // bottom edge, full width
  child.rect().setPivot({0.5f, 0});
  child.rect().setSizeDelta({-20, 40});
  EXPECT_VEC2(child.rect().rectSize(), 380, 40);
  EXPECT_VEC2(child.rect().worldPosition().xy(), 0, -100);
  parent.rect().setSizeDelta({600, 300});
  EXPECT_VEC2(child.rect().rectSize(), 580, 40);
  EXPECT_VEC2(child.rect().worldPosition().xy(), 0, -150);
  child.rect().setSize({100, 10});
  // setSize works back to the sizeDelta that yields the wanted size under the current anchors: 100
  // - 600 = -500 across, plain 10 in height.
  EXPECT_VEC2(child.rect().sizeDelta(), -500, 10);
}

struct WorldCase {
  const char* what;
  float grandRotation;
  Vec2 parentPos;
  Vec2 parentScale;
  float parentRotation;
  Vec2 expected;  // world position of a child at local (10, 20)
};

// Each level applies scale, then rotation, then translation. In the half-turn row (10, 20) doubles
// to (20, 40), turns to (-20, -40) and lands at (100 - 20, 50 - 40) = (80, 10). Positive angles
// turn counterclockwise, so a quarter turn maps (x, y) to (-y, x).
TEST_F(RectTest, WorldPositionThroughScaledAndRotatedParents) {
  const WorldCase cases[] = {
      {"plain offset", 0, {100, 50}, {1, 1}, 0, {110, 70}},
      {"scaled parent", 0, {100, 50}, {2, 3}, 0, {120, 110}},
      {"parent turned a quarter", 0, {100, 50}, {1, 1}, 90, {80, 60}},
      {"parent half turned and doubled", 0, {100, 50}, {2, 2}, 180, {80, 10}},
      {"grandparent turned a quarter", 90, {100, 50}, {1, 1}, 0, {-70, 110}},
  };
  for (const WorldCase& c : cases) {
    SCOPED_TRACE(c.what);
    View& grand = engine.root().createChild("grand");
    grand.rect().setLocalRotationZ(c.grandRotation);
    View& parent = grand.createChild("parent");
    parent.rect().setLocalPosition({c.parentPos.x, c.parentPos.y, 0});
    parent.rect().setLocalScale({c.parentScale.x, c.parentScale.y, 1});
    parent.rect().setLocalRotationZ(c.parentRotation);
    View& child = parent.createChild("child");
    child.rect().setLocalPosition({10, 20, 0});
    EXPECT_VEC2(child.rect().worldPosition().xy(), c.expected.x, c.expected.y);
    // worldToLocal undoes localToWorld, through the same chain.
    Vec2 w = child.rect().localToWorld({3, -4});
    EXPECT_VEC2(child.rect().worldToLocal(w), 3, -4);
    // setWorldPosition lands exactly there.
    child.rect().setWorldPosition({-33, 44, 0});
    EXPECT_VEC2(child.rect().worldPosition().xy(), -33, 44);
    grand.destroy();
  }
}

// The child's bottom-left corner is (5, -5) in its parent; doubled it is (10, -10), turned a
// quarter (10, 10), and shifted by 100 it becomes (110, 10).
TEST_F(RectTest, WorldCornersFollowRotationAndScale) {
  View& parent = engine.root().createChild("parent");
  parent.rect().setLocalPosition({100, 0, 0});
  parent.rect().setLocalRotationZ(90);
  parent.rect().setLocalScale({2, 2, 1});
  View& child = parent.createChild("child");
  child.rect().setSizeDelta({10, 10});
  child.rect().setLocalPosition({10, 0, 0});
  auto c = child.rect().worldCorners();
  EXPECT_VEC2(c[0], 110, 10);  // bottom-left
  EXPECT_VEC2(c[1], 90, 10);   // top-left
  EXPECT_VEC2(c[2], 90, 30);   // top-right
  EXPECT_VEC2(c[3], 110, 30);  // bottom-right
  EXPECT_NEAR(child.rect().worldRotationZ(), 90, kTol);
  EXPECT_NEAR(child.rect().worldScale().x, 2, kTol);
  // A cached world matrix is refreshed when an ancestor moves.
  parent.rect().setLocalPosition({0, 0, 0});
  EXPECT_VEC2(child.rect().worldPosition().xy(), 0, 20);
}

// All scales are uniform, so rotation and scale can be split exactly between the old and new
// parent: world rotation is 30 + 10 = 40 and world scale 2 * 1.5 = 3 before and after the first
// move.
TEST_F(RectTest, ReparentingKeepsWorldPlaceOrLocalValues) {
  View& a = engine.root().createChild("a");
  a.rect().setLocalPosition({100, 0, 0});
  a.rect().setLocalRotationZ(30);
  a.rect().setLocalScale({2, 2, 1});
  View& b = engine.root().createChild("b");
  b.rect().setLocalPosition({-50, 80, 0});
  b.rect().setLocalRotationZ(-45);
  b.rect().setLocalScale({0.5f, 0.5f, 1});
  b.rect().setSizeDelta({300, 300});
  View& c = a.createChild("c");
  c.rect().setLocalPosition({10, 20, 0});
  c.rect().setLocalRotationZ(10);
  c.rect().setLocalScale({1.5f, 1.5f, 1});
  auto before = c.rect().worldCorners();

  c.setParent(&b);
  EXPECT_EQ(c.parent(), &b);
  auto after = c.rect().worldCorners();
  for (int i = 0; i < 4; ++i) EXPECT_VEC2(after[i], before[i].x, before[i].y);
  EXPECT_NEAR(c.rect().worldRotationZ(), 40, kTol);
  EXPECT_NEAR(c.rect().worldScale().x, 3, kTol);

  // Without keeping, the local values stay and the place on the canvas changes.
  Vec2 anchored = c.rect().anchoredPosition();
  c.setParent(&a, false);
  EXPECT_VEC2(c.rect().anchoredPosition(), anchored.x, anchored.y);
  EXPECT_NEAR(c.rect().localRotationZ(), 85, kTol);  // 40 - (-45)
  // The kept local 85 now adds to a's 30.
  EXPECT_NEAR(c.rect().worldRotationZ(), 115, kTol);
}

TEST(Affine2, InverseUndoesAndZeroScaleDoesNotPoison) {
  Affine2 m = Affine2::trs({5, -3}, 37, {2, 0.5f});
  Vec2 p = m.inverse().apply(m.apply({7, 11}));
  EXPECT_NEAR(p.x, 7, kTol);
  EXPECT_NEAR(p.y, 11, kTol);
  // Zero x scale collapses the plane onto a line, so no true inverse exists; the only demand is
  // that x doesn't come out as NaN.
  Affine2 flat = Affine2::trs({5, -3}, 0, {0, 1});
  Vec2 q = flat.inverse().apply({1, 2});
  EXPECT_FALSE(std::isnan(q.x));
}

}  // namespace
}  // namespace lantern
