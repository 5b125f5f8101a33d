/*
 * Turns SDL events and directly injected pointer, wheel and key calls into queued input, then
 * delivers it once per frame when the engine's Input phase runs process(). Positions are converted
 * to canvas space before queueing, so everything after the queue works in canvas units. Each
 * queued pointer step raycasts the view tree and sends the result up to the nearest view with a
 * matching handler, while touch areas are notified separately, whether or not something covers
 * them. State per pointer ties a press to its later moves and release, with views and areas held
 * weakly because handlers may destroy them.
 */
#include "platform/ui/input.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/ui/touch_area.h"

namespace lantern {

// Tests in the view's own space, so a moved, scaled or rotated view is matched by its real shape.
// Masks and covering views play no part here.
bool TouchArea::contains(Vec2 canvasPoint) const {
  const RectTransform& rt = view().rect();
  return rt.localRect().contains(rt.worldToLocal(canvasPoint));
}

Vec2 canvasCentre(const View& view) {
  return view.rect().localToWorld(view.rect().localRect().center());
}

namespace {

// Handler components of one kind on the first view, from `from` up, that has any.
template <class H>
View* handlerView(View* from) {
  // The walk includes the starting view itself, and a null start gives null. A view whose matching
  // components are all disabled is passed over, so its parent can answer instead.
  for (View* v = from; v; v = v->parent()) {
    for (const auto& c : v->components()) {
      if (!c->isDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return v;
    }
  }
  return nullptr;
}

// Calls every live H on one view; a null or destroyed view is ignored, so callers pass lookup
// results straight in.
template <class H, class F>
void sendTo(View* v, F&& call) {
  if (!v || v->isDestroyed()) return;
  // Collect first: a handler may add or destroy components of the view.
  std::vector<Weak<Component>> targets;
  for (const auto& c : v->components()) {
    if (!c->isDestroyed() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  }
  // State is checked again just before each call, since an earlier handler may have destroyed or
  // disabled a later target. One that an earlier handler enabled does get the call; one added
  // meanwhile does not.
  for (auto& w : targets) {
    Component* c = w.get();
    if (c && !c->isDestroyed() && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
  }
}

// A view can be hit if at least one enabled graphic on it is a raycast target. The point must also
// lie in its rect, its groups must block raycasts, and no clip mask may cut the point away.
bool acceptsRaycastAt(const View& v, Vec2 p) {
  bool target = false;
  for (const Component* c : v.roleComponents()) {
    if (c->role() != ComponentRole::Graphic || c->isDestroyed() || !c->enabled()) continue;
    if (static_cast<const Graphic*>(c)->raycastTarget()) target = true;
  }
  return target && v.rect().localRect().contains(v.rect().worldToLocal(p)) &&
         groupsBlockRaycasts(v) && insideClipMasks(v, p);
}

// Depth-first search that asks the last child first and children before their parent, so a later
// sibling beats an earlier one. A child may be hit outside its parent's rect, because without a
// mask the parent's rect does not limit the search.
View* raycastFrom(View& v, Vec2 p) {
  if (!v.activeSelf() || v.isDestroyed()) return nullptr;
  // Nothing below a mask can be hit outside it: skip the subtree at once.
  if (hasEnabledMask(v)) {
    Vec2 lo, hi;
    worldBounds(v, lo, hi);
    if (p.x < lo.x || p.y < lo.y || p.x > hi.x || p.y > hi.y) return nullptr;
  }
  const auto& children = v.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (View* hit = raycastFrom(**it, p)) return hit;
  }
  return acceptsRaycastAt(v, p) ? &v : nullptr;
}

// Gathers areas parent first, in tree order, without any hit test. An inactive view hides its
// whole subtree.
void collectAreas(View& v, std::vector<TouchArea*>& out) {
  if (!v.activeSelf() || v.isDestroyed()) return;
  for (Component* c : v.roleComponents()) {
    if (c->role() != ComponentRole::TouchArea || c->isDestroyed() || !c->enabled()) continue;
    out.push_back(static_cast<TouchArea*>(c));
  }
  for (const auto& child : v.children()) collectAreas(*child, out);
}

}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
  // A usable mapping exists from the start, with the reference size as output, until
  // setCanvasMapping or a renderer supplies another.
  mapping_ = CanvasScaler().map(Engine::kReferenceSize.x, Engine::kReferenceSize.y);
  hook_ = engine_.addPhaseHook(Phase::Input, [this] { process(); });
}

// The hook captures this object, so it must be removed before the object goes away.
InputSystem::~InputSystem() { engine_.removePhaseHook(Phase::Input, hook_); }

void InputSystem::setCanvasMapping(const CanvasMapping& mapping, float windowToPixels) {
  mapping_ = mapping;
  // A zero or negative factor falls back to 1, which treats window units as pixels.
  windowToPixels_ = windowToPixels > 0 ? windowToPixels : 1.0f;
}

CanvasMapping InputSystem::canvasMapping() const {
  // A renderer's mapping takes precedence over the one set by hand.
  return renderer_ ? renderer_->mapping() : mapping_;
}

// With `window` true the point is in window units, which may differ from pixels on high-density
// displays; with false it is already in output pixels. Any renderer other than SdlWindowRenderer
// falls back to the stored factor.
Vec2 InputSystem::toCanvas(Vec2 at, bool window) const {
  if (window && renderer_) {
    if (auto* w = dynamic_cast<const SdlWindowRenderer*>(renderer_))
      return w->windowPointToCanvas(at);
  }
  if (window) at = at * windowToPixels_;
  return canvasMapping().pixelToCanvas(at);
}

Vec2 InputSystem::outputPixels() const {
  if (renderer_) return renderer_->outputSize();
  // Without a renderer the mapping's viewport is centred in the output.
  const PixelRect& vp = mapping_.viewport;
  // The margin appears on both sides: a viewport 1080 wide starting at x = 100 means an output of
  // 1080 + 2 * 100 = 1280 pixels.
  return Vec2{vp.w + 2 * vp.x, vp.h + 2 * vp.y};
}

void InputSystem::enqueue(Kind kind, Vec2 position, int pointerId) {
  queue_.push_back(Queued{kind, position, pointerId});
  engine_.requestFrame();  // handed to the game in the next frame's Input phase
}

void InputSystem::pointerDown(Vec2 canvas, int id) { enqueue(Kind::Down, canvas, id); }
void InputSystem::pointerMove(Vec2 canvas, int id) { enqueue(Kind::Move, canvas, id); }
void InputSystem::pointerUp(Vec2 canvas, int id) { enqueue(Kind::Up, canvas, id); }
void InputSystem::pointerDownPixels(Vec2 px, int id) { pointerDown(toCanvas(px, false), id); }
void InputSystem::pointerMovePixels(Vec2 px, int id) { pointerMove(toCanvas(px, false), id); }
void InputSystem::pointerUpPixels(Vec2 px, int id) { pointerUp(toCanvas(px, false), id); }
void InputSystem::backPressed() { enqueue(Kind::Back, {}, 0); }
void InputSystem::reloadPressed() { enqueue(Kind::Reload, {}, 0); }
void InputSystem::cancelAll() { enqueue(Kind::CancelAll, {}, 0); }

void InputSystem::wheel(Vec2 canvas, Vec2 notches) {
  queue_.push_back(Queued{Kind::Wheel, canvas, kMousePointer, {}, notches});
  engine_.requestFrame();
}

void InputSystem::keyPressed(KeyPress key) {
  queue_.push_back(Queued{Kind::Key, {}, 0, std::move(key)});
  engine_.requestFrame();
}

void InputSystem::handleSdlEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events too; their synthetic mouse copies would double them.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
      enqueue(
          ev.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
          toCanvas(Vec2{static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)}, true),
          kMousePointer);
      break;
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
      // The cursor position is asked of SDL in window units, hence the window conversion below.
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      Vec2 notches{static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)};
      // SDL negates the amounts when the direction is flipped; undoing that gives handlers one
      // sign convention.
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = notches * -1.0f;
      wheel(toCanvas(Vec2{static_cast<float>(x), static_cast<float>(y)}, true), notches);
      break;
    }
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
      enqueue(
          Kind::Move,
          toCanvas(Vec2{static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)}, true),
          kMousePointer);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      const Vec2 out = outputPixels();
      // A finger at 0.5 on a 1280-pixel output is at pixel 640. The result is already in pixels,
      // so toCanvas must not apply the window factor again.
      Vec2 px{ev.tfinger.x * out.x, ev.tfinger.y * out.y};
      // SDL finger ids are 64 bits wide; keeping the low 30 bits gives a non-negative int.
      int id = static_cast<int>(ev.tfinger.fingerId & 0x3fffffff);
      Kind kind = ev.type == SDL_FINGERDOWN ? Kind::Down
                  : ev.type == SDL_FINGERUP ? Kind::Up
                                            : Kind::Move;
      enqueue(kind, toCanvas(px, false), id);
      break;
    }
    case SDL_KEYDOWN:
      // Backspace repeats while held, as it does in any text field; the others do not.
      if (ev.key.repeat && ev.key.keysym.sym != SDLK_BACKSPACE) return;
      switch (ev.key.keysym.sym) {
        // This key queues a plain Back and leaves no entry in the key list. Escape and Backspace
        // travel as keys, and process() counts them as back too.
        case SDLK_AC_BACK:
          backPressed();
          break;
        case SDLK_ESCAPE:
          keyPressed({KeyPress::Escape, {}});
          break;
        case SDLK_BACKSPACE:
          keyPressed({KeyPress::Backspace, {}});
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          keyPressed({KeyPress::Enter, {}});
          break;
        case SDLK_SPACE:
          keyPressed({KeyPress::Space, {}});
          break;
        case SDLK_F11:
          keyPressed({KeyPress::FullScreen, {}});
          break;
        case SDLK_F5:
          reloadPressed();
          break;
        default:
          break;
      }
      break;
    case SDL_TEXTINPUT: {
      // Letters as the layout types them; a space and other blanks are keys of their own above.
      const std::string text = ev.text.text;
      // Splits the UTF-8 text into one key press per character, taking the length from the lead
      // byte. For "é", bytes C3 A9, the lead C3 is at least C0 but below E0, so two bytes form one
      // letter.
      for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        // Keeps a sequence cut off at the end of the text from counting past it.
        n = std::min(n, text.size() - i);
        std::string letter = text.substr(i, n);
        i += n;
        if (n == 1 && (lead <= 0x20 || lead == 0x7F)) continue;
        keyPressed({KeyPress::Letter, std::move(letter)});
      }
      break;
    }
    case SDL_WINDOWEVENT:
      // The release may go to another window, so presses are ended here instead of staying held.
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelAll();
      break;
    default:
      break;
  }
}

