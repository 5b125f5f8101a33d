/*
 * Derives a rect's size, position and world matrix from its stored layout fields, and only when
 * someone asks. Setters write the stored fields and call markDirty(), while getters of derived
 * values go through ensure(), which refreshes the parent chain before filling this rect's cache.
 * Setters that take a size, an offset or a position convert it into those same fields. Where the
 * conversion needs the parent, it uses the parent's geometry at the time of the call, so a later
 * parent resize can change the result.
 */
#include "platform/core/rect_transform.h"

#include "platform/core/view.h"

namespace lantern {

const RectTransform* RectTransform::parentRect() const {
  View* p = owner_.parent();
  return p ? &p->rect() : nullptr;
}

void RectTransform::markDirty() {
  // A dirty rect always has a dirty subtree (a child is only ever cleaned after its parent), so
  // the walk can stop at the first rect that is already dirty.
  if (dirty_) return;
  dirty_ = true;
  for (const auto& child : owner_.children()) child->rect_.markDirty();
}

// Const because it writes only the mutable cache. The recursion climbs to the nearest clean
// ancestor, so a chain of dirty parents is settled from the top down.
void RectTransform::ensure() const {
  if (!dirty_) return;
  Vec2 scale{localScale_.x, localScale_.y};
  if (const RectTransform* p = parentRect()) {
    // Must come first: the lines below read the parent's cached fields directly, without their own
    // check.
    p->ensure();
    size_ = mul(p->size_, anchorMax_ - anchorMin_) + sizeDelta_;
    localPos_ = anchorReference() + anchoredPosition_;
    // The parent's matrix stands on the left, so a point passes through this rect's own transform
    // first and then the parent's.
    world_ = p->world_ * Affine2::trs(localPos_, rotationZ_, scale);
    worldZ_ = p->worldZ_ + localZ_;
  } else {
    size_ = sizeDelta_;
    localPos_ = anchoredPosition_;
    world_ = Affine2::trs(localPos_, rotationZ_, scale);
    worldZ_ = localZ_;
  }
  dirty_ = false;
}

// Example: a 200x100 parent with pivot (0.5, 0.5) has its minimum at (-100, -50). Anchors (0, 0)
// to (1, 1) with own pivot (0, 0.5) lerp to (0, 0.5), which gives (-100, 0).
Vec2 RectTransform::anchorReference() const {
  const RectTransform* p = parentRect();
  if (!p) return {};
  Vec2 parentSize = p->rectSize();
  Vec2 parentMin = -mul(p->pivot_, parentSize);
  return parentMin + mul(anchorMin_ + mul(anchorMax_ - anchorMin_, pivot_), parentSize);
}

void RectTransform::setAnchorMin(Vec2 v) {
  anchorMin_ = v;
  markDirty();
}

void RectTransform::setAnchorMax(Vec2 v) {
  anchorMax_ = v;
  markDirty();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  markDirty();
}

void RectTransform::setPivot(Vec2 v) {
  pivot_ = v;
  markDirty();
}

void RectTransform::setAnchoredPosition(Vec2 v) {
  anchoredPosition_ = v;
  markDirty();
}

void RectTransform::setSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  markDirty();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition_ - mul(sizeDelta_, pivot_); }

Vec2 RectTransform::offsetMax() const {
  return anchoredPosition_ + mul(sizeDelta_, Vec2{1, 1} - pivot_);
}

void RectTransform::setOffsetMin(Vec2 v) {
  // Taken before the fields change, since offsetMin() reads both. On one axis with pivot 0.5, size
  // delta 100 and position 0, moving the offset from -50 to -30 gives shift 20, size delta 80 and
  // position 10, so offsetMax() remains 50.
  Vec2 shift = v - offsetMin();
  sizeDelta_ -= shift;
  anchoredPosition_ += mul(shift, Vec2{1, 1} - pivot_);
  markDirty();
}

void RectTransform::setOffsetMax(Vec2 v) {
  Vec2 shift = v - offsetMax();
  sizeDelta_ += shift;
  anchoredPosition_ += mul(shift, pivot_);
  markDirty();
}

