/*
 * Runs a letter cell: it passes pointer events on to listeners, fits the cell's parts to the board
 * and plays its animations. An event goes from the relay on the cell's view to the matching
 * virtual handler, which fires that event's list. setPosition stores the layout place in PosX and
 * PosY, and resetPosition and shake use it to bring the cell back.
 */
#include "play/word_parent.h"

#include "platform/anim/tween.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/particle_effect.h"
#include "platform/ui/pointer_events.h"

namespace lantern {

namespace {

// Carries the platform's pointer events on the cell's view to its buttonevent.
class ButtonEventRelay : public Component, public PointerHandler {
 public:
  explicit ButtonEventRelay(buttonevent& target) : target_(&target) {}
  void onPointerDown(const PointerEvent& e) override {
    if (auto* t = target_.get()) t->OnPointerDown(e);
  }
  void onPointerUp(const PointerEvent& e) override {
    if (auto* t = target_.get()) t->OnPointerUp(e);
  }
  void onPointerEnter(const PointerEvent& e) override {
    if (auto* t = target_.get()) t->OnPointerEnter(e);
  }
  void onPointerClick(const PointerEvent& e) override {
    if (auto* t = target_.get()) t->OnPointerClick(e);
  }
  void onPointerExit(const PointerEvent& e) override {
    if (auto* t = target_.get()) t->OnPointerExit(e);
  }

 private:
  // Held weakly, so an event that arrives after the buttonevent is gone is dropped.
  Weak<buttonevent> target_;
};

}  // namespace

void buttonevent::OnPointerClick(const PointerEvent&) { onPointerClick.fire(); }
void buttonevent::OnPointerExit(const PointerEvent&) { onPointerExit.fire(); }
void buttonevent::OnPointerEnter(const PointerEvent&) { onPointerEnter.fire(); }
void buttonevent::OnPointerUp(const PointerEvent&) { onPointerUp.fire(); }
void buttonevent::OnPointerDown(const PointerEvent&) { onPointerDown.fire(); }

void buttonevent::ClearEvent() {
  onPointerDown.clear();
  onPointerUp.clear();
  onPointerEnter.clear();
  onPointerClick.clear();
  onPointerExit.clear();
}

// Without the relay no pointer event reaches the lists, so an override of awake has to call this
// one.
void buttonevent::awake() { view().addComponent<ButtonEventRelay>(*this); }

void WordParent::awake() {
  buttonevent::awake();
  if (!rect) rect = &view().rect();
}

void WordParent::onEnable() {
  // With fewer than two children imgTrans keeps its earlier value; while that is null, ZoomPlay
  // does nothing.
  if (View* second = view().child(1)) imgTrans = second;
}

void WordParent::kuanforyd(int) {}
void WordParent::setValue(const std::string&, int) {}

void WordParent::setSize(float size) {
  // Size 60 on a vsize of 120 gives 0.5; a vsize of 0 or less gives 0 instead of a division by
  // zero.
  const float art = vsize > 0 ? size / vsize : 0;
  if (xingpanl) xingpanl->rect().setLocalScale({art, art, 1});
  float side = size;
  // Size 120 gives a themed side of about 134.8; without the theme the side stays 120 and the
  // highlight frame gets scale 1.
  if (istheme) {
    // The themed frame's art is drawn larger than the cell it frames.
    side = size * 190.0f / 172.0f * 61.0f / 60.0f;
  } else if (kuang) {
    const float frame = size / 120.0f;
    kuang->view().rect().setLocalScale({frame, frame, 1});
  }
  if (liziobj) liziobj->view().rect().setLocalScale({art, art, art});
  if (rect) rect->setSizeDelta({side, side});
  kuanforyd(0);
}

void WordParent::setPosition(float x, float y) {
  if (rect) rect->setAnchoredPosition({x, y});
  PosX = x;
  PosY = y;
}

void WordParent::resetPosition() {
  if (rect) rect->setAnchoredPosition({PosX, PosY});
}

void WordParent::setxing() {
  if (xingpanl) xingpanl->setActive(true);
}

void WordParent::lizi() {
  if (liziobj) liziobj->play();
}

void WordParent::ZoomPlay() {
  if (!imgTrans) return;
  View& img = *imgTrans;
  Sequence pop = sequence();
  pop.setTarget(img);
  pop.append(tweenScale(img, 1.1f, 0.3));
  pop.appendCallback([self = Weak<WordParent>(this)] {
    if (auto* cell = self.get()) cell->lizi();
  });
  pop.append(tweenScale(img, 0.74f, 0.15));
  pop.append(tweenScale(img, 0.92f, 0.15));
}

void WordParent::shake() {
  // The order matters: x is read after the old shake has stopped and the cell is back, or the new
  // shake would swing around an offset place.
  shake_.kill();
  resetPosition();
  const float x = view().rect().localPosition().x;
  // One value drives both moves (0.1 s each, default easing), so a shake of a long word costs one
  // tween per cell; played back for the return, it retraces the moves exactly.
  Weak<WordParent> self(this);
  // u is the time in seconds: 0 gives dx 0, 0.1 gives -10 and 0.2 gives +10. The second branch
  // starts at -10, so the moves join without a jump.
  auto place = [self, x](float u) {
    WordParent* cell = self.get();
    if (!cell) return;
    const float dx = u < 0.1f ? -10 * ease(kDefaultEase, u / 0.1f)
                              : -10 + 20 * ease(kDefaultEase, (u - 0.1f) / 0.1f);
    Vec3 p = cell->view().rect().localPosition();
    p.x = x + dx;
    cell->view().rect().setLocalPosition(p);
  };
  // Linear keeps u in step with time, since place already eases each half; two loops take 0.4 s.
  shake_ = tweenValue<float>(view(), std::function<void(float)>(place), 0.0f, 0.2f, 0.2)
               .setEase(Ease::Linear)
               .setLoops(2, LoopType::Yoyo)
               .onComplete([self] {
                 if (auto* c = self.get()) c->resetPosition();
               });
}

}  // namespace lantern
