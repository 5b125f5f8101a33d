#pragma once
// Pointers and keys: from SDL in the window, injected by tests and the scenario runner headless.
//
// Everything that arrives (SDL events passed to handleSdlEvent, or the inject calls below) is
// queued and handled in the engine's Input phase, in arrival order, so game code sees input at the
// same point of every frame whatever its source. To let game code see a press as held, advance at
// least one frame between pointerDown and pointerUp (a down and an up in the same frame are both
// dispatched, in order, but touchCount() is already 0 again when update() runs).
//
// Raycast: the topmost view that accepts input at the point. Views are tried in reverse drawing
// order (later siblings and children first); a view accepts input when it is active, has an
// enabled Graphic with raycastTarget, and the point is inside its rectangle. A CanvasGroup with
// blocksRaycasts off takes its subtree out (unless a group below ignores its parents); a RectMask
// (a scroll view's viewport) takes out the parts of its subtree outside its rectangle. So an open
// panel's full-screen mask, an Image with raycastTarget, simply wins every raycast below the panel.
// A CanvasGroup with interactable off does not stop events (it still blocks what is below it);
// Buttons read it and ignore presses.
//
// Pointer ids: kMousePointer for the mouse; SDL fingers and injected pointers use small ids (0 by
// default). The mouse keeps hovering (enter/exit) when no button is held; a touch pointer exists
// only while held.
//
// Keys: the back key (Escape, Backspace, Android back) and the debug reload key (F5) are
// "down this frame" in the frame whose Input phase handled them. The keys a keyboard player uses
// (letters, Backspace, Escape, Enter, Space, F11) are also listed in keysThisFrame(), in the order
// pressed; Escape and Backspace count as the back key as well, so screens that only know the back
// key keep working. Letters come from the window's text input (UTF-8, one letter per entry), so a
// keyboard layout with accented letters types them.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/pointer_events.h"

union SDL_Event;

namespace lantern {

class Engine;
class View;
class TouchArea;
class Renderer;

inline constexpr int kMousePointer = -1;

// One key a keyboard player pressed.
struct KeyPress {
  enum Code { Letter, Backspace, Escape, Enter, Space, FullScreen };
  Code code = Letter;
  // The letter typed (UTF-8), for Letter only.
  std::string text;
};

// The centre of a view's rectangle in canvas units: where "tap PATH" presses.
Vec2 canvasCentre(const View& view);

// The topmost view under `root` accepting input at a canvas point (the raycast described above),
// or null.
View* raycastAt(const View& root, Vec2 canvas);

class InputSystem : public Trackable {
 public:
  // Canvas units a held pointer must move before a drag starts (and the click is cancelled).
  static constexpr float kDragThreshold = 20.0f;

  // Hooks into the engine's Input phase; the hook is removed on destruction.
  explicit InputSystem(Engine& engine);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // How pixels (SDL mouse/finger positions, the *Pixels injections) map to canvas units. The
  // renderer's canvas mapping; windowToPixels is the drawable pixels per window coordinate
  // (high-DPI windows report mouse positions in window coordinates).
  void setCanvasMapping(const CanvasMapping& mapping, float windowToPixels = 1.0f);
  // Or: read the mapping from the renderer at every event, so a resized window keeps touches
  // where they land (and a high-DPI window's mouse positions are scaled by the window itself).
  // Null stops following. The renderer must outlive the input system or be unfollowed.
  void followRenderer(const Renderer* renderer) { renderer_ = renderer; }
  CanvasMapping canvasMapping() const;

  // ---- feeding ----
  void handleSdlEvent(const SDL_Event& event);
  // Canvas units.
  void pointerDown(Vec2 canvas, int pointerId = 0);
  void pointerMove(Vec2 canvas, int pointerId = 0);
  void pointerUp(Vec2 canvas, int pointerId = 0);
  // Output pixels, (0,0) top-left.
  void pointerDownPixels(Vec2 pixels, int pointerId = 0);
  void pointerMovePixels(Vec2 pixels, int pointerId = 0);
  void pointerUpPixels(Vec2 pixels, int pointerId = 0);
  void backPressed();
  void reloadPressed();
  // The mouse wheel turned by `notches` (y up, away from the player) with the pointer at a
  // canvas point.
  void wheel(Vec2 canvas, Vec2 notches);
  // A keyboard key (Escape and Backspace are the back key too).
  void keyPressed(KeyPress key);
  // Releases every held pointer (the app lost focus, or an ad covered the game).
  void cancelAll();

  // Handles the queue now; the Input phase hook calls it. Tests without a frame may too.
  void process();

  // ---- reading (valid after the Input phase of the frame) ----
  int touchCount() const;
  bool isHeld() const { return touchCount() > 0; }
  // The most recently moved held pointer, else the mouse, else the last position seen.
  Vec2 pointerPosition() const;
  bool pointerDownThisFrame() const { return downThisFrame_; }
  bool pointerUpThisFrame() const { return upThisFrame_; }
  bool backKeyDown() const { return backDown_; }
  bool reloadKeyDown() const { return reloadDown_; }
  const std::vector<KeyPress>& keysThisFrame() const { return keys_; }

  // The topmost view accepting input at a canvas point, or null.
  View* raycast(Vec2 canvas) const;

  // Fired in the Input phase, after dispatch, for code that does not sit on a view.
  EventList<> backKey;
  EventList<> reloadKey;

 private:
  enum class Kind { Down, Move, Up, Back, Reload, CancelAll, Key, Wheel };
  struct Queued {
    Kind kind;
    Vec2 position;
    int pointerId;
    KeyPress key{};
    Vec2 amount{};  // the wheel's notches
  };
  struct Pointer {
    Vec2 position{};
    Vec2 pressPosition{};
    bool held = false;
    bool dragging = false;
    bool clickEligible = false;
    std::uint64_t lastMove = 0;
    Weak<View> pressHit;
    Weak<View> pressTarget;  // the view whose handlers got the down
    Weak<View> clickTarget;  // the view that gets the click if the up lands on it
    Weak<View> dragTarget;
    std::vector<Weak<View>> hovered;  // the hovered view and its parents
    std::vector<Weak<TouchArea>> pressedAreas;
  };

  void enqueue(Kind kind, Vec2 position, int pointerId);
  void handleDown(Pointer& p, int id, Vec2 at);
  void handleMove(Pointer& p, int id, Vec2 at);
  void handleUp(Pointer& p, int id, Vec2 at);
  void updateHover(Pointer& p, const PointerEvent& e, View* hit);
  void touchAreas(Pointer& p, const PointerEvent& e, bool press);
  PointerEvent makeEvent(const Pointer& p, int id, Vec2 at, Vec2 delta, View* hit) const;
  Vec2 toCanvas(Vec2 windowOrPixels, bool window) const;
  Vec2 outputPixels() const;

  Engine& engine_;
  SubscriptionId hook_ = 0;
  CanvasMapping mapping_;
  float windowToPixels_ = 1.0f;
  const Renderer* renderer_ = nullptr;
  std::deque<Queued> queue_;
  std::deque<Queued> batch_;  // the frame's input being handled (process())
  std::map<int, Pointer> pointers_;
  std::uint64_t moveCounter_ = 0;
  Vec2 lastPosition_{};
  bool downThisFrame_ = false;
  bool upThisFrame_ = false;
  bool backDown_ = false;
  bool reloadDown_ = false;
  std::vector<KeyPress> keys_;
};

}  // namespace lantern
