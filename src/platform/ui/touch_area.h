#pragma once
// A region that hears presses by position alone: the letter keys of the wheel.
//
// The wheel keys must see a finger that goes down on them and a held finger that slides onto them,
// whatever lies on top: the raycast rules (topmost view, masks, groups that block input) do not
// apply. Every event says whether a view accepting input covers the area at that point
// (PointerEvent::covered), and game code decides whether to ignore it (the keys ignore touches
// while a panel is open).
//
// The area is the view's rectangle. Inactive views and disabled areas hear nothing. A derived
// component overrides the hooks; other code may subscribe to the event lists instead.
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/ui/pointer_events.h"

namespace lantern {

class TouchArea : public Component {
 public:
  TouchArea() : Component(ComponentRole::TouchArea) {}
  // A pointer went down inside the area.
  virtual void onTouchPressed(const PointerEvent&) {}
  // A pointer that is held (pressed elsewhere or here earlier) moved into the area.
  virtual void onTouchEnteredWhileHeld(const PointerEvent&) {}
  // A pointer that was pressed inside the area went up (anywhere).
  virtual void onTouchReleased(const PointerEvent&) {}

  EventList<const PointerEvent&> pressed;
  EventList<const PointerEvent&> enteredWhileHeld;
  EventList<const PointerEvent&> released;

  // Whether the canvas point lies inside the view's rectangle.
  bool contains(Vec2 canvasPoint) const;
};

}  // namespace lantern
