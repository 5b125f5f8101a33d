/*
 * Ties the type and field names used by the level screen's templates to C++ classes and their
 * member pointers. One function makes all the entries, in a registry the caller owns, and keeps no
 * state of its own.
 */
#include "play/board_components.h"

#include "aids/encourage.h"
#include "aids/epanl.h"
#include "platform/gfx/particle_effect.h"
#include "platform/gfx/text.h"
#include "platform/ui/component_registry.h"
#include "play/game_scene.h"
#include "play/tishi.h"
#include "play/value_keyarry.h"
#include "play/vthemes.h"
#include "play/word_parent.h"
#include "play/xs_text_p.h"

namespace lantern {

void registerBoardComponents(ComponentRegistry& registry) {
  // Must be registered before registerControllerComponents runs, because the controller types
  // there build on this type's fields. The strings are the templates' spelling, so changing one
  // means changing the templates too.
  registry.add<GameScene>("GameScene")
      .field("BonusYing", &GameScene::BonusYing)
      .field("xText", &GameScene::xText)
      .field("ep", &GameScene::ep)
      .field("vkarry", &GameScene::vkarry)
      .field("gulisrc", &GameScene::gulisrc)
      .field("LevelText", &GameScene::LevelText)
      .field("MaskPanel", &GameScene::MaskPanel)
      .field("buykeyobj", &GameScene::buykeyobj)
      .field("buykprb", &GameScene::buykprb);

  // The finished type is kept for Vthemes to inherit from, so this reference has to stay valid
  // while add<Vthemes> puts another entry into the registry.
  const ComponentType& cell = registry.add<WordParent>("WordParent")
                                  .field("xingpanl", &WordParent::xingpanl)
                                  .field("liziobj", &WordParent::liziobj)
                                  .field("vsize", &WordParent::vsize)
                                  .field("istheme", &WordParent::istheme)
                                  .field("cang", &WordParent::cang)
                                  .field("kuang", &WordParent::kuang)
                                  .type();
  // Only valueim is listed here; the WordParent fields, such as vsize, come through the inherited
  // type.
  registry.add<Vthemes>("Vthemes").inherit<WordParent>(&cell).field("valueim", &Vthemes::valueim);

  registry.add<valueKeyarry>("valueKeyarry")
      .field("KeyPanel", &valueKeyarry::KeyPanel)
      .field("WordPanel", &valueKeyarry::WordPanel)
      .field("KeyItem", &valueKeyarry::KeyItem)
      .field("WordItem", &valueKeyarry::WordItem);

  registry.add<tishi>("tishi").field("text", &tishi::text).field("group", &tishi::group);
}

}  // namespace lantern
