#pragma once
// The logo box's short frame animation on the home screen: the pictures of the collection
// "Sprite/AnimationSprites", in the order of its name table, each shown for 0.02 s, once, starting
// one frame after the screen's first. Template type "Theme_heziAnim" on a view with an Image.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace lantern {

class ComponentRegistry;
class Image;
class Sprite;

class Theme_heziAnim : public Component {
 public:
  static constexpr const char* kCollection = "Sprite/AnimationSprites";
  static constexpr double kFrameSeconds = 0.02;

  std::vector<const Sprite*> heziImgs;
  Image* spr = nullptr;
  // Frames shown so far (tests).
  int shown = 0;

  void awake() override;
  void start() override;

  static void registerType(ComponentRegistry& registry);

 private:
  Routine playOnce();
};

}  // namespace lantern
