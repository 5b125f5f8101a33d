#include "play/key_parent.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "play/tishi.h"
#include "shell/play_sound.h"
#include "shell/tanchuang.h"
#include "state/share_class.h"

namespace lantern {

std::vector<KeyParent*> KeyParent::keys;
bool KeyParent::press = false;
int KeyParent::keySize = 0;
bool KeyParent::buykey = false;
int KeyParent::slidOnto = 0;
KeyParent* KeyParent::pressedKey = nullptr;
bool KeyParent::pressedLast = false;
KeyParent* KeyParent::liftedKey = nullptr;

namespace {

const auto kResetKeys = Engine::onReset([] {
  KeyParent::keys.clear();
  KeyParent::press = false;
  KeyParent::keySize = 0;
  KeyParent::buykey = false;
  KeyParent::slidOnto = 0;
  KeyParent::pressedKey = nullptr;
  KeyParent::pressedLast = false;
  KeyParent::liftedKey = nullptr;
});

bool adCovering() { return tanchuang::isADcovering && tanchuang::isADcovering(); }

bool maskShown() {
  View* mask = ShareClass::MaskPanel();
  return mask && mask->activeInHierarchy();
}

// A move has arrived: its turns and scale end now (they end in this frame anyway), and the angle
// they leave, whole turns away from upright, is brought back, so the tilt that follows is a small
// turn and not one more spin.
void settleTurns(View& key) {
  killTweens(key, true);
  key.rect().setLocalRotationZ(std::remainder(key.rect().localRotationZ(), 360.0f));
}

}  // namespace

RectTransform& KeyParent::Rect() { return view().rect(); }

void KeyParent::setPosition(Vec2 p) {
  const float z = view().rect().localPosition().z;
  view().rect().setLocalPosition(Vec3{p, z});
}

void KeyParent::stopMove() {
  if (move_) stopRoutine(move_);
  move_ = {};
  // A stopped move is not moving any more; the next one marks the key again when it sets off.
  shuffleflag = false;
  // A superseded move's turn and scale would fight the new one.
  killTweens(view());
}

void KeyParent::rectposition(Vec2 p) {
  if (!hasvalue) {
    // Fresh from the pool: no move to make, whatever the key was doing before it went there.
    stopMove();
    hasvalue = true;
    setPosition(p);
    lastV = p;
    view().setActive(true);
    return;
  }
  stopMove();
  setPosition(lastV);
  const Vec2 from = lastV;
  lastV = p;
  move_ = startRoutine(moveThroughCentre(from, p));
}

void KeyParent::DoinitActor(Vec2 slot) {
  stopMove();
  setPosition(lastV);
  lastV = slot;
  move_ = startRoutine(entry(slot));
}

Routine KeyParent::curveMove(Vec2 from, Vec2 control, Vec2 to, double duration) {
  double t = 0;
  while (t < duration) {
    co_await nextFrame();
    t = std::min(t + engine().deltaTime(), duration);
    setPosition(quadratic(static_cast<float>(t / duration), from, control, to));
  }
}

void KeyParent::lift() {
  stopMove();
  view().setAsLastSibling();
  view().rect().setLocalRotationZ(0);
  view().rect().setLocalScale({kLiftScale, kLiftScale, 1});
}

void KeyParent::placeAt(Vec2 canvas) {
  const float z = view().rect().worldPosition().z;
  view().rect().setWorldPosition(Vec3{canvas, z});
}

void KeyParent::slideTo(Vec2 slot) {
  stopMove();
  const Vec3 at = view().rect().localPosition();
  lastV = slot;
  move_ = startRoutine(slide({at.x, at.y}, slot));
}

Routine KeyParent::slide(Vec2 from, Vec2 to) {
  shuffleflag = true;
  tweenScale(view(), 1.0f, kSlideSeconds);
  co_await curveMove(from, 0.5f * (from + to), to, kSlideSeconds);
  setPosition(to);
  settleTurns(view());
  tiaoz();
  shuffleflag = false;
  move_ = {};
}

Routine KeyParent::moveThroughCentre(Vec2 from, Vec2 to) {
  const Vec2 centre{0, 0};
  shuffleflag = true;
  tweenRotateZ(view(), -360, kMoveSeconds).setRelative();
  tweenScale(view(), 0.75f, kMoveSeconds);
  co_await curveMove(from, shuffleControl(from), centre);
  setPosition(centre);
  co_await seconds(kCentrePause);
  tweenRotateZ(view(), 360, kMoveSeconds).setRelative();
  tweenScale(view(), 1.0f, kMoveSeconds);
  co_await curveMove(centre, shuffleControl(to), to);
  setPosition(to);
  settleTurns(view());
  tiaoz();
  shuffleflag = false;
  move_ = {};
}

Routine KeyParent::entry(Vec2 slot) {
  co_await seconds(kEntryDelay);
  shuffleflag = true;
  // Two pairs start together; the later pair writes last every frame, so it is what shows and
  // where the key ends: a full turn back and a scale up to 1.
  tweenRotateZ(view(), 360, kMoveSeconds).setRelative();
  tweenScale(view(), 0.6f, 0.05);
  tweenRotateZ(view(), -360, kMoveSeconds).setRelative();
  tweenScale(view(), 1.0f, kMoveSeconds);
  co_await curveMove(Vec2{0, 0}, entryControl(slot), slot);
  setPosition(slot);
  settleTurns(view());
  tiaoz();
  shuffleflag = false;
  move_ = {};
}

void KeyParent::tiaoz() {
  if (!tz) return;
  const int a = engine().randomRange(-10, 10);
  tweenRotateZ(view(), static_cast<float>(a), 0.2).setEase(Ease::Linear);
  if (NumInGameT) {
    if (View* badge = NumInGameT->view().parent()) {
      tweenRotateZ(*badge, static_cast<float>(-a), 0.2).setEase(Ease::Linear);
    }
  }
}

void KeyParent::onTouchPressed(const PointerEvent&) {
  if (adCovering()) return;
  press = true;
  pressedKey = this;
  pressedLast = !keys.empty() && keys.back() == this;
  panduan();
}

void KeyParent::onTouchEnteredWhileHeld(const PointerEvent&) {
  if (adCovering() || !press) return;
  const std::size_t before = keys.size();
  panduan();
  if (keys.size() != before) ++slidOnto;
}

void KeyParent::panduan() {
  if (liftedKey) return;
  if (shuffleflag || (!huacflag && (maskShown() || ShareClass::Epanlf))) {
    clear();
    return;
  }
  if (buykey && numinG == 0) return;
  PlaySound::Psound.playsound(1);
  // Back onto the key before the last: the last one leaves the selection.
  if (keys.size() >= 2 && keys[keys.size() - 2] == this) {
    releaseLast();
    return;
  }
  if (std::find(keys.begin(), keys.end(), this) != keys.end()) return;
  if (keys.empty()) {
    if (tishi* toast = tishi::single.get()) toast->oncomplete();
  }
  keys.push_back(this);
  gaibianzt(1);
}

void KeyParent::releaseLast() {
  KeyParent* last = keys.back();
  keys.pop_back();
  last->view().rect().setLocalScale(Vec3{1, 1, 1});
  last->gaibianzt(0);
}

void KeyParent::takeBackLast() {
  if (keys.empty()) return;
  PlaySound::Psound.playsound(1);
  releaseLast();
}

View* KeyParent::badge() const { return NumInGameT ? NumInGameT->view().parent() : nullptr; }

void KeyParent::NuminG(int n) {
  numinG = n;
  if (!buykey) return;
  if (n != 0) {
    if (NumInGameT) NumInGameT->setText(std::to_string(n));
  } else {
    badgePop_.kill();
    if (View* b = badge()) b->rect().setLocalScale({0, 0, 0});
    keySetForbuy(true);
  }
}

void KeyParent::keyNumSet(bool flag, bool btnf) {
  View* b = badge();
  if (b) {
    badgePop_.kill();
    b->setActive(true);
    if (!btnf) {
      const float s = flag ? 1.0f : 0.0f;
      b->rect().setLocalScale({s, s, 1});
    } else if (numinG != 0) {
      badgePop_ = sequence();
      badgePop_.append(tweenScale(*b, 1.3f, kBadgePopSeconds))
          .append(tweenScale(*b, 1.0f, kBadgeSettleSeconds))
          .setTarget(*b);
    }
  }
  if (flag) NuminG(numinG);
}

void KeyParent::yingactive(bool flag) {
  halo_.kill();
  if (!yinimage) return;
  yinimage->view().setActive(flag);
  if (!flag) return;
  Image* halo = yinimage;
  halo->setAlpha(0.5f);
  halo_ = sequence();
  halo_.append(tweenColor(*halo, [halo] { return halo->color(); },
                          [halo](Color c) { halo->setColor(c); }, Color{1, 1, 1, 1}, 1.0))
      .setLoops(-1, LoopType::Yoyo)
      .setTarget(yinimage->view());
}

void KeyParent::start() { keys.clear(); }

void KeyParent::onDisable() {
  // Hiding the key ends its move routine; it is not moving any more.
  move_ = {};
  if (liftedKey == this) liftedKey = nullptr;
  shuffleflag = false;
}

void KeyParent::onDestroy() {
  keys.erase(std::remove(keys.begin(), keys.end(), this), keys.end());
  if (pressedKey == this) pressedKey = nullptr;
  if (liftedKey == this) liftedKey = nullptr;
}

}  // namespace lantern
