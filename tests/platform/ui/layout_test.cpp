/*
 * Checks where the vertical group, the grid and the size fitter put and size child views, against
 * coordinates worked out by hand. A test builds a group under the engine's root, adds a layout
 * component and children, then either forces the layout at once or runs a frame and lets the
 * engine do it. Positions are read as offsets from the group's top-left corner, so where the group
 * sits on the canvas does not matter.
 */
#include "platform/ui/layout.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/engine.h"

namespace lantern {
namespace {

class LayoutTest : public ::testing::Test {
 protected:
  View& group(Vec2 size) {
    View& g = engine_.root().createChild("group");
    g.rect().setSizeDelta(size);
    return g;
  }
  static View& child(View& parent, Vec2 size, std::string name = "c") {
    View& c = parent.createChild(std::move(name));
    c.rect().setSizeDelta(size);
    return c;
  }
  // A child's rectangle relative to the group's top-left corner, y downward: {left, top}.
  static Vec2 topLeft(View& g, View& c) {
    // World y grows upward, so the y difference below is taken the other way round: a child 20
    // under the group's top gives +20.
    Vec2 world = c.rect().worldCorners()[1];
    Vec2 groupTopLeft = g.rect().worldCorners()[1];
    return Vec2{world.x - groupTopLeft.x, groupTopLeft.y - world.y};
  }
  void frame() {
    clock_.step(1.0 / 60);
    engine_.frame();
  }

