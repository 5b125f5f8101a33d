#pragma once
// The help panel (template "Help"): three pages side by side on a strip that slides 800 units a
// page, three dots, the next and previous arrows and the skip button. A swipe to the left turns
// to the next page, to the right back to the one before; a swipe off either end, or one that
// did not move, snaps back. Dragging waits 0.3 s after the panel shows.
//
// theme_help adds page 0's demonstration: a hand swipes across four letter keys, the path follows
// it, the preview grows by a letter per key and the word's cells fill, over and over. The keys
// are discs with their letter on a child "letter"; a cell shows its letter only once the hand
// has reached that key.
//
// Template type "theme_help". Fields: rect (the strip), dian (three dots), im (two dot pictures:
// inactive, active), btn (next, previous), Bezierxian (the demonstration's path, page 0 only),
// skipButton; theme_help: key (four keys), value and value2 (four empty and four filled cells),
// vp (the preview box), shou (the hand), xian (the path's LineDrawer).
#include <vector>

#include "platform/anim/tween.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class ComponentRegistry;
class Image;
class Sprite;
class View;

class helpParent : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "Help";
  static constexpr float kPageWidth = 800;
  static constexpr double kPageSeconds = 0.3;  // per page of distance
  static constexpr double kDragDelay = 0.3;
  // The demonstration's path shows while the strip is right of this x.
  static constexpr float kPathShownAbove = -300;

  View* rect = nullptr;
  int type = 0;
  std::vector<View*> dian;
  std::vector<const Sprite*> im;
  std::vector<Button*> btn;
  View* Bezierxian = nullptr;
  Button* skipButton = nullptr;
  float sposx = 0;
  float jposx = 0;
  // An arrow was just used: the release that follows is not a swipe.
  bool f = false;

  static View* Helpbtn();

  // Moves by n pages (held to 0..2).
  void indexchange(int n);
  void Buttonadd(int n);
  void skip();

  void awake() override;
  void onEnable() override;
  void update() override;
  void tyback() override;
  void callback() override;

  bool dragging() const { return pressed_; }

 protected:
  void arrived();
  Tween move_;
  bool pressed_ = false;
  bool dragReady_ = false;
  float pressStripX_ = 0;
};

class theme_help : public helpParent {
 public:
  std::vector<View*> key;
  std::vector<View*> value;
  std::vector<View*> value2;
  View* vp = nullptr;
  View* shou = nullptr;
  View* xian = nullptr;

  void start() override;

  static void registerType(ComponentRegistry& registry);

 private:
  Routine demonstrate();
  void letter(int i);
  void resetDemo();
  int i_ = 0;  // letters reached in this round
  // The cells' empty look (from the template) and the look of a filled one.
  const Sprite* emptyCell_ = nullptr;
  static constexpr const char* kFilledCell = "Sprite/key/cell_filled";
};

}  // namespace lantern
