#pragma once
// The hint button drawing attention to itself: its glow flickers all the time, and its lamp
// shakes after 12 idle seconds or after five unproductive words in a row.
//
// The counts are shared statics: the judge keeps `cuowunum` (a miss adds one, a new board or
// bonus word sets it to 0), the controllers call clear() when a level is ready, and the button
// counts `timenum` down once a second while no mask covers the screen. Lifting the finger
// starts the idle count again.
//
// Template types "HintshakeP" and "theme_hintshake" (which adds the lamp "deng"). Fields: "yim"
// (the glow), "hinttext" (the price label).
//
// Timing (engine frame time):
//   countdown  a timer call every second, the first at once.
//   glow       alpha to 0.8 over 1.5 s, then to 0.3 over 1.5 s, forever; paused (at alpha 0.3)
//              while the mask is shown.
//   shake      the glow goes opaque white; the lamp turns to -10 degrees, then +10 (0.15 s
//              each), there and back twice; then it is upright again.
#include <cstdint>

#include "platform/anim/tween.h"
#include "platform/core/component.h"

namespace lantern {

class ComponentRegistry;
class Image;
class Text;
class View;

class HintshakeP : public Component {
 public:
  // Idle seconds left before the lamp shakes.
  static inline int timenum = 12;
  // Consecutive unproductive words (cuowu: wrong).
  static inline int cuowunum = 0;
  static constexpr int kIdleSeconds = 12;
  static constexpr int kMisses = 5;

  // A level is ready, or the lamp just shook.
  static void clear() {
    timenum = kIdleSeconds;
    cuowunum = 0;
  }

  Image* yim = nullptr;
  Text* hinttext = nullptr;
  // The glow's loop (ying: glow).
  Sequence ying;

  virtual void Shake();
  void Flicker();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  static void registerType(ComponentRegistry& registry);

 private:
  void tick();
  std::uint64_t maskSubscription_ = 0;
};

class theme_hintshake : public HintshakeP {
 public:
  // The lamp icon (deng: lamp).
  View* deng = nullptr;

  void Shake() override;

 private:
  Sequence lamp_;
};

}  // namespace lantern
