#pragma once
// Rearranging the wheel by hand. A finger that goes down on a key and stays still for
// kHoldSeconds lifts it: the letter leaves the selection (no word is formed, nothing is judged),
// the key grows and follows the finger, and releasing it over another key swaps the two keys'
// slots (both slide there); released anywhere else it slides back. The new order is saved with
// the level (KeyOrder). A finger that moves kStillDistance before the time is up, or slides onto
// a second key, is a swipe and never becomes a hold.
//
// The level core makes one on its screen and hands it each frame's input before it judges.
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace lantern {

class GameScene;
class InputSystem;
class KeyParent;

class KeyLift : public Component {
 public:
  static constexpr double kHoldSeconds = 0.5;
  // Canvas units the finger may wander while holding (the distance at which a press becomes a
  // drag for the input system).
  static constexpr float kStillDistance = 20.0f;

  // The input of this frame, after the keys have heard it. True when the pointer is the lift's
  // (a key is carried, or was dropped this frame): the level core then leaves the frame alone.
  bool track(GameScene& scene, const InputSystem& input);

  // The key waiting to lift, and the one carried (null when none).
  KeyParent* holding() const { return candidate_.get(); }
  KeyParent* carried() const { return lifted_.get(); }

  void onDisable() override;

 private:
  void cancel();
  void liftNow();
  void drop(GameScene& scene, Vec2 at);

  Weak<KeyParent> candidate_;
  Weak<KeyParent> lifted_;
  Vec2 pressAt_{};
};

}  // namespace lantern
