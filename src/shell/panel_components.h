#pragma once
// Registers the panel framework's template types: "PreLoading" (fields "preTrans": resource paths
// of panel templates, "GlobalandTime": names), "theme_Pause".
namespace lantern {

class ComponentRegistry;

void registerPanelComponents(ComponentRegistry& registry);

}  // namespace lantern
