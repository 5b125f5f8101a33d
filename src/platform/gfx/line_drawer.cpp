/*
 * Edits the tail of a local-space point list and records the list as one world-space polyline.
 */
#include "platform/gfx/line_drawer.h"

#include <cmath>

#include "platform/core/view.h"

namespace lantern {

void LineDrawer::setLastPoint(Vec2 p) {
  if (points_.empty()) {
    points_.push_back(p);
  } else {
    points_.back() = p;
  }
}

void LineDrawer::record(DrawList& list, float groupAlpha) const {
  const Color c = tinted(groupAlpha);
  if (c.a <= 0 || points_.size() < 2 || width_ <= 0) return;
  const RectTransform& rt = view().rect();
  PolylineCommand line;
  line.points.reserve(points_.size());
  for (Vec2 p : points_) line.points.push_back(rt.localToWorld(p));
  // Only the x scale counts; fabs keeps the width positive in a mirrored view.
  line.width = width_ * std::fabs(rt.worldScale().x);
  line.color = c;
  list.polyline(std::move(line), &view());
}

}  // namespace lantern
