#pragma once
// The praise shown during play each time a board word is found (guli: encourage). In English a
// run of words found without a miss, each after the previous one has filled, climbs through the
// ribbons "Good!" to "Unbelievable!" with rising sounds; without a run every third word earns a
// "Good!". Other languages show a ribbon at random, silently.
//
// Template type "Encourage" on the level screen; fields "encourage" (the ribbon's template) and
// "Canvas" (where ribbons appear; its own view when not set). Ribbons are kept for reuse.
//
// Timing: a ribbon scales 0 -> 1.2 over 0.2 s, then to 1 over 0.2 s while its sparkles play;
// 0.5 s after the first scale it fades out over 0.3 s and goes back to the pool.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace lantern {

class ComponentRegistry;
class Image;
class ParticleEffect;
class View;

// One praise ribbon: its picture and two sparkle effects.
class guliimage : public Component {
 public:
  Image* im = nullptr;
  ParticleEffect* p = nullptr;
  ParticleEffect* p1 = nullptr;
};

class Encourage : public Component {
 public:
  std::string encourage = "Prefabs\\aids\\Praise";
  View* Canvas = nullptr;
  // Hidden ribbons ready for reuse.
  std::vector<guliimage*> ribbonList;

  // A board word was found.
  virtual void guliAction();
  // Which ribbon (0..5) a found word earns now, with its sound (-1: none); -1 ribbon: none.
  // Applies the combo bookkeeping of ShareClass.
  struct Praise {
    int image = -1;
    int sound = -1;
  };
  Praise nextPraise();
  // Shows ribbon `a` (0-based).
  void show(int a);

  static void registerType(ComponentRegistry& registry);

 private:
  guliimage* take();
};

}  // namespace lantern
