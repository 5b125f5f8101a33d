/*
 * Turns a still press on a wheel key into carrying that key, and its release into a swap of two
 * slots. A fresh press seen by track() becomes the candidate and starts a timer; the timer's
 * liftNow() moves it from candidate_ to lifted_, and track() then keeps the key under the pointer
 * until drop() ends the carry. The press state it reads and clears is static in KeyParent, so the
 * keys must have handled the frame's input before track() runs.
 */
#include "aids/key_lift.h"

#include "platform/core/view.h"
#include "platform/platform.h"
#include "platform/ui/input.h"
#include "play/game_scene.h"
#include "play/key_order.h"
#include "play/key_parent.h"
#include "shell/play_sound.h"
#include "state/generalfunction.h"
#include "state/share_class.h"

namespace lantern {

namespace {

constexpr const char* kTimer = "keyLift";

float distanceSquared(Vec2 a, Vec2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

bool maskShown() {
  View* mask = ShareClass::MaskPanel();
  return mask && mask->activeInHierarchy();
}

}  // namespace

bool KeyLift::track(GameScene& scene, const InputSystem& input) {
  if (KeyParent* key = lifted_.get()) {
    if (input.isHeld() && !input.pointerUpThisFrame()) {
      key->placeAt(input.pointerPosition());
      return true;
    }
    drop(scene, input.pointerPosition());
    return true;
  }
  if (input.pointerDownThisFrame()) {
    cancel();
    KeyParent* pressed = KeyParent::pressedKey;
    // Only a fresh press that selected this one key can become a hold.
    if (pressed && KeyParent::keys.size() == 1 && KeyParent::keys.front() == pressed &&
        !scene.sucflag && !maskShown()) {
      candidate_.reset(pressed);
      pressAt_ = input.pointerPosition();
      invoke(kTimer, kHoldSeconds, [this] { liftNow(); });
    }
  }
  if (KeyParent* key = candidate_.get()) {
    const bool stillOne = KeyParent::keys.size() == 1 && KeyParent::keys.front() == key;
    // Distances are compared squared, against 20 * 20 = 400: a drift of (12, 16) gives 144 + 256 =
    // 400 and still counts as still.
    if (!input.isHeld() || input.pointerUpThisFrame() || !stillOne || KeyParent::slidOnto > 0 ||
        distanceSquared(input.pointerPosition(), pressAt_) > kStillDistance * kStillDistance) {
      cancel();
    }
  }
  return false;
}

void KeyLift::cancel() {
  candidate_.reset();
  cancelInvoke(kTimer);
}

void KeyLift::liftNow() {
  KeyParent* key = candidate_.get();
  candidate_.reset();
  GameScene* scene = GameScene::single.get();
  InputSystem* input = platform().input;
  // The timer fires outside track(), so whatever was true at the press is checked again here
  // before the key is taken.
  if (!key || !scene || !input || !input->isHeld() || scene->sucflag || maskShown()) return;
  if (KeyParent::keys.size() != 1 || KeyParent::keys.front() != key) return;
  if (distanceSquared(input->pointerPosition(), pressAt_) > kStillDistance * kStillDistance) return;
  // The letter was a word's first; lifted, it is no word at all.
  scene->cancelSelection();
  KeyParent::liftedKey = key;
  lifted_.reset(key);
  key->lift();
  key->placeAt(input->pointerPosition());
  PlaySound::Psound.playsound(1);
}

void KeyLift::drop(GameScene& scene, Vec2 at) {
  KeyParent* key = lifted_.get();
  lifted_.reset();
  KeyParent::liftedKey = nullptr;
  KeyParent::press = false;
  KeyParent::pressedKey = nullptr;
  KeyParent::pressedLast = false;
  KeyParent::slidOnto = 0;
  // The shared press state is cleared before this return, so a key destroyed while carried leaves
  // no liftedKey behind.
  if (!key) return;
  KeyParent* target = nullptr;
  for (KeyParent* other : scene.keylist) {
    if (other && other != key && other->view().activeInHierarchy() && other->contains(at)) {
      target = other;
      break;
    }
  }
  // Copied before the first slideTo, so the target receives the carried key's old slot whatever
  // that call does to lastV.
  const Vec2 own = key->lastV;
  if (!target) {
    key->slideTo(own);
    return;
  }
  key->slideTo(target->lastV);
  target->slideTo(own);
  PlaySound::Psound.playsound(6);
  Generalfunction& g = Generalfunction::instance();
  for (std::size_t i = 0; i < scene.keylist.size() && i < g.position.size(); ++i) {
    if (scene.keylist[i]) g.position[i] = scene.keylist[i]->lastV;
  }
  KeyOrder::save(scene);
}

void KeyLift::onDisable() {
  cancel();
  if (KeyParent* key = lifted_.get()) {
    if (KeyParent::liftedKey == key) KeyParent::liftedKey = nullptr;
  }
  lifted_.reset();
}

}  // namespace lantern