  // Must stay above engine_: members are built in declaration order and the engine is built from
  // the clock.
  FakeClock clock_;
  Engine engine_{clock_};
};

TEST_F(LayoutTest, VerticalGroupStacksWithPaddingSpacingAndAlignment) {
  // Padding is left 10, right 10, top 20, bottom 30. The stack needs 20 + 100 + 10 + 50 + 30 = 210
  // of 500, so 290 is free and MiddleCenter starts at 20 + 290 / 2 = 165. Across, 380 lies inside
  // the padding, so a centred 100-wide child starts at 10 + 280 / 2 = 150.
  struct Case {
    TextAnchor align;
    bool controlWidth;
    Vec2 first, second;  // top-left of each child
    float secondWidth;
  } cases[] = {
      {TextAnchor::UpperLeft, false, {10, 20}, {10, 130}, 200},
      {TextAnchor::UpperCenter, false, {150, 20}, {100, 130}, 200},
      {TextAnchor::LowerRight, false, {290, 310}, {190, 420}, 200},  // 290 free below
      {TextAnchor::MiddleCenter, true, {10, 165}, {10, 275}, 380},
  };
  for (const Case& c : cases) {
    View& g = group({400, 500});
    auto& layout = g.addComponent<VerticalLayoutGroup>();
    layout.padding = Padding{10, 10, 20, 30};
    layout.spacing = 10;
    layout.childAlignment = c.align;
    layout.childControlWidth = c.controlWidth;
    View& a = child(g, {100, 100});
    View& b = child(g, {200, 50});
    b.rect().setPivot({0, 0});  // pivots do not change where the rectangle goes
    layout.forceLayout();
    EXPECT_EQ(topLeft(g, a), c.first) << static_cast<int>(c.align);
    EXPECT_EQ(topLeft(g, b), c.second) << static_cast<int>(c.align);
    EXPECT_FLOAT_EQ(b.rect().rectSize().x, c.secondWidth);
    // Read after the layout has run: with width control the children are 380 wide by now, giving
    // 380 + 20 = 400 instead of 200 + 20 = 220.
    EXPECT_EQ(layout.preferredSize(), (Vec2{c.controlWidth ? 400.0f : 220.0f, 210}));
    g.destroy();
    frame();
  }
}

TEST_F(LayoutTest, VerticalGroupSharesHeightWhenItControlsIt) {
  View& g = group({300, 330});
  auto& layout = g.addComponent<VerticalLayoutGroup>();
  layout.spacing = 15;
  layout.childControlHeight = true;
  layout.childForceExpandHeight = true;
  View& a = child(g, {100, 10});
  View& hidden = child(g, {100, 10});
  hidden.setActive(false);  // inactive children take no slot
  View& b = child(g, {100, 10});
  layout.forceLayout();
  // The hidden child costs neither a share nor a gap: (330 - 15) / 2 = 157.5 each, and b starts at
  // 157.5 + 15 = 172.5.
  EXPECT_FLOAT_EQ(a.rect().rectSize().y, 157.5f);
  EXPECT_EQ(topLeft(g, b), (Vec2{0, 172.5f}));
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
  // Start corners count within the block of cells, not the whole group. Three columns make a block
  // 320 wide, so from UpperRight the second row begins at x = 220. Columns of two from LowerLeft
  // put the fourth cell at the top of the second column.
  struct Case {
    GridLayoutGroup::Constraint constraint;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    int cols, rows;
    Vec2 fourth;  // top-left of the fourth cell
  } cases[] = {
      // 500 wide, 100 cells, 10 spacing: 4 columns fit.
      {GridLayoutGroup::Constraint::Flexible,
       GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Horizontal,
       4,
       2,
       {330, 0}},
      {GridLayoutGroup::Constraint::FixedColumnCount,
       GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Horizontal,
       3,
       2,
       {0, 110}},
      {GridLayoutGroup::Constraint::FixedColumnCount,
       GridLayoutGroup::Corner::UpperRight,
       GridLayoutGroup::Axis::Horizontal,
       3,
       2,
       {220, 110}},
      {GridLayoutGroup::Constraint::FixedRowCount,
       GridLayoutGroup::Corner::LowerLeft,
       GridLayoutGroup::Axis::Vertical,
       3,
       2,
       {110, 0}},  // up the columns from the bottom
  };
  for (const Case& c : cases) {
    View& g = group({500, 400});
    auto& grid = g.addComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.spacing = {10, 10};
    grid.constraint = c.constraint;
    // Flexible gets 3 here too, yet expects 4 columns: the width decides, since 430 fits in 500
    // and a fifth column would need 540.
    grid.constraintCount = c.constraint == GridLayoutGroup::Constraint::FixedRowCount ? 2 : 3;
    grid.startCorner = c.corner;
    grid.startAxis = c.axis;
    std::vector<View*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&child(g, {7, 7}));
    grid.forceLayout();
    EXPECT_EQ(grid.gridShape(5), (std::pair<int, int>{c.cols, c.rows}));
    EXPECT_EQ(topLeft(g, *cells[3]), c.fourth) << c.cols << "x" << c.rows;
    EXPECT_EQ(cells[0]->rect().rectSize(), (Vec2{100, 100}));
    g.destroy();
    frame();
  }
}

TEST_F(LayoutTest, GroupsRelayoutWhenChildrenChangeButLeaveTweenedChildrenAlone) {
  View& g = group({400, 1000});
  auto& layout = g.addComponent<VerticalLayoutGroup>();
  View& a = child(g, {100, 100});
  // Nothing forces the layout in this test; the frame itself has to notice the new child.
  frame();
  EXPECT_EQ(topLeft(g, a), (Vec2{0, 0}));
  View& b = child(g, {100, 100});
  b.setAsFirstSibling();
  frame();
  EXPECT_EQ(topLeft(g, a), (Vec2{0, 100}));
  // Moved by game code (a shake): stays where it was put until the layout has reason to change.
  a.rect().setAnchoredPosition(a.rect().anchoredPosition() + Vec2{30, 0});
  frame();
  EXPECT_EQ(topLeft(g, a), (Vec2{30, 100}));
  // Hiding b makes the group place a afresh, which drops the 30 sideways as well as the 100 down.
  b.setActive(false);
  frame();
  EXPECT_EQ(topLeft(g, a), (Vec2{0, 0}));
  (void)layout;
}

TEST_F(LayoutTest, FitterGrowsContentToItsListAndForceLayoutTreeWorksInnermostFirst) {
  View& content = group({400, 10});
  content.rect().setPivot({0.5f, 1});
  auto& list = content.addComponent<VerticalLayoutGroup>();
  list.spacing = 10;
  auto& fitter = content.addComponent<ContentSizeFitter>();
  fitter.verticalFit = ContentSizeFitter::Fit::PreferredSize;
  View& row = child(content, {400, 10}, "row");
  auto& rowLayout = row.addComponent<GridLayoutGroup>();
  rowLayout.cellSize = {100, 100};
  rowLayout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  rowLayout.constraintCount = 2;
  auto& rowFit = row.addComponent<ContentSizeFitter>();
  rowFit.verticalFit = ContentSizeFitter::Fit::PreferredSize;
  for (int i = 0; i < 6; ++i) child(row, {1, 1});
  child(content, {400, 50});

  // The row must be sized before the list around it: six cells in two columns make 300, then 300 +
  // 10 + 50 = 360. Outermost first, the list would see the row's old height of 10 and come to 70.
  forceLayoutTree(content);
  EXPECT_FLOAT_EQ(row.rect().rectSize().y, 300);
  EXPECT_FLOAT_EQ(content.rect().rectSize().y, 360);
}

}  // namespace
}  // namespace lantern
