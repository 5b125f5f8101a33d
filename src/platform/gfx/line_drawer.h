#pragma once
// A polyline through points in the view's local space (the swipe path between wheel letters).
#include <vector>

#include "platform/gfx/graphic.h"

namespace lantern {

class LineDrawer : public Graphic {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points) { points_ = std::move(points); }
  void addPoint(Vec2 p) { points_.push_back(p); }
  // Moves the last point (the segment that follows the finger); adds one when there is none.
  void setLastPoint(Vec2 p);
  void clearPoints() { points_.clear(); }
  // Local units (scaled with the view).
  float width() const { return width_; }
  void setWidth(float w) { width_ = w; }

  void record(DrawList& list, float groupAlpha) const override;

 private:
  std::vector<Vec2> points_;
  float width_ = 10;
};

}  // namespace lantern
