/*
 * Moves a content view inside a clipping viewport by drag, wheel, scrollbar or glide. The handlers
 * and update() work out a shift in viewport coordinates, convert it to those of the content's
 * parent and pass it to setContentPosition, which writes the position and refreshes the bars.
 * calculateOffset measures how far the content has left an end, and drag, wheel and spring correct
 * by it. ScrollView and Scrollbar call each other, so updatingBars_ breaks the loop.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"

namespace lantern {

namespace {

float axis(Vec2 v, int i) { return i == 0 ? v.x : v.y; }
void setAxis(Vec2& v, int i, float value) { (i == 0 ? v.x : v.y) = value; }

// A critically damped spring toward target, reaching it in about smoothTime seconds.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x). It stays between 0 and 1 for any dt from zero up, so a long frame cannot
  // make the spring blow up.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {  // overshot: settle
    out = target;
    velocity = 0;
  }
  return out;
}

// How far a drag beyond the end shows: less and less the further it goes.
float rubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float sign = overStretching < 0 ? -1.0f : 1.0f;
  // Approaches viewSize but never reaches it. In a view of 550, a pull of 100 gives 1 - 1/1.1,
  // about 0.09, and so shows as 50.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

}  // namespace

View& ScrollView::viewportView() const {
  View* v = viewport.get();
  return v ? *v : view();
}

void ScrollView::awake() {
  // The viewport is what clips the content; a template need not say so.
  if (!viewportView().getComponent<RectMask>()) viewportView().addComponent<RectMask>();
  // The bar needs its owner to report the player's moves; updateScrollbars sets it again for bars
  // assigned later.
  if (Scrollbar* bar = verticalScrollbar.get()) bar->owner_.reset(this);
  if (Scrollbar* bar = horizontalScrollbar.get()) bar->owner_.reset(this);
  updateScrollbars();
}

void ScrollView::onDisable() {
  // Left set, this would keep update() from gliding or springing back once the view is enabled
  // again.
  dragging_ = false;
  velocity_ = {};
}

Rect ScrollView::viewBounds() const { return viewportView().rect().localRect(); }

// The box around the content's four corners in the viewport's local coordinates, so scale and
// rotation between the two are accounted for. Without content it equals the view, which makes
// every offset zero.
Rect ScrollView::contentBounds() const {
  View* c = content.get();
  if (!c) return viewBounds();
  const RectTransform& vp = viewportView().rect();
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec2 corner : c->rect().worldCorners()) {
    Vec2 p = vp.worldToLocal(corner);
    lo = Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Smaller than the view: treat it as view-sized around its pivot, so it rests where its pivot
  // says (a short list stays at the top when its pivot is at the top).
  Rect view = viewBounds();
  Vec2 pivot = c->rect().pivot();
  for (int i = 0; i < 2; ++i) {
    float size = axis(hi, i) - axis(lo, i);
    float viewSize = i == 0 ? view.width : view.height;
    if (size < viewSize) {
      float diff = viewSize - size;
      // With a view 500 high, content 200 high and pivot y 1, the missing 300 all goes below: the
      // top edge stays and the bottom moves down.
      setAxis(lo, i, axis(lo, i) - diff * axis(pivot, i));
      setAxis(hi, i, axis(hi, i) + diff * (1 - axis(pivot, i)));
    }
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The shift that would bring the content back to its ends after a trial move by `delta`. For a
// view from 0 to 500 and content that would span 20 to 1020, it is -20. contentBounds is at least
// view-sized, so a gap can open at one end only.
Vec2 ScrollView::calculateOffset(Vec2 delta) const {
  Vec2 offset{};
  if (movementType == Movement::Unrestricted) return offset;
  Rect view = viewBounds();
  Rect c = contentBounds();
  const bool enabled[2] = {horizontal, vertical};
  for (int i = 0; i < 2; ++i) {
    if (!enabled[i]) continue;
    float cMin = axis(c.min(), i) + axis(delta, i), cMax = axis(c.max(), i) + axis(delta, i);
    float vMin = axis(view.min(), i), vMax = axis(view.max(), i);
    if (cMin > vMin) {
      setAxis(offset, i, vMin - cMin);
    } else if (cMax < vMax) {
      setAxis(offset, i, vMax - cMax);
    }
  }
  return offset;
}

// `d` is a shift, not a point, hence applyVector: out to world space, then back through the
// inverse of the parent's matrix.
Vec2 ScrollView::viewportToContentParent(Vec2 d) const {
  View* c = content.get();
  if (!c || !c->parent()) return d;
  Vec2 world = viewportView().rect().worldMatrix().applyVector(d);
  return c->parent()->rect().worldMatrix().inverse().applyVector(world);
}

void ScrollView::setContentPosition(Vec2 anchored) {
  View* c = content.get();
  if (!c) return;
  Vec2 now = c->rect().anchoredPosition();
  // A switched-off axis keeps its coordinate here, so callers may pass both.
  if (!horizontal) anchored.x = now.x;
  if (!vertical) anchored.y = now.y;
  if (anchored == now) return;
  c->rect().setAnchoredPosition(anchored);
  updateScrollbars();
}

void ScrollView::onPointerDown(const PointerEvent&) { velocity_ = {}; }

void ScrollView::onScroll(const PointerEvent&, Vec2 notches) {
  View* c = content.get();
  // During a drag the wheel is ignored, since onDrag places the content from contentStart_ and
  // would undo the step.
  if (!c || dragging_) return;
  velocity_ = {};
  const Rect view = viewBounds();
  Vec2 d{};
  // Wheel up (away) shows what is above: the content moves down.
  if (vertical) d.y = -notches.y * view.height * kWheelShare;
  // When only the horizontal axis scrolls, an ordinary wheel turn moves it too.
  if (horizontal) d.x = (vertical ? notches.x : notches.x + notches.y) * view.width * kWheelShare;
  setContentPosition(c->rect().anchoredPosition() + viewportToContentParent(d));
  if (movementType == Movement::Unrestricted) return;
  // Elastic views are also put back at once, so the wheel leaves nothing for the spring to do.
  const Vec2 back = calculateOffset(Vec2{});
  if (back.x != 0 || back.y != 0)
    setContentPosition(c->rect().anchoredPosition() + viewportToContentParent(back));
}

void ScrollView::onBeginDrag(const PointerEvent& e) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {};
  // Measured from the press, not from where the drag was recognised, so the content also makes up
  // the distance moved before that. onDrag works from these fixed starts and rounding does not add
  // up.
  pointerStart_ = viewportView().rect().worldToLocal(e.pressPosition);
  contentStart_ = content->rect().anchoredPosition();
  prevPosition_ = contentStart_;
}

void ScrollView::onDrag(const PointerEvent& e) {
  View* c = content.get();
  if (!dragging_ || !c) return;
  Vec2 local = viewportView().rect().worldToLocal(e.position);
  Vec2 target = contentStart_ + viewportToContentParent(local - pointerStart_);
  // Put it there, then see how far beyond the ends that is.
  setContentPosition(target);
  Vec2 offset = calculateOffset(Vec2{});
  if (movementType == Movement::Clamped) {
    target = target + viewportToContentParent(offset);
  } else if (movementType == Movement::Elastic) {
    Rect view = viewBounds();
    Vec2 fix{};
    // Takes back the full overshoot, then allows the damped one. Pulled 100 too far in a view of
    // 550, the offset is -100 and the damped part -50, so the fix is -50 and 50 still shows.
    if (offset.x != 0) fix.x = offset.x - rubberDelta(offset.x, view.width);
    if (offset.y != 0) fix.y = offset.y - rubberDelta(offset.y, view.height);
    target = target + viewportToContentParent(fix);
  }
  setContentPosition(target);
}

// velocity_ is kept on purpose: update() carries on with it as the glide.
void ScrollView::onEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::update() {
  View* c = content.get();
  if (!c) return;
  const float dt = static_cast<float>(engine().deltaTime());
  Vec2 position = c->rect().anchoredPosition();
  if (!dragging_ && dt > 0) {
    Vec2 offset = viewportToContentParent(calculateOffset(Vec2{}));
    Vec2 next = position;
    for (int i = 0; i < 2; ++i) {
      float v = axis(velocity_, i);
      // Past an end the spring takes over from the glide, starting with the same velocity.
      if (movementType == Movement::Elastic && axis(offset, i) != 0) {
        float target = axis(position, i) + axis(offset, i);
        float out = smoothDamp(axis(position, i), target, v, elasticity, dt);
        if (std::abs(out - target) < 0.01f) {
          out = target;
          v = 0;
        }
        setAxis(next, i, out);
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second, whatever the frame rate:
        // at 0.25, half a second leaves half.
        v *= std::pow(decelerationRate, dt);
        // The power alone never reaches zero, and update() would go on asking for frames.
        if (std::abs(v) < 1) v = 0;
        setAxis(next, i, axis(position, i) + v * dt);
      } else {
        v = 0;
      }
      setAxis(velocity_, i, v);
    }
    if (movementType == Movement::Clamped) {
      Vec2 moved = next - position;
      Vec2 fix = viewportToContentParent(calculateOffset(moved));
      next = next + fix;
    }
    setContentPosition(next);
  } else if (dragging_ && inertia && dt > 0) {
    // Blends towards this frame's speed, by a fifth at dt 0.02, so one jerky frame does not decide
    // the glide and a finger held still lets it fade.
    Vec2 frameVelocity = (position - prevPosition_) / dt;
    velocity_ = lerp(velocity_, frameVelocity, std::min(1.0f, dt * 10));
  }
  prevPosition_ = c->rect().anchoredPosition();
  // Gliding or springing back, the content moves on in the next frame.
  if (!(velocity_ == Vec2{}) || !(prevPosition_ == position)) engine().requestFrame();
  updateScrollbars();
  Vec2 now = normalizedPosition();
  if (now != lastNotified_) {
    lastNotified_ = now;
    onValueChanged.fire(now);
  }
}

// 0 when the minimum edges meet (left, bottom), 1 when the maximum edges do. With a view from 0 to
// 500 and content from -250 to 1250, 1000 is hidden and the result is 0.25. Past an end it leaves
// the 0 to 1 range.
Vec2 ScrollView::normalizedPosition() const {
  Rect view = viewBounds();
  Rect c = contentBounds();
  Vec2 out{};
  for (int i = 0; i < 2; ++i) {
    float hidden = axis(Vec2{c.width, c.height}, i) - axis(Vec2{view.width, view.height}, i);
    float vMin = axis(view.min(), i), cMin = axis(c.min(), i);
    // Nothing is hidden, so there is no range to divide by; the answer is just 0 or 1.
    if (hidden <= 0.001f) {
      setAxis(out, i, vMin > cMin + 0.001f ? 1.0f : 0.0f);
    } else {
      setAxis(out, i, (vMin - cMin) / hidden);
    }
  }
  return out;
}

void ScrollView::setNormalizedPosition(Vec2 p) {
  View* c = content.get();
  if (!c) return;
  Rect view = viewBounds();
  Rect bounds = contentBounds();
  Vec2 shift{};
  for (int i = 0; i < 2; ++i) {
    float hidden =
        axis(Vec2{bounds.width, bounds.height}, i) - axis(Vec2{view.width, view.height}, i);
    // The inverse of normalizedPosition: 0.25 with 1000 hidden puts the content's minimum edge 250
    // below the view's.
    float wantMin = axis(view.min(), i) - axis(p, i) * std::max(0.0f, hidden);
    setAxis(shift, i, wantMin - axis(bounds.min(), i));
  }
  velocity_ = {};
  setContentPosition(c->rect().anchoredPosition() + viewportToContentParent(shift));
}

void ScrollView::setHorizontalNormalizedPosition(float v) {
  setNormalizedPosition(Vec2{v, normalizedPosition().y});
}

void ScrollView::setVerticalNormalizedPosition(float v) {
  setNormalizedPosition(Vec2{normalizedPosition().x, v});
}

void ScrollView::updateScrollbars() {
  // setValue fires onValueChanged, and a listener that moves the content would come back in here.
  if (updatingBars_) return;
  updatingBars_ = true;
  Rect view = viewBounds();
  Rect c = contentBounds();
  Vec2 pos = normalizedPosition();
  if (Scrollbar* bar = horizontalScrollbar.get()) {
    bar->owner_.reset(this);
    bar->setSize(c.width > 0 ? std::clamp(view.width / c.width, 0.0f, 1.0f) : 1.0f);
    bar->setValue(pos.x);
  }
  if (Scrollbar* bar = verticalScrollbar.get()) {
    bar->owner_.reset(this);
    bar->setSize(c.height > 0 ? std::clamp(view.height / c.height, 0.0f, 1.0f) : 1.0f);
    bar->setValue(pos.y);
  }
  updatingBars_ = false;
}

void ScrollView::scrollbarMoved(const Scrollbar& bar, float value) {
  if (updatingBars_) return;
  if (&bar == horizontalScrollbar.get()) setHorizontalNormalizedPosition(value);
  if (&bar == verticalScrollbar.get()) setVerticalNormalizedPosition(value);
}

// ---- scrollbar ----

void Scrollbar::setValue(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == value_) return;
  value_ = v;
  refresh();
  onValueChanged.fire(value_);
}

void Scrollbar::setSize(float s) {
  s = std::clamp(s, 0.0f, 1.0f);
  if (s == size_) return;
  size_ = s;
  refresh();
}

void Scrollbar::refresh() {
  View* h = handle.get();
  if (!h) return;
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  // The handle travels only the part of the track it does not fill. Value 0.25 and size 0.2 span
  // 0.2 to 0.4, or 0.6 to 0.8 when reversed.
  float start = value_ * (1 - size_);
  if (reversed) start = 1 - size_ - start;
  Vec2 lo = vertical ? Vec2{0, start} : Vec2{start, 0};
  Vec2 hi = vertical ? Vec2{1, start + size_} : Vec2{start + size_, 1};
  h->rect().setAnchors(lo, hi);
  // The anchors alone place the handle, so any size or offset of its own is zeroed.
  h->rect().setSizeDelta(Vec2{});
  h->rect().setAnchoredPosition(Vec2{});
}

float Scrollbar::valueAt(Vec2 canvas) const {
  const RectTransform& rt = view().rect();
  Rect r = rt.localRect();
  Vec2 p = rt.worldToLocal(canvas);
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  float length = vertical ? r.height : r.width;
  float along = vertical ? (p.y - r.y) / length : (p.x - r.x) / length;
  float travel = 1 - size_;
  if (length <= 0 || travel <= 0) return value_;
  // Undoes refresh() with the pointer at the handle's middle: 0.3 along the track with size 0.2
  // gives 0.2 / 0.8 = 0.25.
  float v = (along - size_ / 2) / travel;
  return std::clamp(reversed ? 1 - v : v, 0.0f, 1.0f);
}

// The player's moves go on to the scroll view; a plain setValue only moves the handle and tells
// listeners.
void Scrollbar::setValueFromPlayer(float v) {
  setValue(v);
  if (ScrollView* sv = owner_.get()) sv->scrollbarMoved(*this, value_);
}

void Scrollbar::onPointerDown(const PointerEvent& e) { setValueFromPlayer(valueAt(e.position)); }
void Scrollbar::onBeginDrag(const PointerEvent& e) { setValueFromPlayer(valueAt(e.position)); }
void Scrollbar::onDrag(const PointerEvent& e) { setValueFromPlayer(valueAt(e.position)); }

}  // namespace lantern
