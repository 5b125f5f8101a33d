#pragma once
// The preview as the level screen shows it (themed preview): each letter of the word is a sprite
// of the letter set on the tile's picture, instead of text.
#include "play/xs_text_p.h"

namespace lantern {

class xtthems : public xsTextP {
 protected:
  void showLetter(View& tile, const std::string& letter) override;
};

}  // namespace lantern
