#pragma once
// A long scrolled list that builds views only for what is on screen. It sits on the content view
// of a ScrollView (anchored to the top of its viewport, pivot at the top) and lays `count` items of
// one template out in a grid of fixed cells, `columns` to a row. The content is sized for every
// row, but only the rows inside the viewport, and one more above and below, have views; as the
// list scrolls, the views of rows that leave are handed the rows that come in and filled again by
// `bind`. So the chapter browser's 39 cards and a section's 62 pages cost a screenful of views.
//
// Template type "RecycledList" (fields "item", "cellSize", "columns", "padding").
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace lantern {

class View;

class RecycledList : public Component {
 public:
  // The item template, the size of one cell and the room above the first row.
  std::string item;
  Vec2 cellSize{1000, 430};
  int columns = 1;
  float padding = 0;
  // Fills a view with item i (called whenever a view is given an item).
  std::function<void(View&, int)> bind;

  // Sets the number of items, sizes the content and builds the views of what is on screen.
  void setCount(int n);
  int count() const { return count_; }
  // The scroll offset (content units from the top) that puts `row` at the top, within the ends.
  float offsetOfRow(float row) const;
  // Scrolls to an offset from the top, kept within the ends.
  void scrollTo(float offset);
  float maxOffset() const;
  // The height of the viewport the list scrolls in.
  float viewportHeight() const;
  // The view showing item i, or null when that item is not on screen.
  View* viewFor(int index) const;
  // Views built so far (the pool never shrinks while the list lives).
  int builtViews() const { return static_cast<int>(slots_.size()); }
  // Brings the views up to date with the scroll position (each frame; cheap when nothing moved).
  void refresh();

  void update() override { refresh(); }

 private:
  struct Slot {
    View* view;
    int index;
  };
  void place(Slot& slot, int index);

  int count_ = 0;
  int first_ = -1;
  int last_ = -1;
  std::vector<Slot> slots_;
};

}  // namespace lantern
