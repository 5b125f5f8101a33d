#pragma once
// The level screen's component types for the templates: the board's, the wheel's and the
// controller's. The aids, the coin counter, the dictionary and the Bible register their own.
namespace lantern {

class ComponentRegistry;

void registerPlayComponents(ComponentRegistry& registry);

}  // namespace lantern
