#include "shell/home/theme_hezi_anim.h"

#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/ui/component_registry.h"
#include "shell/sprite_collection.h"

namespace lantern {

void Theme_heziAnim::awake() {
  spr = view().getComponent<Image>();
  // The collection is read, its pictures kept in name-table order, and the collection let go.
  SpriteCollection collection = SpriteCollection::load(kCollection);
  for (const auto& [name, sprite] : collection.nameSpriteDir) heziImgs.push_back(sprite);
}

void Theme_heziAnim::start() { startRoutine(playOnce()); }

Routine Theme_heziAnim::playOnce() {
  co_await nextFrame();
  for (const Sprite* picture : heziImgs) {
    if (spr && picture) spr->setSprite(picture);
    ++shown;
    co_await seconds(kFrameSeconds);
  }
}

void Theme_heziAnim::registerType(ComponentRegistry& registry) {
  registry.add<Theme_heziAnim>("Theme_heziAnim");
}

}  // namespace lantern
