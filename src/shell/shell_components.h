#pragma once
// The shell's component types for the templates: "LanguageText" (fields "File", "Key"),
// "PlaySound", "BgmController", the screen fitters "CanvasMatch" and "GameMatch", the start-up
// screen "Splash", the panel preloader "PreLoading" (fields "preTrans": resource paths of panel
// templates, "GlobalandTime": names) and the option panels.
namespace lantern {

class ComponentRegistry;

void registerShellComponents(ComponentRegistry& registry);

}  // namespace lantern
