#pragma once
// A dragged list: the chapter browser, the dictionary's meanings, the language list.
//
// The content view (usually a child of the viewport, with a layout group and a fitter) moves under
// the viewport, which clips it: nothing of the content is drawn or hit outside the viewport. A drag
// moves the content with the pointer along the enabled axes; beyond the ends it stretches
// (Elastic, springing back after the release in about `elasticity` seconds), stops (Clamped) or
// goes on (Unrestricted). After the release it keeps its speed and slows down (inertia) by the
// factor `decelerationRate` per second. A Scrollbar shows the position and size of the visible
// part and can be dragged.
//
// Normalised positions: 0 is the left / bottom end, 1 the right / top end. The ScrollView's own
// view should carry a Graphic with raycastTarget (it can be fully transparent) so drags between
// the items land on it.
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/rect_transform.h"
#include "platform/ui/pointer_events.h"

namespace lantern {

class View;
class Scrollbar;

class ScrollView : public Component,
                   public DragHandler,
                   public PointerDownHandler,
                   public ScrollHandler {
 public:
  enum class Movement { Unrestricted, Elastic, Clamped };

  Weak<View> content;
  // Null: the scroll view's own view.
  Weak<View> viewport;
  bool horizontal = false;
  bool vertical = true;
  Movement movementType = Movement::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Weak<Scrollbar> horizontalScrollbar;
  Weak<Scrollbar> verticalScrollbar;

  EventList<Vec2> onValueChanged;

  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float v);

  Vec2 velocity() const { return velocity_; }
  void stopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  View& viewportView() const;

  void awake() override;
  void update() override;
  void onDisable() override;

  void onPointerDown(const PointerEvent& e) override;
  // The mouse wheel: a notch moves the content a fifth of the view, never past its ends; a list
  // that only scrolls sideways takes the vertical wheel too.
  void onScroll(const PointerEvent& e, Vec2 notches) override;
  static constexpr float kWheelShare = 0.2f;
  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;

  // Called by a scrollbar that the player drags.
  void scrollbarMoved(const Scrollbar& bar, float value);

 private:
  // Content bounds in the viewport's local space (grown to the viewport's size when smaller).
  Rect contentBounds() const;
  Rect viewBounds() const;
  // How far the content must move (viewport units) to be back inside, after moving it by delta.
  Vec2 calculateOffset(Vec2 delta) const;
  void setContentPosition(Vec2 anchored);
  Vec2 viewportToContentParent(Vec2 viewportDelta) const;
  void updateScrollbars();

  bool dragging_ = false;
  Vec2 pointerStart_{};  // viewport local
  Vec2 contentStart_{};  // content anchored position
  Vec2 velocity_{};      // content anchored units per second
  Vec2 prevPosition_{};
  Vec2 lastNotified_{-1, -1};
  bool updatingBars_ = false;
};

// The bar beside a scroll view. The handle view (a child of the bar) spans the visible fraction
// of the content; value 0..1 is its place along the bar.
class Scrollbar : public Component, public DragHandler, public PointerDownHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Weak<View> handle;
  Direction direction = Direction::BottomToTop;

  float value() const { return value_; }
  void setValue(float v);
  float size() const { return size_; }
  void setSize(float s);

  EventList<float> onValueChanged;

  void awake() override { refresh(); }

  void onPointerDown(const PointerEvent& e) override;
  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent&) override {}

 private:
  friend class ScrollView;
  void refresh();
  // The value putting the handle's centre under a canvas point.
  float valueAt(Vec2 canvas) const;
  void setValueFromPlayer(float v);

  float value_ = 0;
  float size_ = 0.2f;
  Weak<ScrollView> owner_;
};

}  // namespace lantern
