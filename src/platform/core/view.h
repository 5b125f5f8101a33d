#pragma once
// A node of the view tree: a named rectangle with ordered children and components.
//
// Views live in canvas units under the engine's root. The parent owns its children; sibling order
// is drawing order (later siblings draw on top). Game code creates views with createChild (or
// through templates), finds them by path ("day panl/day1") and destroys them with destroy(), which
// detaches the view from its parent at once and frees it at the end of the frame (see component.h
// for the hooks its components receive).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/rect_transform.h"

namespace lantern {

class Engine;

class View : public Trackable {
 public:
  const View* trackedView() const override { return this; }
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // The root's parent is null. A destroyed view keeps its old parent for its final hooks.
  View* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // Null when out of range.
  View* child(int index) const;
  const std::vector<std::unique_ptr<View>>& children() const { return children_; }
  // A path of child names separated by '/', each the first child with that name (active or
  // not). Null when a step is missing or the path is empty.
  View* find(std::string_view path) const;
  // Names from below the root down to this view, joined by '/' (for logs and scenarios).
  std::string path() const;
  bool isChildOf(const View& ancestor) const;

  // The new child is active and last among its siblings, with a centred 100x100 rect.
  View& createChild(std::string name);
  // Null means the root. Appends as the last sibling; moving under the current parent changes
  // nothing. With keepWorldPosition the view keeps its place, rotation, scale and size on the
  // canvas (its anchored position, size delta, local rotation and scale are recomputed); without
  // it keeps its own rect values as they are. Moving the root, a destroyed view, or a view under
  // itself or its own descendant is refused (and logged).
  void setParent(View* parent, bool keepWorldPosition = true);
  int siblingIndex() const;
  // Clamped to the sibling range.
  void setSiblingIndex(int index);
  void setAsFirstSibling();
  void setAsLastSibling();

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  RectTransform& rect() { return rect_; }
  const RectTransform& rect() const { return rect_; }

  template <class T, class... A>
  T& addComponent(A&&... args);
  // Destroyed components are not found.
  template <class T>
  T* getComponent() const;
  // Self first, then descendants depth-first in sibling order; views inactive in the hierarchy
  // are skipped unless includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // Self first, then up the parents.
  template <class T>
  T* getComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The components whose role is not Plain (graphics, groups, masks, touch areas), in the order
  // they were added; destroyed ones leave with them at once.
  const std::vector<Component*>& roleComponents() const { return roleComponents_; }
  // How many of them have `role`: the walks up the parents for groups and masks pass over the
  // views that have none without looking at their components.
  int roleCount(ComponentRole role) const { return roleCounts_[static_cast<std::size_t>(role)]; }

  void destroy();
  bool isDestroyed() const { return destroyed_; }
  // A persistent child of the root survives Engine::clearScreen (screen changes).
  void setPersistent(bool persistent) { persistent_ = persistent; }
  bool persistent() const { return persistent_; }
  Engine& engine() const { return *engine_; }

 private:
  friend class Engine;
  friend class Component;
  friend class RectTransform;

  View(Engine& engine, std::string name, View* parent);

  // Set while a component is being constructed, so its constructor knows its view.
  static View*& constructing();
  void attachComponent(std::unique_ptr<Component> component);
  std::unique_ptr<Component> detachComponent(Component& component);
  std::unique_ptr<View> detachFromParent();
  void updateActiveInHierarchy();
  void collectChangedActive(bool parentActive, std::vector<View*>& changed);
  void markSubtreeDestroyed();
  template <class F>
  void forEachPreOrder(bool includeInactive, F&& f) const;

  Engine* engine_;
  std::string name_;
  View* parent_;
  std::vector<std::unique_ptr<View>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Component*> roleComponents_;
  std::array<std::uint16_t, kComponentRoleCount> roleCounts_{};
  RectTransform rect_{*this};
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
};

template <class T, class... A>
T& View::addComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  View* saved = constructing();
  constructing() = this;
  auto owned = std::make_unique<T>(std::forward<A>(args)...);
  constructing() = saved;
  T& ref = *owned;
  attachComponent(std::move(owned));
  return ref;
}

template <class T>
T* View::getComponent() const {
  for (const auto& c : components_) {
    if (c->isDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class F>
void View::forEachPreOrder(bool includeInactive, F&& f) const {
  if (!includeInactive && !activeInHierarchy_) return;
  if (!f(*this)) return;
  for (const auto& c : children_) {
    c->forEachPreOrder(includeInactive, f);
  }
}

template <class T>
T* View::getComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  forEachPreOrder(includeInactive, [&](const View& v) {
    if (found) return false;
    found = v.getComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> View::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  forEachPreOrder(includeInactive, [&](const View& v) {
    for (const auto& c : v.components_) {
      if (c->isDestroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return true;
  });
  return out;
}

template <class T>
T* View::getComponentInParent() const {
  for (const View* v = this; v; v = v->parent_) {
    if (T* t = v->getComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace lantern
