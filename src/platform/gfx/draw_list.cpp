#include "platform/gfx/draw_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lantern {

// Order counts, since the lists are compared position by position. The source view is left out:
// two lists recorded from different views still match when their payloads are equal.
bool samePicture(const DrawList& a, const DrawList& b) {
  const auto& x = a.commands();
  const auto& y = b.commands();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!(x[i].payload == y[i].payload)) return false;
  }
  return true;
}

void DrawList::quad(const QuadCommand& q, const View* source) {
  commands_.push_back(DrawCommand{q, source});
}
void DrawList::text(TextCommand t, const View* source) {
  commands_.push_back(DrawCommand{std::move(t), source});
}
void DrawList::polyline(PolylineCommand p, const View* source) {
  commands_.push_back(DrawCommand{std::move(p), source});
}
void DrawList::pushClip(Vec2 min, Vec2 max, const View* source) {
  commands_.push_back(DrawCommand{ClipPushCommand{min, max}, source});
}
void DrawList::popClip(const View* source) {
  commands_.push_back(DrawCommand{ClipPopCommand{}, source});
}
void DrawList::markLayer(const View* source) {
  commands_.push_back(DrawCommand{LayerMarkCommand{}, source});
}

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Where a ray from the square's centre at `degrees` leaves the unit square.
Vec2 squareEdgePoint(float degrees) {
  const float a = degrees * kDegToRad;
  const float c = std::cos(a), s = std::sin(a);
  // The larger of the two is at least about 0.707, so this never divides by zero. At 0 degrees t
  // is 0.5 and the point is (1, 0.5); at 45 degrees t is about 0.707 and the point is the corner
  // (1, 1).
  const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
  return Vec2{0.5f + c * t, 0.5f + s * t};
}

Vec2 bilinear(const std::array<Vec2, 4>& k, Vec2 uv) {
  // k: bl, tl, tr, br
  const Vec2 bottom{k[0].x + (k[3].x - k[0].x) * uv.x, k[0].y + (k[3].y - k[0].y) * uv.x};
  const Vec2 top{k[1].x + (k[2].x - k[1].x) * uv.x, k[1].y + (k[2].y - k[1].y) * uv.x};
  return Vec2{bottom.x + (top.x - bottom.x) * uv.y, bottom.y + (top.y - bottom.y) * uv.y};
}

}  // namespace

// Gives the visible part of the unit square as an outline whose first point can serve as the
// centre of a triangle fan. An empty result means nothing is drawn; a disabled fill counts as full
// whatever its amount.
std::vector<Vec2> fillPolygon(const QuadFill& fill) {
  const float amount = fill.enabled ? std::clamp(fill.amount, 0.0f, 1.0f) : 1.0f;
  if (amount <= 0.0f) return {};
  if (!fill.enabled || amount >= 1.0f) return {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  switch (fill.method) {
    case FillMethod::Horizontal: {
      const bool fromRight = fill.origin == static_cast<int>(FillOrigin::Right);
      // An amount of 0.25 from the right keeps u from 0.75 to 1; from the left it keeps 0 to 0.25.
      const float u0 = fromRight ? 1.0f - amount : 0.0f;
      const float u1 = fromRight ? 1.0f : amount;
      return {{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}};
    }
    case FillMethod::Vertical: {
      const bool fromTop = fill.origin == static_cast<int>(FillOrigin::Top);
      const float v0 = fromTop ? 1.0f - amount : 0.0f;
      const float v1 = fromTop ? 1.0f : amount;
      return {{0, v0}, {0, v1}, {1, v1}, {1, v0}};
    }
    case FillMethod::Radial360: {
      // Start angles of the origins Bottom, Right, Top, Left (degrees, counter-clockwise from +x).
      static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
      const float start = kStart[std::clamp(fill.origin, 0, 3)];
      const float dir = fill.clockwise ? -1.0f : 1.0f;
      const float sweep = amount * 360.0f;
      // The centre must come first: past half a turn the outline is no longer convex, and only a
      // fan from the centre still covers it correctly. Half a turn clockwise from the bottom gives
      // the centre, (0.5, 0), (0, 0), (0, 1) and (0.5, 1), which is the left half.
      std::vector<Vec2> poly{{0.5f, 0.5f}, squareEdgePoint(start)};
      // Every origin is a multiple of 90 degrees, so the square's corners sit 45 degrees into
      // the sweep and every 90 after that.
      for (float s = 45.0f; s < sweep; s += 90.0f) poly.push_back(squareEdgePoint(start + dir * s));
      poly.push_back(squareEdgePoint(start + dir * sweep));
      return poly;
    }
  }
  return {};
}

void quadTriangles(const QuadCommand& quad, std::vector<GeometryVertex>& out) {
  const std::vector<Vec2> poly = fillPolygon(quad.fill);
  if (poly.size() < 3) return;
  auto vertex = [&](Vec2 unit) {
    // Texture v runs downwards while the unit square's y runs up, hence the flip. Positions and
    // texture coordinates come from the same unit point, so a partial fill crops the picture
    // instead of squeezing it.
    return GeometryVertex{bilinear(quad.corners, unit), Vec2{unit.x, 1.0f - unit.y}};
  };
  const GeometryVertex first = vertex(poly[0]);
  // A polygon of n points gives n - 2 triangles: 6 vertices for a full quad, 9 for the half turn
  // above.
  for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
    out.push_back(first);
    out.push_back(vertex(poly[i]));
    out.push_back(vertex(poly[i + 1]));
  }
}

