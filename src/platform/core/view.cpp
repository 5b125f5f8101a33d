/*
 * Keeps the view tree consistent while views are created, moved, hidden and destroyed. Each child
 * list owns its views, while parent_ is a plain back pointer, so a move carries the owning pointer
 * from one list to another. The activity of a view is cached in activeInHierarchy_; setActive and
 * setParent both end in updateActiveInHierarchy, which brings that cache and the components' state
 * back in line. Destruction marks the whole subtree first and then hands its ownership to the
 * engine.
 */
#include "platform/core/view.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/core/engine.h"

namespace lantern {

// Returns the slot by reference so that addComponent can save, set and restore it. Restoring
// matters when a component's constructor adds a component to another view: the outer view is
// current again afterwards.
View*& View::constructing() {
  thread_local View* current = nullptr;
  return current;
}

View::View(Engine& engine, std::string name, View* parent)
    : engine_(&engine), name_(std::move(name)), parent_(parent) {
  // Copying the parent's activity is enough because activeSelf_ starts out true. A child made
  // under a destroyed parent is born destroyed, with its handles expired at once.
  if (parent_) {
    activeInHierarchy_ = parent_->activeInHierarchy_;
    destroyed_ = parent_->destroyed_;
    if (destroyed_) expireHandles();
  }
}

View::~View() = default;

View* View::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

// For "a/b" the first round takes "a" and drops two characters, the second takes "b" and stops.
// There is no backtracking: if the first "a" has no "b", a second sibling called "a" is not tried.
View* View::find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const View* at = this;
  while (at) {
    std::size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    const View* next = nullptr;
    for (const auto& c : at->children_) {
      if (c->name_ == step) {
        next = c.get();
        break;
      }
    }
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<View*>(at);
}

std::string View::path() const {
  if (!parent_) return "";
  std::string above = parent_->path();
  return above.empty() ? name_ : above + "/" + name_;
}

bool View::isChildOf(const View& ancestor) const {
  for (const View* v = parent_; v; v = v->parent_) {
    if (v == &ancestor) return true;
  }
  return false;
}

View& View::createChild(std::string name) {
  std::unique_ptr<View> owned(new View(*engine_, std::move(name), this));
  View& ref = *owned;
  children_.push_back(std::move(owned));
  return ref;
}

// Leaves parent_ set, so a destroyed view can still name its old parent. The caller must keep the
// result, because dropping it frees this view.
std::unique_ptr<View> View::detachFromParent() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<View>& v) { return v.get() == this; });
  if (it == siblings.end()) return nullptr;  // already detached (destroyed)
  std::unique_ptr<View> owned = std::move(*it);
  siblings.erase(it);
  return owned;
}

void View::setParent(View* parent, bool keepWorldPosition) {
  if (!parent) parent = &engine_->root();
  // Moving a view below itself would make the subtree own itself and cut it off from the root.
  // Null was replaced by the root above, so a null parent given to the root is caught here as
  // well.
  if (!parent_ || destroyed_ || parent->destroyed_ || parent == this || parent->isChildOf(*this)) {
    spdlog::warn("[View.setParent]: refused to move '{}' under '{}'", path(), parent->path());
    return;
  }
  if (parent == parent_) return;
  // Read before parent_ changes, since world values depend on the chain of parents.
  Vec3 worldPos = rect_.worldPosition();
  float worldRot = rect_.worldRotationZ();
  Vec3 worldScale = rect_.worldScale();
  Vec2 size = rect_.rectSize();
  std::unique_ptr<View> owned = detachFromParent();
  parent_ = parent;
  parent->children_.push_back(std::move(owned));
  rect_.markDirty();
  if (keepWorldPosition) {
    rect_.setWorldRotationZ(worldRot);
    rect_.setWorldScale(worldScale);
    rect_.setSize(size);
    rect_.setWorldPosition(worldPos);
  }
  // The new parent may differ in activity from the old one.
  updateActiveInHierarchy();
}

