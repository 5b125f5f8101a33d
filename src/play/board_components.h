#pragma once
// The level screen's component types, by the names its templates use.
namespace lantern {

class ComponentRegistry;

// The level core, the board cells, the pools, the toast and the aids' stand-ins: "GameScene",
// "WordParent", "Vthemes", "valueKeyarry", "tishi".
void registerBoardComponents(ComponentRegistry& registry);

// Everything of the level screen: the board's types, the coin counter's, the wheel's and the
// controller's.
void registerPlayComponents(ComponentRegistry& registry);

}  // namespace lantern
