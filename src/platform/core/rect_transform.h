#pragma once
// The rectangle of a view inside its parent: where it sits, how big it is, how it is turned.
//
// The model is the usual anchored rectangle of UI layouts, y growing upward:
//  - `pivot` is the point of the rect (0..1 in each axis) that positions, rotation and scale refer
//  to.
//  - `localPosition` is the pivot's position relative to the parent's pivot, in parent units.
//  - The anchors are fractions of the parent rect. The anchor reference point is the anchors lerped
//    by this rect's pivot: lerp(anchorMin, anchorMax, pivot), placed in the parent rect.
//    `anchoredPosition` is the pivot relative to that reference point.
//  - rectSize = parentSize * (anchorMax - anchorMin) + sizeDelta. With anchorMin == anchorMax
//    this is plainly sizeDelta.
//  - `offsetMin` / `offsetMax` are the lower-left / upper-right corners relative to the
//    anchorMin / anchorMax corners of the parent.
// The view's own stored values are anchors, pivot, anchoredPosition, sizeDelta, local z, scale and
// rotation; everything else is derived, so a parent that resizes moves anchored children along.
// The root view has no parent: its localPosition is its anchoredPosition and its size its
// sizeDelta. "World" is the root canvas space, with (0,0) at the root's pivot (the canvas centre).
//
// World matrices are cached; any change marks the view and its subtree dirty.
#include <array>

#include "platform/core/math.h"

namespace lantern {

class View;

// A rectangle in some local space: lower-left corner and extent.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

class RectTransform {
 public:
  explicit RectTransform(View& owner) : owner_(owner) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;

  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 v);
  // Sets both anchors (a point anchor when min == max).
  void setAnchors(Vec2 min, Vec2 max);
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 v);
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void setAnchoredPosition(Vec2 v);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 v);
  Vec2 offsetMin() const;
  // Moves the lower-left corner only; the upper-right corner stays where it is.
  void setOffsetMin(Vec2 v);
  Vec2 offsetMax() const;
  // Moves the upper-right corner only; the lower-left corner stays where it is.
  void setOffsetMax(Vec2 v);

  Vec3 localPosition() const;
  void setLocalPosition(Vec3 v);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 v);
  // Degrees, counter-clockwise.
  float localRotationZ() const { return rotationZ_; }
  void setLocalRotationZ(float degrees);

  // Resolved width and height in own (unscaled) units.
  Vec2 rectSize() const;
  // Sets sizeDelta so that rectSize() becomes `size` under the current anchors.
  void setSize(Vec2 size);
  // The rect in its own local space (origin at the pivot).
  Rect localRect() const;

  // The pivot in canvas space.
  Vec3 worldPosition() const;
  void setWorldPosition(Vec3 v);
  // Own local point (relative to the pivot, unscaled) to canvas space, and back.
  Vec2 localToWorld(Vec2 p) const;
  Vec2 worldToLocal(Vec2 p) const;
  // Corners in canvas space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> worldCorners() const;
  // Product of the scales up the chain (exact without rotation; the usual "lossy" scale with it).
  Vec3 worldScale() const;
  void setWorldScale(Vec3 v);
  float worldRotationZ() const;
  void setWorldRotationZ(float degrees);

  // Own local space to canvas space.
  const Affine2& worldMatrix() const;
  // Own local space to the parent's local space.
  Affine2 localMatrix() const;

  // Marks this rect and everything below it for recomputation. Views call it when they move in
  // the tree; setters call it themselves.
  void markDirty();

 private:
  friend class View;
  void ensure() const;
  // The anchor reference point in the parent's local space (relative to the parent's pivot).
  Vec2 anchorReference() const;
  const RectTransform* parentRect() const;

  View& owner_;
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  float localZ_ = 0;
  Vec3 localScale_{1, 1, 1};
  float rotationZ_ = 0;

  mutable bool dirty_ = true;
  mutable Vec2 size_{};
  mutable Vec2 localPos_{};
  mutable Affine2 world_{};
  mutable float worldZ_ = 0;
};

}  // namespace lantern