int InputSystem::touchCount() const {
  int n = 0;
  // A held mouse button counts as a touch as well.
  for (const auto& [id, p] : pointers_) n += p.held ? 1 : 0;
  return n;
}

Vec2 InputSystem::pointerPosition() const {
  const Pointer* best = nullptr;
  for (const auto& [id, p] : pointers_) {
    // Among held pointers the most recently pressed or moved one wins, judged by the shared move
    // counter. Otherwise the hovering mouse answers, then the last position any pointer had.
    if (p.held && (!best || p.lastMove > best->lastMove)) best = &p;
  }
  if (best) return best->position;
  if (auto it = pointers_.find(kMousePointer); it != pointers_.end()) return it->second.position;
  return lastPosition_;
}

View* raycastAt(const View& root, Vec2 canvas) {
  return raycastFrom(const_cast<View&>(root), canvas);
}

View* InputSystem::raycast(Vec2 canvas) const { return raycastFrom(engine_.root(), canvas); }

void InputSystem::process() {
  // These flags describe a single frame. The back and reload flags are set after the batch, so
  // handlers called during it still see them false.
  downThisFrame_ = upThisFrame_ = backDown_ = reloadDown_ = false;
  keys_.clear();
  bool back = false, reload = false;
  // Handlers may inject more input; that waits for the next frame. The batch's storage is kept
  // from frame to frame (a deque allocates even when empty, and most frames have no input).
  std::deque<Queued>& batch = batch_;
  // Must be emptied before the swap, or last frame's events would return to the queue and be
  // delivered again.
  batch.clear();
  batch.swap(queue_);
  for (const Queued& q : batch) {
    switch (q.kind) {
      case Kind::Down: {
        Pointer& p = pointers_[q.pointerId];
        if (p.held) handleUp(p, q.pointerId, p.position);  // a lost up: finish the old press
        handleDown(p, q.pointerId, q.position);
        break;
      }
      case Kind::Move: {
        auto it = pointers_.find(q.pointerId);
        if (it != pointers_.end()) {
          handleMove(it->second, q.pointerId, q.position);
        } else if (q.pointerId == kMousePointer) {
          // The mouse exists from its first move, without a press, so that it can hover.
          handleMove(pointers_[kMousePointer], q.pointerId, q.position);
        }
        // A touch pointer that is not down does not exist; its move is dropped.
        break;
      }
      case Kind::Up: {
        auto it = pointers_.find(q.pointerId);
        if (it == pointers_.end() || !it->second.held) break;  // an up without a down
        handleUp(it->second, q.pointerId, q.position);
        break;
      }
      case Kind::Back:
        back = true;
        break;
      case Kind::Reload:
        reload = true;
        break;
      case Kind::Key:
        // Both keys act as back and still appear in the key list, so a text field can read them.
        if (q.key.code == KeyPress::Escape || q.key.code == KeyPress::Backspace) back = true;
        keys_.push_back(q.key);
        break;
      case Kind::Wheel: {
        // The target is looked up at delivery, after earlier events in the batch have had their
        // effect. Scrolling goes to the nearest ScrollHandler at or above the hit view.
        View* hit = raycast(q.position);
        PointerEvent e;
        e.pointerId = kMousePointer;
        e.position = q.position;
        e.hit = hit;
        sendTo<ScrollHandler>(handlerView<ScrollHandler>(hit),
                              [&](ScrollHandler& h) { h.onScroll(e, q.amount); });
        break;
      }
      case Kind::CancelAll:
        for (auto& [id, p] : pointers_) {
          if (p.held) {
            // A cancelled press still gets its up and end-drag calls, so handlers can restore
            // their state, but it must not click.
            p.clickEligible = false;
            handleUp(p, id, p.position);
          }
        }
        break;
    }
  }
  // Touch pointers end with their up; only the mouse keeps hovering.
  std::erase_if(pointers_,
                [](const auto& kv) { return kv.first != kMousePointer && !kv.second.held; });
  backDown_ = back;
  reloadDown_ = reload;
  // Several back presses in one frame fire the signal once.
  if (back) backKey.fire();
  if (reload) reloadKey.fire();
}

