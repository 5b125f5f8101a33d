/*
 * Shows a preview letter as a sprite looked up by that letter; Texttest calls it for each tile it
 * lays out.
 */
#include "play/xtthems.h"

#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "play/access_look.h"
#include "shell/my_sprite.h"

namespace lantern {

void xtthems::showLetter(View& tile, const std::string& letter) {
  if (Image* image = letterView(tile).getComponent<Image>()) {
    image->setSprite(MySprite::GetScenSprite(letter));
  }
  access::styleTile(tile);
}

}  // namespace lantern
