#pragma once
// Every component type a template may name: the engine's own, then each game folder's, which
// registers its own. The game, the tests of whole screens, the benchmarks and the fuzz targets all
// build their registry here, so a screen finds the same types wherever it is built.
namespace lantern {

class ComponentRegistry;

void registerGameComponents(ComponentRegistry& registry);

}  // namespace lantern