PointerEvent InputSystem::makeEvent(const Pointer& p, int id, Vec2 at, Vec2 delta,
                                    View* hit) const {
  PointerEvent e;
  e.pointerId = id;
  e.position = at;
  e.pressPosition = p.pressPosition;
  e.delta = delta;
  e.hit = hit;
  e.pressHit = p.pressHit.get();
  // Callers set the held flag first, so a down event reports true and an up event false.
  e.held = p.held;
  return e;
}

void InputSystem::handleDown(Pointer& p, int id, Vec2 at) {
  // Taken before the position is overwritten; the same order matters in handleMove and handleUp.
  Vec2 delta = at - p.position;
  p.position = p.pressPosition = at;
  p.held = true;
  p.dragging = false;
  p.lastMove = ++moveCounter_;
  lastPosition_ = at;
  downThisFrame_ = true;
  View* hit = raycast(at);
  p.pressHit.reset(hit);
  PointerEvent e = makeEvent(p, id, at, delta, hit);
  updateHover(p, e, hit);
  touchAreas(p, e, true);

  // The three targets are looked up separately and may be different views: pressing an icon in a
  // button inside a scrolling list can click the button yet drag the list. They stay fixed until
  // the release.
  View* downView = handlerView<PointerDownHandler>(hit);
  p.pressTarget.reset(downView);
  p.clickTarget.reset(handlerView<PointerClickHandler>(hit));
  p.dragTarget.reset(handlerView<DragHandler>(hit));
  p.clickEligible = true;
  sendTo<PointerDownHandler>(downView, [&](PointerDownHandler& h) { h.onPointerDown(e); });
}

