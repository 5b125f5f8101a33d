#pragma once
// The level-complete panel's base (finish parent): the flags the level controller leaves for it,
// its Next action and what happens once it has closed — the mask goes and the next level starts
// (GameScene::sucClear). Template type "finishparent", fields "nextbtn" (the Next button's group,
// which appears after the panel), "nextButton" (the button) and "nextT" (its label).
//
// Until the panel that reveals the Bible page exists, Open() shows the simple panel "Next": a
// card saying the level is done, with the Next button. Like the full panel, Next and the back key
// do nothing until the button has appeared.
//
// Timing: before the first frame sound 3; the Next group scales from 0 to 1 over 0.3 s (out-back)
// after 0.2 s (3 s when the level completed a page); when it is up, nextflag.
#include "platform/anim/tween.h"
#include "platform/core/handle.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class Text;
class View;

class finishparent : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "Next";
  static constexpr double kNextDelay = 0.2;
  static constexpr double kNextDelayPage = 3.0;
  static constexpr double kNextAppearSeconds = 0.3;
  // The mask behind the panel: black at 200 / 255.
  static constexpr float kMaskAlpha = 200.0f / 255.0f;

  // The completed level was the frontier level (its first completion); it completed a page.
  static inline bool levelCflag = false;
  static inline bool pageFflag = false;
  // The panel now open.
  static Weak<finishparent> Instance;

  View* nextbtn = nullptr;
  Button* nextButton = nullptr;
  Text* nextT = nullptr;
  // Next and the back key work (the Next group has appeared).
  bool nextflag = false;

  // Opens the panel with its animation; null when it is already open.
  static View* Open();

  // The start of the panel's sequence, before its first frame.
  virtual void sucaction();
  // The Next button and the back key, once nextflag.
  void next();
  // Moves on: the level index advances past a finished level, then the panel closes (the home
  // screen opens instead after the last level of the game, once there is one).
  void nextfunc();

  void tyback() override;
  void callback() override;

  void awake() override;
  void start() override;
  void onDestroy() override;

  static void reset();

 private:
  bool movedOn_ = false;
};

}  // namespace lantern
