#pragma once
// The smoothed swipe path: a curve from the first selected key through every selected key to the
// finger, redrawn whenever a key joins or leaves the selection and every frame the finger moves.
//
// The anchors are the keys' positions in the key panel's local space, followed by the finger's.
// Each segment between two anchors is a cubic Bezier whose inner control points lean along a
// tangent taken from the neighbouring anchors, pulled back toward their own anchor by `scale`, so
// the line bends softly through each key instead of turning a corner. The first and last segments
// keep their outer control point on the end anchor, so a single segment is a straight line.
//
// The wheel's template puts this on the line view (a child of the key panel, at its origin) with
// `iskeyxian` set; the themed keys then reach it through `Kthemes::guixian`.
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace lantern {

class InputSystem;
class LineDrawer;
class View;

class GUIBezierPath : public Component {
 public:
  // This path follows the finger over the wheel (key xian: key line) and is the keys' path.
  bool iskeyxian = false;
  // The view whose local coordinates the anchors use (the key panel); the own view when unset.
  // The finger's canvas position maps straight into it: the canvas needs no camera for that.
  View* targetRect = nullptr;
  // The selected keys' positions in order, then the finger once it has moved.
  std::vector<Vec3> anchorPointsList;
  // For each segment, its two inner control points.
  std::vector<std::array<Vec3, 2>> controlPointsVectors;
  // For each anchor, the tangent reference point its control points lean away from.
  std::vector<Vec3> anchorBiPoints;
  // Draws the curve; the LineDrawer on the same view when unset.
  LineDrawer* lineRenderer = nullptr;
  // Sorting layer of the line, kept for the template; what draws over what is the view order
  // (the line is the key panel's first child, so the keys draw over it).
  int layerOrder = 0;
  // Points drawn per segment.
  int SEGMENT_COUNT = 50;
  // Pull of the control points toward their anchors, used clamped to [0, 1].
  float scale = 0.3f;
  // The last path created.
  static Weak<GUIBezierPath> single;

  GUIBezierPath();

  // A key joined the selection: it goes before the finger (or at the end while the finger is not
  // yet part of the path).
  void addAnchorPoint(Vec3 p);
  // The last key left the selection; with only one key left (plus the finger) the path empties.
  void removeAnchorPoint();
  // The finger moved: replaces the finger anchor, or adds it after the keys.
  void updateLastAnchorPoint(Vec3 p);
  void cleanAllAnchorPoints();
  // The finger leaves the path (a tap lifted it while the keys stay selected); the keys' anchors
  // stay, and the next key is added after them.
  void dropFinger();

  // The points drawn, (anchors - 1) * SEGMENT_COUNT of them, at depth 0.
  const std::vector<Vec3>& curvePoints() const { return curve_; }
  // Whether the last anchor is the finger (set by updateLastAnchorPoint).
  bool followsFinger() const { return fingerAnchored_; }

  // Where the input comes from; the level screen's input system when not set.
  void setInput(InputSystem* input) { input_ = input; }

  static Vec3 CalculateCubicBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3);
  static Vec3 CalculateQuadraticBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2);

  // The whole curve for a list of anchors: tangent references, control points and drawn points
  // (cleared first; their capacity is reused).
  static void buildCurve(const std::vector<Vec3>& anchors, float scale, int segmentCount,
                         std::vector<Vec3>& biPoints,
                         std::vector<std::array<Vec3, 2>>& controlPoints,
                         std::vector<Vec3>& points);

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  void regenerate();
  InputSystem* input() const;

  std::vector<Vec3> curve_;
  std::vector<Vec2> line_;
  InputSystem* input_ = nullptr;
  bool fingerAnchored_ = false;
};

}  // namespace lantern
