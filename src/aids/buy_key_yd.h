#pragma once
// The key tool's tutorial (buy key, yd: guide): once per install, at the first level start at or
// after its saved level, the wheel and the tool's button are lifted above the dim layer, the
// button wears a "free" badge and a hand pulses beside it. Pressing the button uses the tool for
// this level without charging; the tokens fly to the badges, then the first key is lifted with a
// pulsing halo and the text tells how often its letter is still needed. The panel's own button
// (or the back key, from then on) closes the tutorial.
//
// "KeyGuide1_0": absent before any level was started; then the level index from which the
// tutorial is due (16, or 5 past a first start beyond 16); -1 once it has shown.
//
// Template "Prefabs\theme\Theme_buyKeyYd", component "buyKeyYd" on its root. Fields: "shou" (the
// hand), "freeobj" (the badge), "content" (the text; its parent is the speech bubble),
// "thisbtn" (the panel's button).
#include "platform/anim/tween.h"
#include "platform/core/handle.h"
#include "aids/guide_panel.h"

namespace lantern {

class Button;
class ComponentRegistry;
class KeyParent;
class Text;
class View;
class gameCtroP;

// The level the key tool was bought for, and the tutorial's level.
inline constexpr const char* kKeyToolLevelKey = "KeyNumLevel1_0";
inline constexpr const char* kKeyGuideKey = "KeyGuide1_0";

class buyKeyYd : public GuidePanel {
 public:
  static constexpr const char* kTemplateName = "buyKeyYd";
  // The open tutorial.
  static Weak<buyKeyYd> single;
  // The tutorial runs: the next press of the tool's button is free.
  static inline bool flag = false;

  gameCtroP* game = nullptr;
  View* keyPanl = nullptr;
  View* Keyparent = nullptr;
  View* buybtn = nullptr;
  View* buycoin = nullptr;
  View* shou = nullptr;
  View* freeobj = nullptr;
  Text* content = nullptr;
  Button* thisbtn = nullptr;
  Sequence Saction;

  // Whether the tutorial is due at this level start (and, when it is, marks it shown). The first
  // call ever only records from which level it will be due.
  static bool isYd();
  // At level start: opens the tutorial when it is due.
  static void startYd();
  // The free use.
  void btnbuy();
  // Closes the tutorial.
  void guanbi();
  // The key lifted after the free use (null before).
  KeyParent* liftedKey() const { return lifted_.get(); }

  void tyback() override;
  void callback() override;
  void awake() override;
  void start() override;
  void onDestroy() override;

  static void registerType(ComponentRegistry& registry);

 private:
  void placeBubble();
  Routine afterFree();
  Weak<KeyParent> lifted_;
  bool done_ = false;
  bool closed_ = false;
};

}  // namespace lantern
