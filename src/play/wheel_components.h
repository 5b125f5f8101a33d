#pragma once
// Template names and fields of the wheel's components: the keys, the swipe path and the preview.
namespace lantern {

class ComponentRegistry;

// "KeyParent", "Kthemes", "GUIBezierPath", "xsTextP", "xtthems".
void registerWheelComponents(ComponentRegistry& registry);

}  // namespace lantern
