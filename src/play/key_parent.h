#pragma once
// One letter key of the wheel: where it sits, how it travels between slots, and which touches
// add it to (or take it from) the selection.
//
// The key is a touch area, so it hears a finger going down on it and a held finger sliding onto
// it even under an open panel; panduan() decides what that touch means. The selection itself is
// static (`keys`): one wheel per screen, and the level core reads it to know whether a swipe is in
// progress. The look (letter sprite, tint, path, preview) belongs to the themed key, Kthemes; this
// base keeps the letter and does nothing on the virtual operations.
//
// Moves run as routines of the key, so hiding the key (back to its pool) ends them; while one runs
// `shuffleflag` is set and the key refuses touches.
#include <string>
#include <vector>

#include "platform/anim/tween.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/ui/touch_area.h"

namespace lantern {

class Image;
class RectTransform;
class Text;

class KeyParent : public TouchArea {
 public:
  // The selection, in swipe order.
  static std::vector<KeyParent*> keys;
  // A finger is down on the screen (set by the level core on touch and by a key when pressed).
  static bool press;
  // Number of keys of the level, set by the controller before the keys are placed.
  static int keySize;
  // The key tool's selection mode is on.
  static bool buykey;
  // Since the last finger went down: keys added by sliding onto them (a swipe, not a tap), and
  // the key pressed (null when the press landed elsewhere), with whether it was already the last
  // of the selection. The level core reads them for tap-to-select and resets them on release.
  static int slidOnto;
  static KeyParent* pressedKey;
  static bool pressedLast;
  // The key lifted by a hold, being carried to another slot (null when none). While one is
  // carried no key joins the selection.
  static KeyParent* liftedKey;

  // The key tilts at random when it comes to rest (tz: tilt).
  bool tz = false;
  // The key has been placed since it was taken from the pool.
  bool hasvalue = false;
  // The slot the key was last sent to.
  Vec2 lastV{};
  // The key tool's count on the key; its parent view is the count badge.
  Text* NumInGameT = nullptr;
  int numinG = 0;
  // Halo around the key (yin: glow).
  Image* yinimage = nullptr;
  // The key is moving and ignores touches until it arrives.
  bool shuffleflag = false;
  // The key takes touches even while the input mask is shown (the swipe tutorial's keys).
  bool huacflag = false;

  // The key's rectangle, positioned relative to the wheel centre.
  RectTransform& Rect();

  // The letter (virtual property).
  virtual void tvalue(std::string value) { tvalue_ = std::move(value); }
  virtual std::string tvalue() const { return tvalue_; }
  // The key tool's look for this key (dimmed while it can be bought).
  virtual void keySetForbuy(bool /*flag*/) {}
  // Selected (1) or released (0).
  virtual void gaibianzt(int /*type*/) {}
  // Releases every selected key and empties the selection.
  virtual void clear() {}

  // Sends the key to a slot: at once the first time after the pool, else through the centre.
  void rectposition(Vec2 p);
  // The level-start entry: from the wheel centre to `slot`.
  void DoinitActor(Vec2 slot);
  // A touch entered the key: select, back-track or refuse.
  void panduan();
  // The last key of the selection leaves it (sound 1, released look); nothing when empty.
  static void takeBackLast();
  // Tilts the key to a random small angle (the count badge stays upright).
  void tiaoz();

  // Rearranging by hand: a held key lifts (stops, grows, drawn above the other keys), follows the
  // finger (placeAt, canvas units) and, dropped, slides straight to its new slot (or back to its
  // own) and settles, refusing touches on the way.
  static constexpr float kLiftScale = 1.2f;
  static constexpr double kSlideSeconds = 0.2;
  void lift();
  void placeAt(Vec2 canvas);
  void slideTo(Vec2 slot);

  // The key tool's count: how often the key's letter is still needed. While the tool is active a
  // count shows on the badge, and at 0 the badge goes and the key turns grey (it cannot be
  // swiped then).
  int NuminG() const { return numinG; }
  void NuminG(int n);
  // The badge shown (flag) or hidden; with btnf (right after a purchase) it pops in.
  void keyNumSet(bool flag, bool btnf);
  // The halo pulses (a tutorial points at the key) or goes.
  void yingactive(bool flag);
  // The count badge: the parent of NumInGameT (null without one).
  View* badge() const;

  static constexpr double kBadgePopSeconds = 0.3;
  static constexpr double kBadgeSettleSeconds = 0.1;

  // Control point of a shuffle move between `p` and the centre (either way): half of p plus p
  // turned a quarter clockwise, so keys swing round the centre instead of cutting through it.
  static Vec2 shuffleControl(Vec2 p) { return {p.y + 0.5f * p.x, 0.5f * p.y - p.x}; }
  // Control point of the level-start entry to `s`: half of s plus s turned a quarter
  // counter-clockwise.
  static Vec2 entryControl(Vec2 s) { return {0.5f * s.x - s.y, 0.5f * s.y + s.x}; }
  static Vec2 quadratic(float u, Vec2 p0, Vec2 q, Vec2 p1) {
    const float v = 1 - u;
    return v * v * p0 + 2 * v * u * q + u * u * p1;
  }

  static constexpr double kMoveSeconds = 0.3;
  static constexpr double kCentrePause = 0.1;
  static constexpr double kEntryDelay = 0.65;

  void onTouchPressed(const PointerEvent& e) override;
  void onTouchEnteredWhileHeld(const PointerEvent& e) override;
  void start() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  std::string tvalue_;

 private:
  Routine moveThroughCentre(Vec2 from, Vec2 to);
  Routine entry(Vec2 slot);
  // Moves along a quadratic curve for kMoveSeconds, one step per frame.
  Routine curveMove(Vec2 from, Vec2 control, Vec2 to, double duration = kMoveSeconds);
  Routine slide(Vec2 from, Vec2 to);
  void stopMove();
  void setPosition(Vec2 p);
  static void releaseLast();

  RoutineHandle move_;
  Sequence badgePop_;
  Sequence halo_;
};

}  // namespace lantern