std::vector<Vec2> simplifyPolyline(const std::vector<Vec2>& points, float tolerance) {
  if (points.size() <= 2 || !(tolerance > 0)) return points;
  std::vector<Vec2> out{points.front()};
  std::size_t anchor = 0;
  // Greedy: the run from the last kept point grows while every point inside it stays within
  // `tolerance` of the chord; the point before the first that strays is kept.
  for (std::size_t end = 2; end < points.size(); ++end) {
    const Vec2 a = points[anchor], b = points[end];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    bool straight = true;
    for (std::size_t k = anchor + 1; k < end && straight; ++k) {
      const Vec2 p = points[k];
      // Distance from the chord's line; past its ends, from the nearer end.
      const float t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / (len * len) : 0;
      float d;
      if (len <= 0 || t < 0 || t > 1) {
        const Vec2 e = len <= 0 || t < 0 ? a : b;
        d = std::sqrt((p.x - e.x) * (p.x - e.x) + (p.y - e.y) * (p.y - e.y));
      } else {
        d = std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
      }
      straight = d <= tolerance;
    }
    if (!straight) {
      anchor = end - 1;
      out.push_back(points[anchor]);
    }
  }
  out.push_back(points.back());
  return out;
}

void polylineTriangles(const PolylineCommand& line, std::vector<Vec2>& out) {
  const float half = line.width * 0.5f;
  if (half <= 0 || line.points.size() < 2) return;
  // Repeated points draw nothing and have no direction.
  thread_local std::vector<Vec2> p;
  p.clear();
  for (Vec2 q : line.points) {
    if (p.empty() || q.x != p.back().x || q.y != p.back().y) p.push_back(q);
  }
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const Vec2 a = p[i], b = p[i + 1];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    const Vec2 n{-dy / len * half, dx / len * half};
    const Vec2 a1{a.x + n.x, a.y + n.y}, a2{a.x - n.x, a.y - n.y};
    const Vec2 b1{b.x + n.x, b.y + n.y}, b2{b.x - n.x, b.y - n.y};
    out.insert(out.end(), {a1, b1, b2, a1, b2, a2});
  }
  // Joints so a bent path has no notches: a gentle bend (a curve drawn as many short segments)
  // gets the one triangle that fills the gap on its outer side, whose difference from a round
  // joint is a sliver far below a pixel; a sharp one gets a round joint.
  constexpr int kJointSegments = 10;
  const float kGentle = std::cos(25.0f * std::numbers::pi_v<float> / 180.0f);
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    const Vec2 c = p[i];
    Vec2 d0{c.x - p[i - 1].x, c.y - p[i - 1].y}, d1{p[i + 1].x - c.x, p[i + 1].y - c.y};
    const float l0 = std::sqrt(d0.x * d0.x + d0.y * d0.y), l1 = std::sqrt(d1.x * d1.x + d1.y * d1.y);
    d0 = Vec2{d0.x / l0, d0.y / l0};
    d1 = Vec2{d1.x / l1, d1.y / l1};
    const float cross = d0.x * d1.y - d0.y * d1.x;
    if (d0.x * d1.x + d0.y * d1.y >= kGentle) {
      if (cross == 0) continue;  // straight on: no gap
      // The outer side is to the right of a left turn; normals point left.
      const float s = cross > 0 ? -half : half;
      out.insert(out.end(), {c, Vec2{c.x - d0.y * s, c.y + d0.x * s},
                             Vec2{c.x - d1.y * s, c.y + d1.x * s}});
      continue;
    }
    for (int k = 0; k < kJointSegments; ++k) {
      const float a0 = 2.0f * std::numbers::pi_v<float> * k / kJointSegments;
      const float a1 = 2.0f * std::numbers::pi_v<float> * (k + 1) / kJointSegments;
      out.push_back(c);
      out.push_back(Vec2{c.x + std::cos(a0) * half, c.y + std::sin(a0) * half});
      out.push_back(Vec2{c.x + std::cos(a1) * half, c.y + std::sin(a1) * half});
    }
  }
}

}  // namespace lantern
