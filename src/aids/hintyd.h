#pragma once
// The hint guide (yd: guide), once per install in each of its two forms, over the dimmed level:
//   type 0, the hint: after a wrong word once two levels are finished (the judge asks for it);
//           opening it saves "HintGuide1_0";
//   type 1, the letter hint: the first time the letter hint is offered (Mulhint asks for it).
// The board and the guided button are lifted above the dim layer; the button wears a "free"
// badge instead of its price and a hand pulses beside it. Pressing the button uses it for free
// and closes the guide (the buttons close an open panel themselves); so does the back key.
// A guide whose button is hidden or gone does not open, and closes when it goes while open: it
// must never trap the player. Whatever closes it, the board and the button go back first.
//
// Template "Prefabs\theme\Theme_hintyd", component "hintyd" on its root. Fields: "shou" (the
// hand; its child "img" is the picture, mirrored for type 0), "freeobj", "contentobj" (the two
// text groups), "Multext" (the letter hint's text).
#include <vector>

#include "platform/anim/tween.h"
#include "platform/core/handle.h"
#include "aids/guide_panel.h"

namespace lantern {

class ComponentRegistry;
class Text;
class View;

class hintyd : public GuidePanel {
 public:
  static constexpr const char* kTemplateName = "hintyd";
  // The guide is part of this build; the judge holds a miss's feedback back only for a guide
  // that can open. Tests switch it off to pin the judge without the guide.
  static inline bool built = true;
  // The form to show.
  static inline int type = 0;
  // Requests (opened or not) and the last form asked for.
  static inline int requests = 0;
  static inline int lastType = -1;

  View* ValuePanl = nullptr;
  View* Vparent = nullptr;
  View* Hint = nullptr;
  View* Hparent = nullptr;
  View* Ht = nullptr;
  View* shou = nullptr;
  View* freeobj = nullptr;
  std::vector<View*> contentobj;
  Text* Multext = nullptr;
  Sequence Saction;

  // Opens the guide of `type` when its button is on screen. True when it opened.
  static bool yd(int type);
  // The guided button of `type` as the screen shows it (null when hidden or missing).
  static View* guidedButton(int type);
  void guanbi();

  void tyback() override;
  void callback() override;
  void start() override;
  // A guided button hidden while the guide is open (or gone) closes the guide.
  void update() override;
  void onDestroy() override;

  static void registerType(ComponentRegistry& registry);

 private:
  bool closed_ = false;
  // The guided button and its price, watched: either may go while the guide is open.
  Weak<View> hintAlive_;
  Weak<View> priceAlive_;
};

}  // namespace lantern
