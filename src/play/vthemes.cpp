/*
 * Draws a letter cell by choosing sprite and opacity in setValue, with access::styleCell applied
 * after each change and on enable.
 */
#include "play/vthemes.h"

#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "play/access_look.h"
#include "shell/my_sprite.h"

namespace lantern {

void Vthemes::awake() {
  WordParent::awake();
  vsize = 190;
  rect = &view().rect();
}

void Vthemes::onEnable() {
  WordParent::onEnable();
  access::styleCell(*this);
}

void Vthemes::setValue(const std::string& str, int type) {
  // An empty string keeps the old sprite; with type 0 it is hidden by zero alpha.
  if (!str.empty()) {
    if (xingpanl) xingpanl->setActive(false);
    if (valueim) valueim->setSprite(MySprite::GetScenSprite(str));
  }
  // Type 3 keeps tint and value: setValue("A", 3) only swaps the sprite and records the type.
  if (type != 3) {
    if (valueim) {
      valueim->setColor(type == 2   ? Color{1, 1, 1, 1}
                        : type == 1 ? Color{1, 1, 1, 0.5f}
                                    : Color{0, 0, 0, 0});
    }
    value = str;
  }
  Vtype = type;
  access::styleCell(*this);
}

void Vthemes::kuanforyd(int n) {
  if (kuang) kuang->view().setActive(n != 0);
}

}  // namespace lantern
