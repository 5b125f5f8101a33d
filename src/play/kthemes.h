#pragma once
// The key as the level screen shows it (themed key): the letter as a sprite, the tint of a
// selected key, the swipe path that joins the selected keys and the preview above the wheel.
//
// Selecting a key adds its position to the path and refreshes the preview; releasing does the
// reverse. clear() releases every selected key in swipe order and only then empties the
// selection, so each refresh still sees the whole word and the preview keeps it for the judge.
#include <vector>

#include "platform/core/handle.h"
#include "play/key_parent.h"

namespace lantern {

class GUIBezierPath;
class Image;
class ParticleEffect;

class Kthemes : public KeyParent {
 public:
  // The letter.
  std::string v;
  // Shows the letter's sprite.
  Image* btn = nullptr;
  // The keys' swipe path (guixian: track line); the wheel's path registers itself here.
  static Weak<GUIBezierPath> guixian;
  // The key's touch area; the key's own when unset. Its size follows the level's key count.
  TouchArea* box2d = nullptr;
  // Two sparkles played when the keys vanish at the end of a level (lizi: particles).
  std::vector<ParticleEffect*> lizi;

  // Tint of a selected key, and of a key the key tool may buy.
  static constexpr Color kPressedTint{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 200 / 255.0f};
  // Spent by the key tool (none of its letter is needed any more): drawn grey.
  bool spent = false;
  // Seven letters make a crowded wheel: smaller keys with smaller touch areas.
  static constexpr float kScaleCrowded = 0.9f;
  static constexpr float kScaleNormal = 0.95f;
  static constexpr float kTouchCrowded = 130;
  static constexpr float kTouchNormal = 190;

  void tvalue(std::string value) override;
  std::string tvalue() const override { return v; }
  void keySetForbuy(bool flag) override;
  void gaibianzt(int type) override;
  void clear() override;
  // Plays both sparkles.
  void lizibof();

  void awake() override;
  void onEnable() override;

 private:
  void refreshPreview();
};

}  // namespace lantern
