#pragma once
// Template names and fields of the level controller, the screen's button forwarder and the
// level-complete panel: "gameCtroP", "Game2Control" (both with the level core's fields, so
// register them after "GameScene"), "GameSlect", "finishparent".
namespace lantern {

class ComponentRegistry;

void registerControllerComponents(ComponentRegistry& registry);

}  // namespace lantern
