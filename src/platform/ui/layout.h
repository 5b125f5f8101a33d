#pragma once
// Layout groups: rows of hint buttons, the grid of chapter cells, the list in a scroll view.
//
// A layout group places the active children of its view. It lays out again when something it
// depends on changed (its size, padding, the set of active children or their sizes), checked once
// per frame in update(), so a tween that moves a laid-out child is not fought every frame. Code
// that has just added children and needs their places at once calls forceLayout() (one group) or
// forceLayoutTree(view) (every group and fitter below a view, innermost first).
//
// Children are anchored at the group's top-left corner (anchorMin = anchorMax = (0, 1)); their
// pivots are respected.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/gfx/font.h"

namespace lantern {

class View;

// childAlignment (TextAnchor, from font.h): where a block of children sits inside the padded area
// when it is smaller.

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children now.
  void forceLayout();
  // The size the group would need for its children (padding included).
  virtual Vec2 preferredSize() const = 0;

  void update() override;

  // Fraction (0, 0.5, 1) of free space put before the block on each axis (y: from the top).
  static Vec2 alignmentFraction(TextAnchor a);

 protected:
  virtual void arrange() = 0;
  // Active, not destroyed children in sibling order.
  std::vector<View*> layoutChildren() const;
  // Puts a child's rectangle with its top-left corner at (x, y) below the group's top-left
  // corner (y grows downward here), with the given size.
  static void place(View& child, float x, float y, Vec2 size);

 private:
  std::uint64_t signature() const;
  std::uint64_t lastSignature_ = 0;
  bool laidOut_ = false;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // The group sets the children's width to the padded width.
  bool childControlWidth = false;
  // The group shares the padded height out among the children (with childForceExpandHeight) or
  // keeps their own heights.
  bool childControlHeight = false;
  // Slots take the whole padded width / an equal share of the padded height; a child that does
  // not control its size is aligned inside its slot.
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = false;

  Vec2 preferredSize() const override;

 protected:
  void arrange() override;
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  Vec2 preferredSize() const override;
  // Columns and rows used for `count` children at the group's current size.
  std::pair<int, int> gridShape(int count) const;

 protected:
  void arrange() override;
};

// Sizes its view to the preferred size of the layout group on the same view (a scroll view's
// content that grows with its list). Runs before that group arranges.
class ContentSizeFitter : public Component {
 public:
  enum class Fit { Unconstrained, PreferredSize };
  Fit horizontalFit = Fit::Unconstrained;
  Fit verticalFit = Fit::Unconstrained;

  void fit();
  void update() override { fit(); }
};

// Every fitter and layout group under `root` (itself included), innermost first, so a group that
// depends on its children's fitted sizes sees them.
void forceLayoutTree(View& root);

}  // namespace lantern