void InputSystem::handleMove(Pointer& p, int id, Vec2 at) {
  Vec2 delta = at - p.position;
  p.position = at;
  p.lastMove = ++moveCounter_;
  lastPosition_ = at;
  View* hit = raycast(at);
  PointerEvent e = makeEvent(p, id, at, delta, hit);
  updateHover(p, e, hit);
  // Hover follows an unpressed mouse too; areas and dragging need a press.
  if (!p.held) return;
  touchAreas(p, e, false);
  // Distance is measured from the press point, so slow movement adds up. Starting a drag rules out
  // the click, and the same move delivers onBeginDrag and then the first onDrag.
  if (!p.dragging && p.dragTarget && distance(at, p.pressPosition) >= kDragThreshold) {
    p.dragging = true;
    p.clickEligible = false;
    sendTo<DragHandler>(p.dragTarget.get(), [&](DragHandler& h) { h.onBeginDrag(e); });
  }
  if (p.dragging) sendTo<DragHandler>(p.dragTarget.get(), [&](DragHandler& h) { h.onDrag(e); });
}

void InputSystem::handleUp(Pointer& p, int id, Vec2 at) {
  Vec2 delta = at - p.position;
  p.position = at;
  p.held = false;
  lastPosition_ = at;
  upThisFrame_ = true;
  View* hit = raycast(at);
  PointerEvent e = makeEvent(p, id, at, delta, hit);
  // Areas that saw the press get the release wherever the pointer now is. Those merely entered
  // while held are not in this list.
  for (auto& area : p.pressedAreas) {
    if (TouchArea* a = area.get(); a && a->isActiveAndEnabled()) {
      e.covered = false;
      a->onTouchReleased(e);
      a->released.fire(e);
    }
  }
  p.pressedAreas.clear();
  sendTo<PointerUpHandler>(p.pressTarget.get(), [&](PointerUpHandler& h) { h.onPointerUp(e); });
  // A click needs the release to resolve to the same click view as the press. Sliding from a
  // button's icon to its label still clicks; sliding off the button does not.
  if (p.clickEligible && p.clickTarget &&
      handlerView<PointerClickHandler>(hit) == p.clickTarget.get()) {
    sendTo<PointerClickHandler>(p.clickTarget.get(),
                                [&](PointerClickHandler& h) { h.onPointerClick(e); });
  }
  if (p.dragging) {
    sendTo<DragHandler>(p.dragTarget.get(), [&](DragHandler& h) { h.onEndDrag(e); });
  }
  p.dragging = false;
  p.clickEligible = false;
  p.pressTarget.reset();
  p.clickTarget.reset();
  p.dragTarget.reset();
  // A finger that lifts leaves whatever it was over; the mouse stays.
  if (id != kMousePointer) updateHover(p, e, nullptr);
}

