#pragma once
// What components implement to hear pointers, and what they are told.
//
// The InputSystem raycasts each pointer to the topmost view that accepts input (see input.h) and
// sends each kind of event to the first view, from the hit view up through its parents, that has
// a component handling that kind; every handling component of that view gets it. A view without
// a handler of its own (an icon inside a button) so passes its touches to the button.
//
//   down   the pointer went down over the view
//   up     the pointer that went down over the view was released (wherever it is now)
//   click  released over the same view that got the down, without a drag having started
//   enter  the pointer moved over the view or one of its children (held or hovering)
//   exit   it left them (a touch that is released also exits)
//   drag   begin/drag/end once the pointer has moved kDragThreshold canvas units while held;
//          a started drag cancels the click
#include "platform/core/math.h"

namespace lantern {

class View;

struct PointerEvent {
  int pointerId = 0;         // kMousePointer for the mouse, else the finger / injected pointer id
  Vec2 position{};           // canvas units
  Vec2 pressPosition{};      // where the pointer went down (canvas units)
  Vec2 delta{};              // movement since the previous event of this pointer
  View* hit = nullptr;       // the topmost view accepting input under the pointer, or null
  View* pressHit = nullptr;  // the view hit when the pointer went down
  bool held = false;         // the pointer is down
  // Touch areas only: a view that accepts input, and is not inside the area, lies over the
  // area at this point (an open panel's mask). Game code decides whether that matters.
  bool covered = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEvent& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEvent& e) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void onPointerEnter(const PointerEvent& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void onPointerExit(const PointerEvent& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onBeginDrag(const PointerEvent& e) = 0;
  virtual void onDrag(const PointerEvent& e) = 0;
  virtual void onEndDrag(const PointerEvent& e) = 0;
};

// The mouse wheel turned over the view or one of its children: `notches` turned, y up (away from
// the player), x right. The first view from the hit up that has a handler gets it.
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void onScroll(const PointerEvent& e, Vec2 notches) = 0;
};

// All five pointer kinds with empty defaults, for a component that wants several. It catches all
// five: none of them passes on to its parents.
class PointerHandler : public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public PointerEnterHandler,
                       public PointerExitHandler {
 public:
  void onPointerDown(const PointerEvent&) override {}
  void onPointerUp(const PointerEvent&) override {}
  void onPointerClick(const PointerEvent&) override {}
  void onPointerEnter(const PointerEvent&) override {}
  void onPointerExit(const PointerEvent&) override {}
};

}  // namespace lantern
