#pragma once
// The home screen's component types for the templates: "Theme_start" and "Theme_heziAnim".
namespace lantern {

class ComponentRegistry;

void registerHomeComponents(ComponentRegistry& registry);

}  // namespace lantern