// Compares the old and new chains of views from the hit up to the root. Moving from an icon to a
// label in the same button sends exit to the icon and enter to the label, while the button and its
// parents hear nothing.
void InputSystem::updateHover(Pointer& p, const PointerEvent& e, View* hit) {
  std::vector<View*> now;
  for (View* v = hit; v; v = v->parent()) now.push_back(v);
  auto contains = [](const auto& list, View* v) {
    for (const auto& x : list) {
      if (static_cast<View*>(x) == v) return true;
    }
    return false;
  };
  std::vector<View*> before;
  for (auto& w : p.hovered) {
    // Views destroyed since the last update drop out here and get no exit call.
    if (View* v = w.get()) before.push_back(v);
  }
  // Exits innermost first, then enters outermost first.
  for (View* v : before) {
    if (!contains(now, v))
      sendTo<PointerExitHandler>(v, [&](PointerExitHandler& h) { h.onPointerExit(e); });
  }
  for (auto it = now.rbegin(); it != now.rend(); ++it) {
    if (!contains(before, *it)) {
      sendTo<PointerEnterHandler>(*it, [&](PointerEnterHandler& h) { h.onPointerEnter(e); });
    }
  }
  p.hovered.clear();
  for (View* v : now) p.hovered.emplace_back(v);
}

void InputSystem::touchAreas(Pointer& p, const PointerEvent& base, bool press) {
  std::vector<TouchArea*> areas;
  collectAreas(engine_.root(), areas);
  // The previous point tells entering from staying: with an area from x = 100 to 200, a move from
  // 90 to 120 enters it, and one from 120 to 150 sends nothing. Only end points are tested, so a
  // jump right across goes unnoticed.
  const Vec2 before = base.position - base.delta;
  // Held weakly, as a handler for one area may destroy another that is still waiting in the list.
  std::vector<Weak<TouchArea>> live;
  for (TouchArea* a : areas) live.emplace_back(a);
  for (auto& w : live) {
    TouchArea* a = w.get();
    if (!a || !a->isActiveAndEnabled() || !a->contains(base.position)) continue;
    PointerEvent e = base;
    // Covered means the hit view is neither the area's own view nor below it. The area is still
    // notified and can decide by this flag.
    e.covered = base.hit && !base.hit->isChildOf(a->view()) && base.hit != &a->view();
    if (press) {
      // Remembered so that handleUp can send the matching release.
      p.pressedAreas.emplace_back(a);
      a->onTouchPressed(e);
      a->pressed.fire(e);
    } else if (!a->contains(before)) {
      a->onTouchEnteredWhileHeld(e);
      a->enteredWhileHeld.fire(e);
    }
  }
}

}  // namespace lantern
