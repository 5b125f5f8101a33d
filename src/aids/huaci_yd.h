#pragma once
// The swipe guide (huaci: swipe, yd: guide), once per install on the very first level: the screen
// is dimmed, the keys of the first board word and its row of cells are lifted above the dim layer,
// a line joins the word's first two keys and a hand slides from the first to the second, and the
// text says what to swipe. Those keys stay swipeable under the mask (their huacflag); filling a
// word or the back key closes the guide and saves "PlayGuide".
//
// It never traps the player: it does not open when the first word is already found or its keys
// are not on the wheel, and it closes when a lifted key goes while it is open.
//
// Template "Prefabs\theme\Theme_huaciYd", component "huaciYd" on its root. Fields: "xian" (the
// line; its pivot is its left end), "t" (the text), "shou" (the hand; an Image on it fades).
#include <string>
#include <vector>

#include "aids/guide_panel.h"
#include "platform/anim/tween.h"
#include "platform/core/handle.h"

namespace lantern {

class ComponentRegistry;
class KeyParent;
class Text;
class View;
class WordParent;

inline constexpr const char* kPlayGuideKey = "PlayGuide";

class huaciYd : public GuidePanel {
 public:
  static constexpr const char* kTemplateName = "huaciYd";
  // The line's thickness, the hand's offset from a key's centre, its slide and fade.
  static constexpr float kLineThickness = 20;
  static constexpr Vec2 kHandOffset{55, 25};
  static constexpr double kSlideSeconds = 1.5;
  static constexpr double kFadeSeconds = 0.5;

  // The guide is open: the judge holds back wrong-length notices, and a released swipe is judged
  // though the mask is up.
  static inline bool syd = false;
  // Offers (opened or not), for tests and logs.
  static inline int requests = 0;

  View* xian = nullptr;
  Text* t = nullptr;
  View* shou = nullptr;
  // The demonstration's two keys ("start" and "finish"; start() is the engine's hook).
  KeyParent* startKey = nullptr;
  KeyParent* finishKey = nullptr;
  View* valuePanl = nullptr;
  View* keypanl = nullptr;
  // The cells of the first word.
  std::vector<WordParent*> value;
  Sequence sAction;

  // At the end of the first level's set-up: opens the guide when it is due and can show.
  static bool Open();
  // The first board word and the wheel keys that spell it, in order; empty when the guide cannot
  // show (no level, the word found, a letter without a free key).
  struct Target {
    std::string word;
    std::vector<KeyParent*> keys;
    std::vector<WordParent*> cells;
  };
  static Target target();
  // Closes the guide and saves "PlayGuide".
  void guan();

  void tyback() override;
  void callback() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  static void registerType(ComponentRegistry& registry);

 private:
  // Every key spelling the word (both demonstration keys first), watched: any may go.
  std::vector<Weak<KeyParent>> keys_;
  bool closed_ = false;
};

}  // namespace lantern
