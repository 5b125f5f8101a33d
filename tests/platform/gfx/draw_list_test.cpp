/*
 * Checks the geometry made from draw commands and the comparison of recorded draw lists. Fills are
 * measured as polygons in the unit square, then followed through a turned quad's positions and
 * texture coordinates. Lines are checked as plain triangle lists, for width, joins and coverage,
 * and path simplification by the distance of each input point from the result. The last test
 * records the same commands repeatedly, changing one value at a time, to see which differences
 * count.
 */
#include "platform/gfx/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <functional>

namespace lantern {
namespace {

// Shoelace formula: the cross products of neighbouring corners sum to twice the signed area, with
// the last corner joined to the first. The unit square sums to 2 and gives 1. The absolute value
// makes the winding direction irrelevant.
float polygonArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return std::fabs(a) * 0.5f;
}

struct FillCase {
  FillMethod method;
  int origin;
  float amount;
  bool clockwise;
  // The visible part must lie in this box of the unit square.
  Vec2 min, max;
};

class FillPolygonTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillPolygonTest, CoversTheFilledShareFromTheOrigin) {
  const FillCase c = GetParam();
  const QuadFill fill{true, c.method, c.amount, c.origin, c.clockwise};
  const std::vector<Vec2> poly = fillPolygon(fill);
  ASSERT_GE(poly.size(), 3u);
  // The whole square has area 1, so the filled share is also the expected area. Area can't tell
  // which end was filled; the box below does that.
  EXPECT_NEAR(polygonArea(poly), c.amount, 1e-4);
  for (Vec2 p : poly) {
    EXPECT_GE(p.x, c.min.x - 1e-5);
    EXPECT_GE(p.y, c.min.y - 1e-5);
    EXPECT_LE(p.x, c.max.x + 1e-5);
    EXPECT_LE(p.y, c.max.y + 1e-5);
  }
}

// For the radial case with origin 1 and 0.125, an eighth of a turn down from the middle of the
// right edge leaves the triangle (0.5, 0.5), (1, 0.5), (1, 0), whose area is 0.5 * 0.5 / 2 =
// 0.125.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillPolygonTest,
    ::testing::Values(FillCase{FillMethod::Horizontal, 0, 0.5f, true, {0, 0}, {0.5f, 1}},
                      FillCase{FillMethod::Horizontal, 1, 0.25f, true, {0.75f, 0}, {1, 1}},
                      FillCase{FillMethod::Vertical, 0, 0.3f, true, {0, 0}, {1, 0.3f}},
                      FillCase{FillMethod::Vertical, 1, 0.5f, true, {0, 0.5f}, {1, 1}},
                      // From the bottom, clockwise on screen (y up) runs into the left half first.
                      FillCase{FillMethod::Radial360, 0, 0.25f, true, {0, 0}, {0.5f, 0.5f}},
                      FillCase{FillMethod::Radial360, 0, 0.25f, false, {0.5f, 0}, {1, 0.5f}},
                      FillCase{FillMethod::Radial360, 2, 0.5f, true, {0.5f, 0}, {1, 1}},
                      FillCase{FillMethod::Radial360, 1, 0.125f, true, {0.5f, 0}, {1, 0.5f}},
                      FillCase{FillMethod::Radial360, 3, 0.75f, true, {0, 0}, {1, 1}},
                      FillCase{FillMethod::Radial360, 0, 1.0f, true, {0, 0}, {1, 1}}));

TEST(FillPolygon, NothingAtZeroAndWholeWhenDisabled) {
  EXPECT_TRUE(fillPolygon(QuadFill{true, FillMethod::Radial360, 0.0f, 0, true}).empty());
  EXPECT_TRUE(fillPolygon(QuadFill{true, FillMethod::Horizontal, -1.0f, 0, true}).empty());
  // A disabled fill ignores its amount: 0 here still gives the whole square.
  EXPECT_NEAR(polygonArea(fillPolygon(QuadFill{false, FillMethod::Horizontal, 0.0f, 0, true})),
              1.0f, 1e-6);
}

