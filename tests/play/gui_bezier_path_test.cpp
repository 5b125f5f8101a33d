// The swipe path: its control points for given anchors, the points it draws, and how keys and
// the finger move its anchors.
#include "play/gui_bezier_path.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/line_drawer.h"

namespace lantern {
namespace {

void expectNear(Vec3 actual, Vec3 expected, const char* what, std::size_t i) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what << " " << i;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what << " " << i;
  EXPECT_NEAR(actual.z, expected.z, 1e-3) << what << " " << i;
}

struct CurveCase {
  const char* name;
  std::vector<Vec3> anchors;
  float scale;
  std::vector<Vec3> bi;                       // tangent reference of each anchor
  std::vector<std::array<Vec3, 2>> controls;  // inner control points of each segment
};

const std::vector<CurveCase> kCurveCases = {
    {"one key and the finger: a straight cubic",
     {{0, 0, -10}, {100, 0, 0}},
     0.3f,
     {{50, 0, -5}, {50, 0, -5}},  // both neighbours are the other anchor: its midpoint
     {{Vec3{0, 0, -10}, Vec3{100, 0, 0}}}},
    {"a right-angle turn",
     {{0, 0}, {100, 0}, {100, 100}},
     0.3f,
     {{50, 20.7107f}, {75, 25}, {79.2893f, 50}},
     {{Vec3{0, 0}, Vec3{82.5f, -17.5f}}, {Vec3{117.5f, 17.5f}, Vec3{100, 100}}}},
    {"four in a line: control points on the line, pulled 30% toward their anchors",
     {{0, 0}, {100, 0}, {200, 0}, {300, 0}},
     0.3f,
     {{75, 0}, {100, 0}, {200, 0}, {225, 0}},
     {{Vec3{0, 0}, Vec3{65, 0}}, {Vec3{135, 0}, Vec3{165, 0}}, {Vec3{235, 0}, Vec3{300, 0}}}},
    {"a pull above 1 counts as 1: inner control points on their anchors",
     {{0, 0}, {100, 0}, {100, 100}},
     2.0f,
     {{50, 20.7107f}, {75, 25}, {79.2893f, 50}},
     {{Vec3{0, 0}, Vec3{100, 0}}, {Vec3{100, 0}, Vec3{100, 100}}}},
    {"a pull below 0 counts as 0: control points at the full tangent",
     {{0, 0}, {100, 0}, {100, 100}},
     -1.0f,
     {{50, 20.7107f}, {75, 25}, {79.2893f, 50}},
     {{Vec3{0, 0}, Vec3{75, -25}}, {Vec3{125, 25}, Vec3{100, 100}}}},
};

TEST(GUIBezierPathCurve, ControlPointsFollowTheNeighbouringAnchors) {
  for (const CurveCase& c : kCurveCases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec3> bi, points;
    std::vector<std::array<Vec3, 2>> controls;
    GUIBezierPath::buildCurve(c.anchors, c.scale, 50, bi, controls, points);
    ASSERT_EQ(bi.size(), c.bi.size());
    for (std::size_t i = 0; i < bi.size(); ++i) expectNear(bi[i], c.bi[i], "tangent", i);
    ASSERT_EQ(controls.size(), c.controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
      expectNear(controls[i][0], c.controls[i][0], "c0 of segment", i);
      expectNear(controls[i][1], c.controls[i][1], "c1 of segment", i);
    }
    // 50 points a segment, each segment ending on its anchor, all drawn at depth 0.
    ASSERT_EQ(points.size(), (c.anchors.size() - 1) * 50);
    for (std::size_t i = 0; i + 1 < c.anchors.size(); ++i) {
      const Vec3 end = points[i * 50 + 49];
      EXPECT_NEAR(end.x, c.anchors[i + 1].x, 1e-3);
      EXPECT_NEAR(end.y, c.anchors[i + 1].y, 1e-3);
      // The middle point of the segment is the cubic at t = 0.5.
      const Vec3 mid = GUIBezierPath::CalculateCubicBezierPoint(0.5f, c.anchors[i], controls[i][0],
                                                                controls[i][1], c.anchors[i + 1]);
      EXPECT_NEAR(points[i * 50 + 24].x, mid.x, 1e-3);
      EXPECT_NEAR(points[i * 50 + 24].y, mid.y, 1e-3);
    }
    for (const Vec3& p : points) EXPECT_EQ(p.z, 0);
  }
}

TEST(GUIBezierPathCurve, OneKeyToTheFingerIsAStraightLine) {
  std::vector<Vec3> bi, points;
  std::vector<std::array<Vec3, 2>> controls;
  GUIBezierPath::buildCurve({{-120, 40, -10}, {180, 40, 0}}, 0.3f, 50, bi, controls, points);
  ASSERT_EQ(points.size(), 50u);
  float lastX = -120;
  for (const Vec3& p : points) {
    EXPECT_NEAR(p.y, 40, 1e-4);
    EXPECT_GT(p.x, lastX);
    lastX = p.x;
  }
  // t = k / 50 from k = 1: the first point is already past the key.
  EXPECT_NEAR(
      points[0].x,
      GUIBezierPath::CalculateCubicBezierPoint(0.02f, {-120, 40}, {-120, 40}, {180, 40}, {180, 40})
          .x,
      1e-3);
}

TEST(GUIBezierPathCurve, FewerThanTwoAnchorsDrawNothing) {
  std::vector<Vec3> bi{{1, 1}}, points{{2, 2}};
  std::vector<std::array<Vec3, 2>> controls{{Vec3{}, Vec3{}}};
  GUIBezierPath::buildCurve({}, 0.3f, 50, bi, controls, points);
  EXPECT_TRUE(points.empty());
  GUIBezierPath::buildCurve({{5, 5}}, 0.3f, 50, bi, controls, points);
  EXPECT_TRUE(points.empty());
  EXPECT_TRUE(controls.empty());
}

TEST(GUIBezierPathCurve, AnchorsOnOneSpotGiveAFiniteCurve) {
  // Nowhere to lean to: the tangent reference stays on the anchor instead of dividing 0 by 0.
  std::vector<Vec3> bi, points;
  std::vector<std::array<Vec3, 2>> controls;
  const Vec3 p{30, 40, 0};
  GUIBezierPath::buildCurve({p, p, p}, 0.3f, 50, bi, controls, points);
  ASSERT_EQ(points.size(), 100u);
  for (const Vec3& q : points) {
    EXPECT_FLOAT_EQ(q.x, 30);
    EXPECT_FLOAT_EQ(q.y, 40);
  }
  for (const Vec3& t : bi) EXPECT_EQ(t, p);
}

TEST(GUIBezierPathCurve, BezierPolynomials) {
  const Vec3 p0{0, 0}, p1{0, 100}, p2{100, 100}, p3{100, 0};
  struct Case {
    float t;
    Vec3 cubic, quadratic;
  };
  const Case cases[] = {
      {0, {0, 0}, {0, 0}},
      {1, {100, 0}, {100, 100}},
      {0.5f, {50, 75}, {25, 75}},
      {0.25f, {15.625f, 56.25f}, {6.25f, 43.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    expectNear(GUIBezierPath::CalculateCubicBezierPoint(c.t, p0, p1, p2, p3), c.cubic, "cubic", 0);
    expectNear(GUIBezierPath::CalculateQuadraticBezierPoint(c.t, p0, p1, p2), c.quadratic,
               "quadratic", 0);
  }
}

// The anchor list as keys join and leave and the finger moves.
class GUIBezierPathAnchors : public ::testing::Test {
 protected:
  GUIBezierPathAnchors() {
    Engine::resetStatics();
    View& v = engine_.root().createChild("line");
    line_ = &v.addComponent<LineDrawer>();
    path_ = &v.addComponent<GUIBezierPath>();
  }
  std::vector<Vec3> anchors() const { return path_->anchorPointsList; }

  FakeClock clock_;
  Engine engine_{clock_};
  LineDrawer* line_ = nullptr;
  GUIBezierPath* path_ = nullptr;
};

TEST_F(GUIBezierPathAnchors, KeysGoBeforeTheFingerAndLeaveFromBeforeIt) {
  const Vec3 a{0, 100, -10}, b{100, 0, -10}, c{0, -100, -10};
  const Vec3 f1{50, 50}, f2{30, 30};
  path_->addAnchorPoint(a);
  EXPECT_EQ(anchors(), (std::vector<Vec3>{a}));
  EXPECT_TRUE(line_->points().empty());
  path_->updateLastAnchorPoint(f1);  // one anchor: the finger is appended
  EXPECT_EQ(anchors(), (std::vector<Vec3>{a, f1}));
  EXPECT_EQ(line_->points().size(), 50u);
  path_->addAnchorPoint(b);
  path_->addAnchorPoint(c);
  EXPECT_EQ(anchors(), (std::vector<Vec3>{a, b, c, f1}));
  path_->updateLastAnchorPoint(f2);  // replaces the finger
  EXPECT_EQ(anchors(), (std::vector<Vec3>{a, b, c, f2}));
  EXPECT_EQ(line_->points().size(), 150u);
  EXPECT_EQ(line_->points().back(), f2.xy());
  path_->removeAnchorPoint();  // the last key goes, the finger stays
  EXPECT_EQ(anchors(), (std::vector<Vec3>{a, b, f2}));
  path_->removeAnchorPoint();
  EXPECT_EQ(anchors(), (std::vector<Vec3>{a, f2}));
  path_->removeAnchorPoint();  // fewer than three: all of it
  EXPECT_TRUE(anchors().empty());
  EXPECT_TRUE(line_->points().empty());
  path_->updateLastAnchorPoint(f1);  // nothing to follow
  EXPECT_TRUE(anchors().empty());
}

TEST_F(GUIBezierPathAnchors, TwoKeysBeforeTheFingerMovedKeepTheirOrder) {
  // A press and a slide onto the next key handled in the same frame: the path has not seen the
  // finger yet, so the second key must not go before the first.
  const Vec3 a{0, 100, -10}, b{100, 0, -10}, f{120, -20};
  path_->addAnchorPoint(a);
  path_->addAnchorPoint(b);
  EXPECT_EQ(anchors(), (std::vector<Vec3>{a, b}));
  path_->updateLastAnchorPoint(f);
  EXPECT_EQ(anchors(), (std::vector<Vec3>{a, b, f}));
  path_->removeAnchorPoint();
  EXPECT_EQ(anchors(), (std::vector<Vec3>{a, f}));
}

TEST_F(GUIBezierPathAnchors, CleanAllEmptiesThePathAndTheLine) {
  path_->addAnchorPoint({0, 0});
  path_->updateLastAnchorPoint({10, 10});
  path_->cleanAllAnchorPoints();
  EXPECT_TRUE(anchors().empty());
  EXPECT_TRUE(line_->points().empty());
  EXPECT_FALSE(path_->followsFinger());
  EXPECT_EQ(GUIBezierPath::single.get(), path_);
}

}  // namespace
}  // namespace lantern
