#pragma once
// The level aids' component types for the templates: the bonus panel and its word labels, the
// letter hint with its token, and the hint button's attention logic.
namespace lantern {

class ComponentRegistry;

void registerAidsComponents(ComponentRegistry& registry);

}  // namespace lantern