TEST(QuadTriangles, FollowTheCornersOfARotatedQuadAndFlipV) {
  // A 2x2 square turned 90 degrees: bl, tl, tr, br.
  QuadCommand q;
  q.corners = {Vec2{1, -1}, Vec2{-1, -1}, Vec2{-1, 1}, Vec2{1, 1}};
  std::vector<GeometryVertex> tris;
  quadTriangles(q, tris);
  ASSERT_EQ(tris.size(), 6u);
  // Without this flag the loop would pass even if no vertex carried the texture's top-left
  // coordinate.
  bool sawTopLeftUv = false;
  for (const GeometryVertex& v : tris) {
    if (v.uv == Vec2{0, 0}) {  // texture top-left sits at the quad's top-left corner
      EXPECT_EQ(v.position, (Vec2{-1, -1}));
      sawTopLeftUv = true;
    }
  }
  EXPECT_TRUE(sawTopLeftUv);

  // The fill follows the quad's own axes, not the screen's: on this turned quad the kept half is
  // still the one with u up to 0.5.
  q.fill = QuadFill{true, FillMethod::Horizontal, 0.5f, 0, true};
  tris.clear();
  quadTriangles(q, tris);
  for (const GeometryVertex& v : tris) EXPECT_LE(v.uv.x, 0.5f + 1e-6);
}

TEST(PolylineTriangles, HasWidthAndSkipsRepeatedPoints) {
  // The repeated point makes a segment of length zero, which has no direction to offset the width
  // from.
  PolylineCommand line{{Vec2{0, 0}, Vec2{10, 0}, Vec2{10, 0}, Vec2{10, 10}}, 4, Color::white()};
  std::vector<Vec2> tris;
  polylineTriangles(line, tris);
  ASSERT_FALSE(tris.empty());
  EXPECT_EQ(tris.size() % 3, 0u);
  float minY = 1e9f, maxX = -1e9f;
  for (Vec2 p : tris) {
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
  }
  EXPECT_NEAR(minY, -2.0f, 1e-4);  // half the width below the first segment
  EXPECT_NEAR(maxX, 12.0f, 1e-4);  // half the width right of the second

  std::vector<Vec2> none;
  // A single point has no segment, so nothing is drawn.
  polylineTriangles(PolylineCommand{{Vec2{0, 0}}, 4, Color::white()}, none);
  EXPECT_TRUE(none.empty());
}

// Whether point q lies inside one of the triangles (three points each).
bool covered(const std::vector<Vec2>& tris, Vec2 q) {
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    // Cross product whose sign tells on which side of the line from a to b the point q lies; zero
    // means on the line.
    auto side = [&](Vec2 a, Vec2 b) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
    const float s0 = side(tris[i], tris[i + 1]), s1 = side(tris[i + 1], tris[i + 2]),
                s2 = side(tris[i + 2], tris[i]);
    // Either sign is accepted, so the triangles may wind both ways, and a point on an edge counts
    // as covered.
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
  }
  return false;
}

TEST(PolylineTriangles, ABendIsFilledOnItsOuterSideGentlyWithOneTriangleSharplyRound) {
  struct Case {
    const char* what;
    Vec2 end;           // the second segment runs from (10, 0) to here
    std::size_t count;  // triangles
  };
  // Two segments take two triangles each, which is the 4 of the straight line. A gentle bend adds
  // one, and the right angle adds ten for its rounded join.
  const Case cases[] = {{"a gentle left bend", Vec2{20, 2}, 5},
                        {"a gentle right bend", Vec2{20, -2}, 5},
                        {"straight on", Vec2{20, 0}, 4},
                        {"a sharp turn", Vec2{10, 10}, 14}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<Vec2> tris;
    polylineTriangles(PolylineCommand{{Vec2{0, 0}, Vec2{10, 0}, k.end}, 4, Color::white()}, tris);
    EXPECT_EQ(tris.size() / 3, k.count);
    // Just outside the corner on the outer side, where the two segments' ends leave a gap.
    const float dy = k.end.y - 0, dx = k.end.x - 10;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A left bend opens its gap on the right of the path, and a right bend on the left. The offset
    // of 1.9 stays just inside the half width of 2. For the sharp turn the two points are (10,
    // -1.9) and (11.9, 0), so the midpoint (10.95, -0.95) lies outside both segments' own
    // rectangles and only the join can cover it.
    const Vec2 outer0 = k.end.y >= 0 ? Vec2{10, -1.9f} : Vec2{10, 1.9f};
    const Vec2 outer1{10 + (k.end.y >= 0 ? dy : -dy) / len * 1.9f,
                      (k.end.y >= 0 ? -dx : dx) / len * 1.9f};
    const Vec2 mid{(outer0.x + outer1.x) / 2, (outer0.y + outer1.y) / 2};
    EXPECT_TRUE(covered(tris, mid)) << "no notch at the bend";
  }
}

