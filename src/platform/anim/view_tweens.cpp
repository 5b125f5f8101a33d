/*
 * Builds tweens that move, scale, rotate and resize a View, or change a colour, by pairing a
 * getter with a setter and handing both to tweenValue. Whole properties go through rectTween,
 * which turns functions on a RectTransform into functions on the view; single coordinates go
 * through axisTween, which builds on rectTween. The functions here write no value themselves: the
 * pairs are called later, as the returned tween runs.
 */
#include "platform/anim/view_tweens.h"

namespace lantern {

namespace {

// A tween of one RectTransform property; the view pointer is only used while the view lives.
template <class T, class Get, class Set>
Tween rectTween(View& view, Get get, Set set, T to, double duration) {
  // The lambdas outlive this call, so they hold the view's address and ask for rect() again each
  // time they run.
  View* v = &view;
  return tweenValue<T>(
      view, [v, get] { return get(v->rect()); }, [v, set](T value) { set(v->rect(), value); }, to,
      duration);
}

// A tween of one coordinate of a vector property of the RectTransform; the others keep what they
// hold at each step.
template <class V>
Tween axisTween(View& view, V (RectTransform::*get)() const, void (RectTransform::*set)(V),
                float V::*axis, float to, double duration) {
  // The tween itself runs on a plain float; only the setter deals with the whole vector.
  return rectTween<float>(
      view, [get, axis](RectTransform& r) { return (r.*get)().*axis; },
      [get, set, axis](RectTransform& r, float value) {
        // Read afresh at each step so that tweens of x and y can run together: if another tween
        // has just moved y to 7, writing x = 4 stores (4, 7). A vector kept from the start would
        // undo that move.
        V v = (r.*get)();
        v.*axis = value;
        (r.*set)(v);
      },
      to, duration);
}

}  // namespace

Tween tweenLocalMove(View& view, Vec3 to, double duration) {
  return rectTween<Vec3>(
      view, [](RectTransform& r) { return r.localPosition(); },
      [](RectTransform& r, Vec3 p) { r.setLocalPosition(p); }, to, duration);
}

Tween tweenLocalMoveX(View& view, float to, double duration) {
  return axisTween<Vec3>(view, &RectTransform::localPosition, &RectTransform::setLocalPosition,
                         &Vec3::x, to, duration);
}

Tween tweenLocalMoveY(View& view, float to, double duration) {
  return axisTween<Vec3>(view, &RectTransform::localPosition, &RectTransform::setLocalPosition,
                         &Vec3::y, to, duration);
}

Tween tweenAnchorPos(View& view, Vec2 to, double duration) {
  return rectTween<Vec2>(
      view, [](RectTransform& r) { return r.anchoredPosition(); },
      [](RectTransform& r, Vec2 p) { r.setAnchoredPosition(p); }, to, duration);
}

Tween tweenAnchorPosX(View& view, float to, double duration) {
  return axisTween<Vec2>(view, &RectTransform::anchoredPosition,
                         &RectTransform::setAnchoredPosition, &Vec2::x, to, duration);
}

Tween tweenAnchorPosY(View& view, float to, double duration) {
  return axisTween<Vec2>(view, &RectTransform::anchoredPosition,
                         &RectTransform::setAnchoredPosition, &Vec2::y, to, duration);
}

Tween tweenMove(View& view, Vec3 to, double duration) {
  return rectTween<Vec3>(
      view, [](RectTransform& r) { return r.worldPosition(); },
      [](RectTransform& r, Vec3 p) { r.setWorldPosition(p); }, to, duration);
}

Tween tweenScale(View& view, Vec3 to, double duration) {
  return rectTween<Vec3>(
      view, [](RectTransform& r) { return r.localScale(); },
      [](RectTransform& r, Vec3 s) { r.setLocalScale(s); }, to, duration);
}

// All three axes end at the same value, z included: 1.5 becomes (1.5, 1.5, 1.5).
Tween tweenScale(View& view, float to, double duration) {
  return tweenScale(view, Vec3{to, to, to}, duration);
}

Tween tweenScaleX(View& view, float to, double duration) {
  return axisTween<Vec3>(view, &RectTransform::localScale, &RectTransform::setLocalScale, &Vec3::x,
                         to, duration);
}

Tween tweenScaleY(View& view, float to, double duration) {
  return axisTween<Vec3>(view, &RectTransform::localScale, &RectTransform::setLocalScale, &Vec3::y,
                         to, duration);
}

// The angle is tweened as a plain number, without looking for the shorter way round: from 350 to
// 10 it runs down by 340.
Tween tweenRotateZ(View& view, float to, double duration) {
  return rectTween<float>(
      view, [](RectTransform& r) { return r.localRotationZ(); },
      [](RectTransform& r, float z) { r.setLocalRotationZ(z); }, to, duration);
}

Tween tweenSize(View& view, Vec2 to, double duration) {
  return rectTween<Vec2>(
      view, [](RectTransform& r) { return r.sizeDelta(); },
      [](RectTransform& r, Vec2 s) { r.setSizeDelta(s); }, to, duration);
}

// Works on any Trackable, not just a View; whatever the getter and setter capture must stay valid
// while the tween can run.
Tween tweenColor(const Trackable& target, std::function<Color()> getter,
                 std::function<void(Color)> setter, Color to, double duration) {
  return tweenValue<Color>(target, std::move(getter), std::move(setter), to, duration);
}

}  // namespace lantern
