#pragma once
// The graphics components' say in raycasts, kept in one place so the input system and the
// button read the same rules.
namespace lantern {
class View;
namespace raycast_rules {

// The view has an enabled Graphic with raycastTarget on.
bool acceptsRaycast(const View& view);
// No enabled CanvasGroup on the view turns blocksRaycasts off.
bool letsRaycastsThrough(const View& view);
// The view clips its children (a scroll view's viewport): nothing outside it can be hit.
bool clipsChildren(const View& view);
// Every enabled CanvasGroup from the view up is interactable.
bool interactableInHierarchy(const View& view);

}  // namespace raycast_rules
}  // namespace lantern
