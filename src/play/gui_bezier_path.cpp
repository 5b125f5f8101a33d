/*
 * Draws the smooth line through the selected keys and on to the finger. Key anchors are added and
 * removed from outside, while update() moves one extra anchor, the finger, which stays last in the
 * list as long as fingerAnchored_ is set. A change to the anchors rebuilds the whole curve through
 * regenerate(), which hands the points to the line drawer. The flag and the list must change
 * together, or a key would be mistaken for the finger.
 */
#include "play/gui_bezier_path.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/line_drawer.h"
#include "platform/platform.h"
#include "platform/ui/input.h"
#include "play/kthemes.h"

namespace lantern {

Weak<GUIBezierPath> GUIBezierPath::single;

namespace {

float distance3(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

const auto kResetPath = Engine::onReset([] { GUIBezierPath::single.reset(); });

}  // namespace

// The most recently built path becomes the shared one, even before awake runs.
GUIBezierPath::GUIBezierPath() { single.reset(this); }

void GUIBezierPath::awake() {
  if (!lineRenderer) lineRenderer = view().getComponent<LineDrawer>();
  if (!targetRect) targetRect = &view();
  // Only a path with this flag becomes the one that GameScene reaches through Kthemes to drop the
  // finger, and only such a path follows the pointer in update().
  if (iskeyxian) Kthemes::guixian.reset(this);
  regenerate();
}

void GUIBezierPath::onDestroy() {
  // Another path may have taken over either handle since, so each is cleared only if it still
  // points here.
  if (single.get() == this) single.reset();
  if (Kthemes::guixian.get() == this) Kthemes::guixian.reset();
}

InputSystem* GUIBezierPath::input() const { return input_ ? input_ : platform().input; }

void GUIBezierPath::addAnchorPoint(Vec3 p) {
  if (fingerAnchored_ && !anchorPointsList.empty()) {
    // The new key goes in front of the finger: A, finger becomes A, B, finger.
    anchorPointsList.insert(anchorPointsList.end() - 1, p);
  } else {
    // Without the finger in the path yet, every anchor is a key: a second key pressed before the
    // path saw the finger move still goes after the first.
    anchorPointsList.push_back(p);
  }
  regenerate();
}

void GUIBezierPath::removeAnchorPoint() {
  if (fingerAnchored_) {
    // Fewer than three anchors means at most one key and the finger. Removing that key leaves
    // nothing to draw from, so the finger goes too.
    if (anchorPointsList.size() < 3) {
      anchorPointsList.clear();
      fingerAnchored_ = false;
    } else {
      // The last key sits just before the finger: A, B, finger becomes A, finger.
      anchorPointsList.erase(anchorPointsList.end() - 2);
    }
  } else if (!anchorPointsList.empty()) {
    anchorPointsList.pop_back();
  }
  regenerate();
}

void GUIBezierPath::updateLastAnchorPoint(Vec3 p) {
  // A finger alone does not start a path; a key has to be there first.
  if (anchorPointsList.empty()) return;
  if (fingerAnchored_) {
    anchorPointsList.back() = p;
  } else {
    anchorPointsList.push_back(p);
    fingerAnchored_ = true;
  }
  regenerate();
}

void GUIBezierPath::cleanAllAnchorPoints() {
  anchorPointsList.clear();
  fingerAnchored_ = false;
  regenerate();
}

// Leaves the keys selected and ends the line at the last one. The finger joins again on the next
// updateLastAnchorPoint call.
void GUIBezierPath::dropFinger() {
  if (!fingerAnchored_) return;
  if (!anchorPointsList.empty()) anchorPointsList.pop_back();
  fingerAnchored_ = false;
  regenerate();
}

void GUIBezierPath::update() {
  if (!iskeyxian) return;
  InputSystem* in = input();
  // A second touch freezes the line where it is, so the end does not jump between fingers.
  if (!in || !in->isHeld() || in->touchCount() > 1) return;
  const Vec2 local =
      targetRect ? targetRect->rect().worldToLocal(in->pointerPosition()) : in->pointerPosition();
  updateLastAnchorPoint(Vec3{local, 0});
}

Vec3 GUIBezierPath::CalculateCubicBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
  const float u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

Vec3 GUIBezierPath::CalculateQuadraticBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
  const float u = 1 - t;
  return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

// Fills three lists from the anchors: a reference point per anchor, two control points per
// segment, and the sampled curve. Old contents are dropped first, so fewer than two anchors give
// empty lists.
void GUIBezierPath::buildCurve(const std::vector<Vec3>& anchors, float scale, int segmentCount,
                               std::vector<Vec3>& biPoints,
                               std::vector<std::array<Vec3, 2>>& controlPoints,
                               std::vector<Vec3>& points) {
  biPoints.clear();
  controlPoints.clear();
  points.clear();
  const std::size_t n = anchors.size();
  if (n < 2) return;

  // Tangent reference of each anchor: between the midpoints towards its two neighbours, nearer
  // the side of the shorter neighbour.
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3 a = anchors[i];
    // Neighbours wrap around, so the first and last anchors get a reference too. It has no effect
    // on the curve, as the outer control points are replaced below.
    const Vec3 b = anchors[(i + 1) % n];
    const Vec3 c = anchors[(i + n - 1) % n];
    const float ab = distance3(a, b);
    const float ac = distance3(a, c);
    const Vec3 m1 = (a + b) / 2;
    const Vec3 m2 = (a + c) / 2;
    // Both neighbours on the anchor itself leave no direction to lean to; stay on m1.
    const float ratio = ab + ac > 0 ? std::min(1.0f, ab / (ab + ac)) : 0.0f;
    biPoints.push_back(m1 + (m2 - m1) * ratio);
  }

