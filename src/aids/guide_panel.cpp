/*
 * Keeps a stack of borrowed views: lift() records a view's parent and sibling index before its
 * first move, and the give-back methods take those records out and replay them through restore().
 */
#include "aids/guide_panel.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/core/view.h"

namespace lantern {

void GuidePanel::lift(View& v, View* under, bool keepWorldPosition) {
  View* target = under ? under : &view();
  // A second lift adds no record, so restore() also uses the first call's keepWorldPosition.
  if (!isLifted(v)) {
    if (!v.parent()) return;
    lifted_.push_back({Weak<View>(&v), Weak<View>(v.parent()), v.siblingIndex(), keepWorldPosition});
  }
  v.setParent(target, keepWorldPosition);
  v.setAsLastSibling();
}

bool GuidePanel::restore(const Lifted& l) {
  View* v = l.view.get();
  View* home = l.home.get();
  if (!v || !home || v->isDestroyed() || home->isDestroyed()) return false;
  v->setParent(home, l.keepWorldPosition);
  v->setSiblingIndex(l.index);
  return true;
}

bool GuidePanel::giveBack(View& v) {
  auto it = std::find_if(lifted_.begin(), lifted_.end(),
                         [&](const Lifted& l) { return l.view.get() == &v; });
  if (it == lifted_.end()) return false;
  const Lifted l = *it;
  lifted_.erase(it);
  return restore(l);
}

void GuidePanel::giveBackAll() {
  while (!lifted_.empty()) {
    // Indexes hold only in reverse order: lifting siblings A then B from the front records 0 for
    // both, so B must return to 0 before A does to give A, B again.
    const Lifted l = lifted_.back();
    lifted_.pop_back();
    restore(l);
  }
}

bool GuidePanel::isLifted(const View& v) const {
  return std::any_of(lifted_.begin(), lifted_.end(),
                     [&](const Lifted& l) { return l.view.get() == &v; });
}

void GuidePanel::onDisable() {
  if (!lifted_.empty()) {
    spdlog::info("[GuidePanel]: '{}' hidden with {} lifted view(s); they go back first",
                 view().name(), lifted_.size());
    giveBackAll();
  }
  tanchuang::onDisable();
}

}  // namespace lantern
