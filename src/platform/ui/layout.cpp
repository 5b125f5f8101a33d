/*
 * Places a view's children in a column or a grid and sizes the view to suit them. Both arrange()
 * methods work in a y-down space measured from the padded top-left corner and hand each result to
 * place(), which turns it into anchored coordinates. Per frame, update() fits the view first and
 * then compares a hash of the inputs with the last one, so arrange() runs only after a change.
 * preferredSize() feeds both the fitter and that hash, so it must not modify anything.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/view.h"

namespace lantern {

namespace {

// Order-dependent running hash, so the same children in another order give another value. Floats
// go in by bit pattern, which makes the slightest change of size count.
struct Hasher {
  std::uint64_t h = 1469598103934665603ull;
  void add(std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
  void add(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // The cast picks the integer overload; a bare 32-bit value would be ambiguous between it and
    // the float one.
    add(static_cast<std::uint64_t>(bits));
  }
  void add(Vec2 v) {
    add(v.x);
    add(v.y);
  }
};

}  // namespace

// Relies on the enum running left to right, then top to bottom: value 5 gives column 2 and row 1,
// so (1, 0.5).
Vec2 LayoutGroup::alignmentFraction(TextAnchor a) {
  int i = static_cast<int>(a);
  return Vec2{(i % 3) * 0.5f, (i / 3) * 0.5f};
}

std::vector<View*> LayoutGroup::layoutChildren() const {
  std::vector<View*> out;
  for (const auto& c : view().children()) {
    if (c->activeSelf() && !c->isDestroyed()) out.push_back(c.get());
  }
  return out;
}

void LayoutGroup::place(View& child, float x, float y, Vec2 size) {
  RectTransform& rt = child.rect();
  rt.setAnchors(Vec2{0, 1}, Vec2{0, 1});
  rt.setSizeDelta(size);
  Vec2 pivot = rt.pivot();
  // The anchored position is where the pivot goes, with y up. A 100x40 child with a centred pivot
  // placed at (10, 20) gets (60, -40).
  rt.setAnchoredPosition(Vec2{x + pivot.x * size.x, -y - (1 - pivot.y) * size.y});
}

std::uint64_t LayoutGroup::signature() const {
  Hasher h;
  h.add(view().rect().rectSize());
  h.add(Vec2{padding.left, padding.right});
  h.add(Vec2{padding.top, padding.bottom});
  h.add(static_cast<std::uint64_t>(childAlignment));
  h.add(preferredSize());  // covers the subclass's own settings and the children's sizes
  // Asked every frame: the children are walked in place rather than listed.
  for (const auto& child : view().children()) {
    if (!child->activeSelf() || child->isDestroyed()) continue;
    const View* c = child.get();
    h.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(c)));
    h.add(c->rect().sizeDelta());
    h.add(c->rect().pivot());
    // Not the children's positions: a tween moving a laid-out child is left alone.
  }
  return h.h;
}

void LayoutGroup::forceLayout() {
  if (auto* fitter = view().getComponent<ContentSizeFitter>()) fitter->fit();
  arrange();
  // Taken after arrange(), because place() writes the child sizes that are hashed. An earlier
  // value would differ on the next update() and cause a second layout.
  lastSignature_ = signature();
  laidOut_ = true;
}

void LayoutGroup::update() {
  // Fits before hashing, since the view's own size is part of the signature.
  if (auto* fitter = view().getComponent<ContentSizeFitter>()) fitter->fit();
  if (!laidOut_ || signature() != lastSignature_) forceLayout();
}

// ---- vertical ----

Vec2 VerticalLayoutGroup::preferredSize() const {
  float width = 0, height = 0;
  int n = 0;
  for (const auto& child : view().children()) {
    if (!child->activeSelf() || child->isDestroyed()) continue;
    const View* c = child.get();
    Vec2 s = c->rect().rectSize();
    width = std::max(width, s.x);
    height += s.y;
    ++n;
  }
  // Gaps lie only between children: three of height 40 with spacing 10 need 140 before padding.
  if (n > 1) height += spacing * static_cast<float>(n - 1);
  return Vec2{width + padding.left + padding.right, height + padding.top + padding.bottom};
}

void VerticalLayoutGroup::arrange() {
  std::vector<View*> children = layoutChildren();
  if (children.empty()) return;
  const Vec2 size = view().rect().rectSize();
  const float innerW = std::max(0.0f, size.x - padding.left - padding.right);
  const float innerH = std::max(0.0f, size.y - padding.top - padding.bottom);
  const float n = static_cast<float>(children.size());
  const float gaps = spacing * (n - 1);
  // An equal slot height once the gaps are taken out: 320 of inner height, three children and
  // spacing 10 give 100 each.
  const float share = std::max(0.0f, (innerH - gaps) / n);
  const Vec2 align = alignmentFraction(childAlignment);

  std::vector<Vec2> sizes;
  float total = gaps;
  for (View* c : children) {
    Vec2 s = c->rect().rectSize();
    if (childControlWidth) s.x = innerW;
    if (childControlHeight && childForceExpandHeight) s.y = share;
    sizes.push_back(s);
    total += childForceExpandHeight ? share : s.y;
  }
  // The clamp makes a column taller than the padded area start at the top padding and overflow
  // downward, whatever the alignment.
  float y = padding.top + std::max(0.0f, innerH - total) * align.y;
  for (std::size_t i = 0; i < children.size(); ++i) {
    Vec2 s = sizes[i];
    // A child taller than its share widens its slot and pushes the later ones down instead of
    // overlapping them.
    float slotH = childForceExpandHeight ? std::max(share, s.y) : s.y;
    float x = padding.left + (innerW - s.x) * align.x;
    float inSlot = (slotH - s.y) * align.y;
    place(*children[i], x, y + inSlot, s);
    y += slotH + spacing;
  }
}

// ---- grid ----

std::pair<int, int> GridLayoutGroup::gridShape(int count) const {
  if (count <= 0) return {0, 0};
  int cols = 1, rows = 1;
  // At least 1, because the count is used as a divisor below.
  const int fixed = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cols = fixed;
    // Division rounded up: 7 children in 3 columns need 3 rows.
    rows = (count + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = fixed;
    cols = (count + rows - 1) / rows;
  } else {
    Vec2 size = view().rect().rectSize();
    if (startAxis == Axis::Horizontal) {
      float inner = size.x - padding.left - padding.right;
      // n cells have n - 1 gaps, so one extra spacing is added before dividing: 320 wide with
      // cells of 100 and spacing 10 gives 330 / 110 = 3. The small epsilon keeps an exact fit from
      // being rounded down to 2.
      cols = std::max(
          1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
      cols = std::min(cols, count);
      rows = (count + cols - 1) / cols;
    } else {
      float inner = size.y - padding.top - padding.bottom;
      rows = std::max(
          1, static_cast<int>(std::floor((inner + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
      rows = std::min(rows, count);
      cols = (count + rows - 1) / rows;
    }
  }
  return {cols, rows};
}

Vec2 GridLayoutGroup::preferredSize() const {
  int count = 0;
  for (const auto& child : view().children()) count += child->activeSelf() && !child->isDestroyed();
  auto [cols, rows] = gridShape(count);
  // The max keeps an empty group, whose shape is 0 by 0, from subtracting a gap.
  float w = cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
  float h = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  return Vec2{w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void GridLayoutGroup::arrange() {
  std::vector<View*> children = layoutChildren();
  const int count = static_cast<int>(children.size());
  if (count == 0) return;
  auto [cols, rows] = gridShape(count);
  const Vec2 size = view().rect().rectSize();
  const float innerW = size.x - padding.left - padding.right;
  const float innerH = size.y - padding.top - padding.bottom;
  // The block that the cells in use fill, aligned in the padded area.
  const int usedCols = startAxis == Axis::Horizontal ? std::min(cols, count) : cols;
  // With 3 children in 5 fixed columns, filled horizontally, only 3 columns count, so centring
  // goes by the cells present.
  const int usedRows = startAxis == Axis::Vertical ? std::min(rows, count) : rows;
  const float blockW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
  const float blockH = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
  const Vec2 align = alignmentFraction(childAlignment);
  const float startX = padding.left + (innerW - blockW) * align.x;
  const float startY = padding.top + (innerH - blockH) * align.y;
  const bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  for (int i = 0; i < count; ++i) {
    int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
    int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
    // Mirrors within the used columns, so an incomplete last row packs against the right edge:
    // with 3 columns, index 0 lands in column 2.
    if (flipX) col = usedCols - 1 - col;
    if (flipY) row = usedRows - 1 - row;
    place(*children[i], startX + col * (cellSize.x + spacing.x),
          startY + row * (cellSize.y + spacing.y), cellSize);
  }
}

// ---- fitter ----

void ContentSizeFitter::fit() {
  if (horizontalFit == Fit::Unconstrained && verticalFit == Fit::Unconstrained) return;
  auto* group = view().getComponent<LayoutGroup>();
  if (!group) return;
  Vec2 preferred = group->preferredSize();
  RectTransform& rt = view().rect();
  Vec2 size = rt.rectSize();
  if (horizontalFit == Fit::PreferredSize) size.x = preferred.x;
  if (verticalFit == Fit::PreferredSize) size.y = preferred.y;
  // An unconstrained axis keeps its current size, and an unchanged size is not written again.
  if (size != rt.rectSize()) rt.setSize(size);
}

namespace {

void layoutPostOrder(View& v) {
  for (const auto& c : v.children()) {
    if (c->activeSelf()) layoutPostOrder(*c);
  }
  // Fitters get a pass of their own, so the view has its fitted size before a group arranges,
  // whatever order the components were added in.
  for (const auto& c : v.components()) {
    if (c->isDestroyed()) continue;
    if (auto* fitter = dynamic_cast<ContentSizeFitter*>(c.get())) fitter->fit();
  }
  for (const auto& c : v.components()) {
    if (c->isDestroyed()) continue;
    if (auto* group = dynamic_cast<LayoutGroup*>(c.get())) group->forceLayout();
  }
}

}  // namespace

void forceLayoutTree(View& root) { layoutPostOrder(root); }

}  // namespace lantern