  const float s = std::clamp(scale, 0.0f, 1.0f);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec3 p = anchors[i];
    const Vec3 q = anchors[i + 1];
    const Vec3 m = (p + q) / 2;
    // Shifts the segment's midpoint by the offset between the anchor and its reference. The
    // control points on both sides of an inner anchor then lie on one line through it, so the
    // curve passes without a corner. A scale of 1 pulls them onto the anchors and gives straight
    // segments; 0 keeps the full bend.
    Vec3 c0 = m + (p - biPoints[i]);
    c0 = c0 + (p - c0) * s;
    Vec3 c1 = m + (q - biPoints[i + 1]);
    c1 = c1 + (q - c1) * s;
    // The two ends have no real neighbour beyond them, so their control points sit on the anchors
    // themselves.
    if (i == 0) c0 = p;
    if (i + 2 == n) c1 = q;
    controlPoints.push_back({c0, c1});
  }

  if (segmentCount <= 0) return;
  points.reserve((n - 1) * static_cast<std::size_t>(segmentCount));
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const auto& [c0, c1] = controlPoints[i];
    // Starts at 1 because t = 0 would repeat the end of the previous segment. Three anchors with
    // 10 steps give 20 points, and the last is the final anchor.
    for (int k = 1; k <= segmentCount; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(segmentCount);
      Vec3 point = CalculateCubicBezierPoint(t, anchors[i], c0, c1, anchors[i + 1]);
      point.z = 0;
      points.push_back(point);
    }
  }
}

// With one anchor or none the curve is empty, and passing that on is what wipes the old line from
// the drawer.
void GUIBezierPath::regenerate() {
  buildCurve(anchorPointsList, scale, SEGMENT_COUNT, anchorBiPoints, controlPointsVectors, curve_);
  if (!lineRenderer) return;
  line_.clear();
  line_.reserve(curve_.size());
  for (const Vec3& p : curve_) line_.push_back(p.xy());
  // The drawer takes its own copy; line_ keeps its capacity for the next change.
  lineRenderer->setPoints(line_);
}

}  // namespace lantern
