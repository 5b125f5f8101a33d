#pragma once
// The component types of the level's completion for the templates: the level-complete panel and
// its keys, the praise ribbons and the home screen's notice.
namespace lantern {

class ComponentRegistry;

void registerCompletionComponents(ComponentRegistry& registry);

}  // namespace lantern
