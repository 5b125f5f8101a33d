#pragma once
// The level screen's component types, by the names its templates use.
namespace lantern {

class ComponentRegistry;

// The level core, the board cells, the pools, the toast and the aids' stand-ins: "GameScene",
// "WordParent", "Vthemes", "valueKeyarry", "tishi".
void registerBoardComponents(ComponentRegistry& registry);

}  // namespace lantern
