#pragma once
// The level aids the judge and the board already call, as they stand until the hints, bonus
// words, praise and tutorials are built. Each says what it does now and what it will do; none of
// them invents a result (a word off the board is no bonus word while there is no bonus list).
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace lantern {

// The hint button's attention logic (shake after idle time or after unproductive words).
class HintshakeP {
 public:
  // Idle-second countdown before the lamp shakes.
  static inline int timenum = 12;
  // Consecutive unproductive words; the judge keeps it.
  static inline int cuowunum = 0;
  // A level is ready, or the lamp just shook.
  static void clear() {
    timenum = 12;
    cuowunum = 0;
  }
  // The shake itself comes with the hint button's look.
};

// The swipe tutorial (huaci: swipe, yd: guide).
class huaciYd {
 public:
  // The tutorial is showing: wrong-length toasts are held back and masked swipes are still judged.
  static inline bool syd = false;
  // Offers the tutorial at level set-up; it opens only once the tutorials are built.
  static void Open() {}
};

// The hint tutorial. Opening it needs the tutorial panels; until they exist a request is counted
// and logged. While the guide is not built nothing opens and nothing sets "HintGuide1_0", so the
// judge must not hold a miss back for it: a wrong word keeps its toast and shake.
class hintyd {
 public:
  // The guide's panel is part of this build. False until the tutorials come; tests switch it on
  // to pin what the judge does once the guide exists.
  static inline bool built = false;
  static void yd(int type);
  static inline int requests = 0;
  static inline int lastType = -1;
};

// The bonus panel of the level screen. The bonus word list and its reward are not built yet, so it
// knows no bonus word: containtype says 0 (not a bonus word) for every word.
class Epanl : public Component {
 public:
  // 1 a new bonus word, 2 a bonus word found before, 0 not a bonus word.
  virtual int containtype(const std::string& word);
  // The bonus words of the next level are prepared / the level's found bonus words are forgotten.
  virtual void init() {}
  virtual void clear() {}
};

class BonusRewardManager {
 public:
  // A bonus reward is waiting to be collected: none can be before bonus words are counted.
  static bool isLastStage() { return false; }
  // Counts a new bonus word toward the reward; the count comes with the bonus reward.
  static void AddFoundBonus() {}
};

// The praise shown for found words (guli: encourage). The praise pictures and their streak rules
// come with the level-complete panel; until then a found word is not praised.
class Encourage : public Component {
 public:
  virtual void guliAction() {}
};

}  // namespace lantern