TEST(SimplifyPolyline, DropsOnlyPointsWithinTheToleranceOfTheKeptLine) {
  // A quarter circle of radius 100 in 200 steps, and a sharp corner after it.
  std::vector<Vec2> curve;
  for (int i = 0; i <= 200; ++i) {
    const float a = std::numbers::pi_v<float> / 2 * static_cast<float>(i) / 200;
    curve.push_back(Vec2{100 * std::cos(a), 100 * std::sin(a)});
  }
  curve.push_back(Vec2{-50, 100});
  const std::vector<Vec2> simple = simplifyPolyline(curve, 0.5f);
  // A chord over 0.2 radians strays 100 * (1 - cos 0.1), about 0.5, from the arc, so roughly eight
  // chords can span the quarter circle. The bounds leave room around that.
  EXPECT_LT(simple.size(), 30u);
  EXPECT_GT(simple.size(), 5u);
  EXPECT_EQ(simple.front(), curve.front());
  EXPECT_EQ(simple.back(), curve.back());
  EXPECT_NE(std::find(simple.begin(), simple.end(), curve[200]), simple.end())
      << "the corner stays";
  // Every dropped point is within the tolerance of the simplified line.
  for (Vec2 p : curve) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < simple.size(); ++i) {
      const Vec2 a = simple[i], b = simple[i + 1];
      const float dx = b.x - a.x, dy = b.y - a.y;
      // Position of the nearest point along the segment, clamped to its ends so that the distance
      // is to the segment and not to its endless line.
      const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
      best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    EXPECT_LE(best, 0.5f + 1e-3f);
  }
  // Straight runs keep their ends only; nothing to simplify keeps everything.
  EXPECT_EQ(simplifyPolyline({Vec2{0, 0}, Vec2{1, 0}, Vec2{2, 0}, Vec2{3, 0}}, 0.1f).size(), 2u);
  EXPECT_EQ(simplifyPolyline({Vec2{0, 0}, Vec2{1, 5}}, 0.1f).size(), 2u);
  // A tolerance of zero turns simplification off, and all 202 points come back.
  EXPECT_EQ(simplifyPolyline(curve, 0).size(), curve.size());
}

TEST(SamePicture, AnyChangeOfAnyCommandCountsButNotWhoRecordedIt) {
  QuadCommand quad;
  quad.corners = {Vec2{0, 0}, Vec2{0, 10}, Vec2{10, 10}, Vec2{10, 0}};
  TextCommand text;
  text.text = "SIT";
  text.fontSize = 40;
  PolylineCommand line;
  line.points = {Vec2{0, 0}, Vec2{5, 5}};
  // Captures the commands by reference, so each call records their current values; that is how the
  // changes below reach the new list.
  auto build = [&](const View* source) {
    DrawList list;
    list.quad(quad, source);
    list.pushClip(Vec2{-5, -5}, Vec2{5, 5}, source);
    list.text(text, source);
    list.popClip(source);
    list.polyline(line, source);
    return list;
  };
  const DrawList before = build(nullptr);
  // Just a non-null address to record as the source; this test never reads a View through it.
  const View* someView = reinterpret_cast<const View*>(&before);
  EXPECT_TRUE(samePicture(before, build(someView)));

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a corner", [&] { quad.corners[2].x = 10.5f; }},
      {"a tint", [&] { quad.color.a = 0.5f; }},
      {"a fill", [&] { quad.fill.enabled = true; }},
      {"the text", [&] { text.text = "SITS"; }},
      {"the text's place", [&] { text.topLeft.y = 1; }},
      {"a point of the path", [&] { line.points.push_back(Vec2{9, 9}); }},
      {"the path's width", [&] { line.width = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each change is undone after its check. Otherwise the first one would make every later
    // comparison differ, whatever its own change did.
    const QuadCommand q0 = quad;
    const TextCommand t0 = text;
    const PolylineCommand l0 = line;
    c.change();
    EXPECT_FALSE(samePicture(before, build(nullptr)));
    quad = q0;
    text = t0;
    line = l0;
  }
  // The longer list begins with the same commands, so comparing just the shared ones would wrongly
  // find them equal.
  DrawList shorter = build(nullptr);
  DrawList longer = build(nullptr);
  longer.quad(quad);
  EXPECT_FALSE(samePicture(shorter, longer));
  EXPECT_TRUE(samePicture(DrawList{}, DrawList{}));
}

}  // namespace
}  // namespace lantern
