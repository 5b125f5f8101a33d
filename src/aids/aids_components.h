#pragma once
// The level aids' component types for the templates: the bonus panel and its word labels, the
// letter hint with its token, the hint button's attention logic, the key tool's and the
// tutorials' guides, and the completion's (completion_components.h).
namespace lantern {

class ComponentRegistry;

void registerAidsComponents(ComponentRegistry& registry);

}  // namespace lantern
