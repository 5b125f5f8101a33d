#pragma once
// One letter cell of the board, and the pointer-event base it sits on.
//
// `buttonevent` turns the platform's pointer events on the cell into five listener lists, so the
// level controller can dim a word while it is pressed and open its definition when clicked
// without deriving from the cell. The platform's handler interfaces live on a small relay
// component the cell adds to its own view (their method names are the lists' names).
//
// `WordParent` is the cell: its size and place from the board layout, its state (`Vtype`: 0 empty,
// 1 revealed by a hint, 2 shown, 3 reserved by a found word or a hint in flight), its coin star,
// its highlight frame and the pop it plays when it fills. The themed look (`Vthemes`) draws the
// letter. Cells are pooled by valueKeyarry and never destroyed while the level screen lives.
#include <string>

#include "platform/anim/tween.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/rect_transform.h"

namespace lantern {

class View;
class Image;
class CanvasGroup;
class ParticleEffect;
struct PointerEvent;

class buttonevent : public Component {
 public:
  EventList<> onPointerDown;
  EventList<> onPointerUp;
  EventList<> onPointerEnter;
  EventList<> onPointerClick;
  EventList<> onPointerExit;

  // Each invokes its list; the relay calls them.
  virtual void OnPointerClick(const PointerEvent& e);
  virtual void OnPointerExit(const PointerEvent& e);
  virtual void OnPointerEnter(const PointerEvent& e);
  virtual void OnPointerUp(const PointerEvent& e);
  virtual void OnPointerDown(const PointerEvent& e);

  // Removes every listener from all five lists (a pooled cell gets new ones each level).
  void ClearEvent();

  void awake() override;
};

class WordParent : public buttonevent {
 public:
  // The cell's own rectangle; its view's when the template leaves it unset.
  RectTransform* rect = nullptr;
  // The coin star of a special-word cell.
  View* xingpanl = nullptr;
  int Vtype = 0;
  // The letter shown ("" when none).
  std::string value;
  // Sparkle of the pop (lizi: particles).
  ParticleEffect* liziobj = nullptr;
  // Reference size of the cell's art in canvas units.
  float vsize = 120;
  // The template uses the enlarged themed frame.
  bool istheme = false;
  // Opacity of the whole cell (cang: hide), dimmed while its word is pressed.
  CanvasGroup* cang = nullptr;
  // Highlight frame (kuang: frame), shown by hints.
  Image* kuang = nullptr;
  // The letter image: the cell's second child, taken when the cell is shown.
  View* imgTrans = nullptr;
  // The layout position last given.
  float PosX = 0;
  float PosY = 0;
  bool hasStar = false;

  virtual void kuanforyd(int n);
  virtual void setValue(const std::string& str, int type);

  void setSize(float size);
  void setPosition(float x, float y);
  void resetPosition();
  // Shows the coin star (xing: star).
  void setxing();
  // Plays the sparkle.
  void lizi();
  // The pop of a filled cell: letter up to 1.1, sparkle, down to 0.74, settle at 0.92.
  void ZoomPlay();
  // The shake of a word found before: back to the layout place, 10 units left, 10 right, both
  // played forward then backward (0.1 s each), then exactly back in place. A new shake replaces
  // one still running.
  void shake();

  void awake() override;
  void onEnable() override;

 private:
  Tween shake_;
};

}  // namespace lantern