int View::siblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void View::setSiblingIndex(int index) {
  if (!parent_ || destroyed_) return;
  auto& siblings = parent_->children_;
  int from = siblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == to) return;
  auto first = siblings.begin();
  // With A B C D, moving index 1 to 3 rotates B C D into C D B, giving A C D B. Moving index 3 to
  // 1 gives A D B C. The other siblings keep their relative order.
  if (from < to) {
    std::rotate(first + from, first + from + 1, first + to + 1);
  } else {
    std::rotate(first + to, first + from, first + from + 1);
  }
}

void View::setAsFirstSibling() { setSiblingIndex(0); }

void View::setAsLastSibling() {
  if (parent_) setSiblingIndex(parent_->childCount() - 1);
}

void View::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  updateActiveInHierarchy();
}

// Appends parents before their children. The walk stops at a view that is itself switched off, as
// its cached value stays false whatever the parent does.
void View::collectChangedActive(bool parentActive, std::vector<View*>& changed) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;  // nothing below changes either
  activeInHierarchy_ = now;
  changed.push_back(this);
  for (const auto& c : children_) c->collectChangedActive(now, changed);
}

void View::updateActiveInHierarchy() {
  // Flags first, hooks after: a hook that looks around sees the final state of the whole subtree.
  std::vector<View*> changed;
  collectChangedActive(parent_ ? parent_->activeInHierarchy_ : true, changed);
  std::vector<Component*> components;
  for (View* v : changed) {
    if (v->destroyed_) continue;
    // A copy: a hook may add or destroy components of this view. Destroyed ones stay allocated
    // until the Destroy phase, so the pointers stay valid for the flag check.
    components.clear();
    for (const auto& c : v->components_) components.push_back(c.get());
    for (Component* c : components) {
      if (c->destroyed_) continue;
      c->refreshLiveState();
      // The flag is read again after the refresh, so routines are left running if a hook has
      // meanwhile made the view active again.
      if (!v->activeInHierarchy_ && c->routineCount_ > 0) c->stopAllRoutines();
    }
  }
}

void View::attachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.view_ = this;
  c.engine_ = engine_;
  components_.push_back(std::move(component));
  // Counted even on a destroyed view, so that the decrement in detachComponent always has a
  // matching increment.
  if (c.role() != ComponentRole::Plain) {
    roleComponents_.push_back(&c);
    ++roleCounts_[static_cast<std::size_t>(c.role())];
  }
  if (destroyed_) {
    c.destroyed_ = true;
    c.finalized_ = true;  // never awoke, so it gets no hooks at all
    c.expireHandles();
    return;
  }
  engine_->registerComponent(c);
  c.refreshLiveState();
}

std::unique_ptr<Component> View::detachComponent(Component& component) {
  auto it =
      std::find_if(components_.begin(), components_.end(),
                   [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
  if (it == components_.end()) return nullptr;
  // Both role records must change together with components_, because roleComponents_ holds plain
  // pointers that would dangle once the component is freed.
  if (component.role() != ComponentRole::Plain) {
    roleComponents_.erase(std::find(roleComponents_.begin(), roleComponents_.end(), &component));
    --roleCounts_[static_cast<std::size_t>(component.role())];
  }
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  return owned;
}

void View::markSubtreeDestroyed() {
  destroyed_ = true;
  expireHandles();
  for (const auto& c : components_) {
    // A component destroyed earlier on its own is not marked a second time.
    if (!c->destroyed_) c->markDestroyed();
  }
  for (const auto& child : children_) child->markSubtreeDestroyed();
}

void View::destroy() {
  if (destroyed_) return;
  if (!parent_) {
    spdlog::warn("[View.destroy]: the root view is never destroyed");
    return;
  }
  // Marking comes before detaching, so the engine receives a subtree in which each view already
  // reports itself destroyed.
  markSubtreeDestroyed();
  engine_->bury(detachFromParent());
}

}  // namespace lantern