Vec3 RectTransform::localPosition() const {
  ensure();
  return Vec3(localPos_, localZ_);
}

void RectTransform::setLocalPosition(Vec3 v) {
  // ensure() adds the anchor reference back, so the result is exactly this position. For a root
  // the reference is zero.
  anchoredPosition_ = v.xy() - anchorReference();
  localZ_ = v.z;
  markDirty();
}

void RectTransform::setLocalScale(Vec3 v) {
  localScale_ = v;
  markDirty();
}

void RectTransform::setLocalRotationZ(float degrees) {
  rotationZ_ = degrees;
  markDirty();
}

Vec2 RectTransform::rectSize() const {
  ensure();
  return size_;
}

void RectTransform::setSize(Vec2 size) {
  Vec2 stretch{};
  // With a parent 200 wide and anchors 0 to 1, asking for width 150 stores a size delta of -50.
  if (const RectTransform* p = parentRect()) stretch = mul(p->rectSize(), anchorMax_ - anchorMin_);
  setSizeDelta(size - stretch);
}

Rect RectTransform::localRect() const {
  Vec2 s = rectSize();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

const Affine2& RectTransform::worldMatrix() const {
  ensure();
  return world_;
}

Affine2 RectTransform::localMatrix() const {
  ensure();
  return Affine2::trs(localPos_, rotationZ_, {localScale_.x, localScale_.y});
}

Vec3 RectTransform::worldPosition() const {
  ensure();
  return {world_.tx, world_.ty, worldZ_};
}

void RectTransform::setWorldPosition(Vec3 v) {
  if (const RectTransform* p = parentRect()) {
    // worldMatrix() also refreshes the parent's worldZ_, which the next line reads directly.
    Vec2 local = p->worldMatrix().inverse().apply(v.xy());
    setLocalPosition(Vec3(local, v.z - p->worldZ_));
  } else {
    setLocalPosition(v);
  }
}

Vec2 RectTransform::localToWorld(Vec2 p) const { return worldMatrix().apply(p); }

Vec2 RectTransform::worldToLocal(Vec2 p) const { return worldMatrix().inverse().apply(p); }

std::array<Vec2, 4> RectTransform::worldCorners() const {
  Rect r = localRect();
  const Affine2& m = worldMatrix();
  return {m.apply({r.x, r.y}), m.apply({r.x, r.y + r.height}),
          m.apply({r.x + r.width, r.y + r.height}), m.apply({r.x + r.width, r.y})};
}

Vec3 RectTransform::worldScale() const {
  Vec3 s = localScale_;
  // Reads stored scales rather than the cache, so no ensure() is needed.
  for (const RectTransform* p = parentRect(); p; p = p->parentRect()) s = mul(s, p->localScale_);
  return s;
}

void RectTransform::setWorldScale(Vec3 v) {
  Vec3 parentScale{1, 1, 1};
  if (const RectTransform* p = parentRect()) parentScale = p->worldScale();
  // No local scale can make up for a parent scale of 0, so that axis keeps its present value.
  // Otherwise a wanted 3 under a parent scale of 2 becomes 1.5.
  auto div = [](float a, float b, float keep) { return b == 0 ? keep : a / b; };
  setLocalScale({div(v.x, parentScale.x, localScale_.x), div(v.y, parentScale.y, localScale_.y),
                 div(v.z, parentScale.z, localScale_.z)});
}

float RectTransform::worldRotationZ() const {
  float r = rotationZ_;
  for (const RectTransform* p = parentRect(); p; p = p->parentRect()) r += p->rotationZ_;
  return r;
}

void RectTransform::setWorldRotationZ(float degrees) {
  const RectTransform* p = parentRect();
  // Angles are plain sums and are not wrapped: under parents turned 30 and 15, a wanted 90 stores
  // 45.
  setLocalRotationZ(degrees - (p ? p->worldRotationZ() : 0));
}

}  // namespace lantern
