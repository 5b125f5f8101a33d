/*
 * Scrolls a long grid with few views by building them only for the rows in and just around the
 * viewport and reusing those that leave it. setCount() sizes the content and unbinds every view,
 * scrollTo() moves the content, and both end in refresh(), which works out the visible index range
 * and has place() position and bind each item that entered. item, cellSize, padding and columns
 * must be set before setCount(), which uses them at once.
 */
#include "bible/recycled_list.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "platform/core/view.h"
#include "platform/platform.h"
#include "platform/ui/templates.h"

namespace lantern {

namespace {
// Rows kept built beyond each edge of the viewport, so a fling never shows a row before its view.
constexpr int kSpareRows = 1;
}  // namespace

static int rowsOf(int count, int columns) {
  // Rounds up: 7 items in 3 columns take 3 rows.
  return columns > 0 ? (count + columns - 1) / columns : 0;
}

float RecycledList::viewportHeight() const {
  const View* parent = view().parent();
  return parent ? parent->rect().rectSize().y : 0.0f;
}

float RecycledList::maxOffset() const {
  const float content = view().rect().sizeDelta().y;
  return std::max(0.0f, content - viewportHeight());
}

float RecycledList::offsetOfRow(float row) const {
  return std::clamp(padding + row * cellSize.y, 0.0f, maxOffset());
}

void RecycledList::scrollTo(float offset) {
  RectTransform& r = view().rect();
  r.setAnchoredPosition({r.anchoredPosition().x, std::clamp(offset, 0.0f, maxOffset())});
  refresh();
}

void RecycledList::setCount(int n) {
  count_ = std::max(0, n);
  const int columnCount = std::max(1, columns);
  RectTransform& r = view().rect();
  r.setSizeDelta({r.sizeDelta().x, padding * 2 + rowsOf(count_, columnCount) * cellSize.y});
  for (Slot& s : slots_) {
    s.index = -1;
    s.view->setActive(false);
  }
  // An unknown window keeps refresh() from returning early, so the same range is bound again with
  // new data.
  first_ = last_ = -1;
  refresh();
}

View* RecycledList::viewFor(int index) const {
  for (const Slot& s : slots_)
    if (s.index == index) return s.view;
  return nullptr;
}

void RecycledList::place(Slot& slot, int index) {
  const int columnCount = std::max(1, columns);
  const float width = view().rect().rectSize().x;
  const float cellWidth = width / static_cast<float>(columnCount);
  const int row = index / columnCount;
  const int column = index % columnCount;
  RectTransform& r = slot.view->rect();
  r.setAnchors({0, 1}, {0, 1});
  r.setPivot({0.5f, 0.5f});
  // Anchored at the top left with y going down: width 600 in 2 columns puts index 3 at x 450, one
  // and a half cells below the padding.
  r.setAnchoredPosition({cellWidth * (static_cast<float>(column) + 0.5f),
                         -(padding + cellSize.y * (static_cast<float>(row) + 0.5f))});
  slot.index = index;
  slot.view->setActive(true);
  if (bind) bind(*slot.view, index);
}

void RecycledList::refresh() {
  if (count_ == 0 || item.empty()) return;
  const int columnCount = std::max(1, columns);
  const int rows = rowsOf(count_, columnCount);
  const float offset = view().rect().anchoredPosition().y;
  const float height = viewportHeight();
  // floor rather than a plain cast, as the offset can be smaller than the padding. Cell height
  // 100, no padding, offset 250 and height 300 give rows 1 to 6, spare rows included.
  const int top = static_cast<int>(std::floor((offset - padding) / cellSize.y)) - kSpareRows;
  const int bottom =
      static_cast<int>(std::floor((offset - padding + height) / cellSize.y)) + kSpareRows;
  const int firstRow = std::clamp(top, 0, rows - 1);
  const int lastRow = std::clamp(bottom, 0, rows - 1);
  const int first = firstRow * columnCount;
  const int last = std::min(count_ - 1, lastRow * columnCount + columnCount - 1);
  // Scrolling within the same rows binds nothing, so changed data needs setCount().
  if (first == first_ && last == last_) return;
  first_ = first;
  last_ = last;

  // Views whose item left the window are free for the items that came in.
  std::vector<Slot*> free;
  for (Slot& s : slots_) {
    if (s.index < first || s.index > last) free.push_back(&s);
  }
  for (int i = first; i <= last; ++i) {
    if (viewFor(i)) continue;
    if (free.empty()) {
      TemplateLibrary* templates = platform().templates;
      std::string error;
      View* v = templates ? templates->instantiate(item, view(), &error) : nullptr;
      if (!v) {
        spdlog::error("[RecycledList]: cannot build \"{}\": {}", item, error);
        count_ = 0;  // the same template would fail for every row: stop here
        return;
      }
      v->rect().setLocalScale({1, 1, 1});
      slots_.push_back(Slot{v, -1});
      // The vector may have moved: rebuild the free list's pointers from scratch next time.
      free.clear();
      // The free list was empty before the build, so this finds just the new slot, whose index is
      // -1.
      for (Slot& s : slots_) {
        if (s.index < first || s.index > last) free.push_back(&s);
      }
    }
    Slot* slot = free.back();
    free.pop_back();
    place(*slot, i);
  }
  // Left-over views are hidden and kept for a later refresh.
  for (Slot* s : free) {
    s->index = -1;
    s->view->setActive(false);
  }
}

}  // namespace lantern
