#pragma once
// The themed letter cell of the level screen: the letter drawn as a picture of the current letter
// set, opaque when shown, half transparent when a hint revealed it, invisible when empty.
#include <string>

#include "play/word_parent.h"

namespace lantern {

class Image;

class Vthemes : public WordParent {
 public:
  // The letter picture (value image).
  Image* valueim = nullptr;

  // A non-empty letter replaces the star with the letter's picture. State 3 (reserved) keeps the
  // look as it is until the fill shows the letter.
  void setValue(const std::string& str, int type) override;
  void kuanforyd(int n) override;

  void awake() override;
  void onEnable() override;
};

}  // namespace lantern
