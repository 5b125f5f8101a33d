/*
 * Records images as quads and answers what the groups and masks around a view do to it.
 * Image::record takes the colour with the group opacity already multiplied in and the corners from
 * the view's rectangle. The group and mask queries start at the view itself and climb through its
 * parents, finding components by role and checking the role count first, so views without one are
 * passed quickly.
 */
#include "platform/gfx/graphic.h"

#include <algorithm>

#include "platform/core/view.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/sprite.h"

namespace lantern {

bool Image::setSprite(std::string_view resourcePath) {
  sprite_ = graphicsAssets().sprites().sprite(resourcePath);
  return sprite_ != nullptr;
}

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::setNativeSize() {
  if (sprite_) view().rect().setSize(sprite_->size());
}

void Image::record(DrawList& list, float groupAlpha) const {
  const Color c = tinted(groupAlpha);
  // An image that would be invisible adds no command at all; the same goes for a filled one with
  // amount 0 below.
  if (c.a <= 0) return;
  QuadCommand q;
  q.sprite = sprite_;
  q.color = c;
  const RectTransform& rt = view().rect();
  // A 50 by 50 sprite in a 200 by 100 rectangle is drawn 100 by 100 about its centre. The fit is
  // made in local space and the corners are converted afterwards, so the view's rotation and scale
  // still apply.
  if (preserveAspect_ && sprite_ && sprite_->size().x > 0 && sprite_->size().y > 0) {
    const Rect r = rt.localRect();
    const float spriteAspect = sprite_->size().x / sprite_->size().y;
    float w = r.width, h = r.height;
    if (h > 0 && w / h > spriteAspect) {
      w = h * spriteAspect;
    } else if (spriteAspect > 0) {
      h = w / spriteAspect;
    }
    const Vec2 centre = r.center();
    const Vec2 lo{centre.x - w / 2, centre.y - h / 2}, hi{centre.x + w / 2, centre.y + h / 2};
    q.corners = {rt.localToWorld(lo), rt.localToWorld(Vec2{lo.x, hi.y}), rt.localToWorld(hi),
                 rt.localToWorld(Vec2{hi.x, lo.y})};
  } else {
    q.corners = rt.worldCorners();
  }
  if (type_ == ImageType::Filled) {
    q.fill = QuadFill{true, fillMethod_, fillAmount_, fillOrigin_, fillClockwise_};
    if (fillAmount_ <= 0) return;
  }
  list.quad(q, &view());
}

bool hasEnabledMask(const View& view) {
  // The first live mask decides, as getComponent would find it.
  if (view.roleCount(ComponentRole::Mask) == 0) return false;
  for (const Component* c : view.roleComponents()) {
    if (c->role() == ComponentRole::Mask && !c->isDestroyed()) return c->enabled();
  }
  return false;
}

// Opacity 0.5 on the view and 0.8 on its parent give 0.4, or 0.5 if the view's group ignores its
// parents. That flag ends the climb only after the other groups on the same view have been
// counted.
float groupAlpha(const View& view) {
  float alpha = 1;
  for (const View* v = &view; v; v = v->parent()) {
    if (v->roleCount(ComponentRole::Group) == 0) continue;
    bool stop = false;
    for (const Component* c : v->roleComponents()) {
      if (c->role() != ComponentRole::Group || !c->enabled() || c->isDestroyed()) continue;
      // The cast is unchecked: a component with the Group role must be a CanvasGroup.
      const auto* g = static_cast<const CanvasGroup*>(c);
      alpha *= g->alpha();
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) break;
  }
  return alpha;
}

namespace {
// True when pred holds for every group that counts, and so also when there are none. It skips and
// stops exactly as groupAlpha does; keep the two alike, or opacity and input would follow
// different groups.
template <class Pred>
bool allGroups(const View& view, Pred pred) {
  for (const View* v = &view; v; v = v->parent()) {
    if (v->roleCount(ComponentRole::Group) == 0) continue;
    bool stop = false;
    for (const Component* c : v->roleComponents()) {
      if (c->role() != ComponentRole::Group || !c->enabled() || c->isDestroyed()) continue;
      const auto* g = static_cast<const CanvasGroup*>(c);
      if (!pred(*g)) return false;
      stop = stop || g->ignoreParentGroups();
    }
    if (stop) break;
  }
  return true;
}
}  // namespace

bool groupsInteractable(const View& view) {
  return allGroups(view, [](const CanvasGroup& g) { return g.interactable(); });
}
bool groupsBlockRaycasts(const View& view) {
  return allGroups(view, [](const CanvasGroup& g) { return g.blocksRaycasts(); });
}

// For a rotated view the box is larger than the rectangle: a square of side 100 turned by 45
// degrees gives about 141 each way.
void worldBounds(const View& view, Vec2& min, Vec2& max) {
  const auto corners = view.rect().worldCorners();
  min = max = corners[0];
  for (const Vec2& p : corners) {
    min = Vec2{std::min(min.x, p.x), std::min(min.y, p.y)};
    max = Vec2{std::max(max.x, p.x), std::max(max.y, p.y)};
  }
}

// Points on an edge count as inside. A group that ignores its parents does not end this climb, so
// masks further up still apply.
bool insideClipMasks(const View& view, Vec2 p) {
  for (const View* v = &view; v; v = v->parent()) {
    if (!hasEnabledMask(*v)) continue;
    Vec2 lo, hi;
    worldBounds(*v, lo, hi);
    if (p.x < lo.x || p.y < lo.y || p.x > hi.x || p.y > hi.y) return false;
  }
  return true;
}

}  // namespace lantern
