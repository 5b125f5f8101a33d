#pragma once
// The drawable components of a view, and the group and clip components that shape how a subtree
// draws and takes input.
//
// Each Graphic records its draw commands in the scene pass (scene_renderer.h), in the view tree's
// sibling order, with the opacity of the canvas groups above it already multiplied in. The ui
// layer's raycast reads raycastTarget, the canvas groups (groupsInteractable / groupsBlockRaycasts)
// and the clipping masks (insideClipMasks).
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/gfx/draw_list.h"

namespace lantern {

class Sprite;

class Graphic : public Component {
 public:
  Graphic() : Component(ComponentRole::Graphic) {}
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  // Only the colour's alpha (what fades tween).
  float alpha() const { return color_.a; }
  void setAlpha(float a) { color_.a = a; }
  // Whether the input raycast may stop at this graphic.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }

  // Appends this graphic's commands; `groupAlpha` is the product of the canvas groups above.
  virtual void record(DrawList& list, float groupAlpha) const = 0;

 protected:
  Color tinted(float groupAlpha) const {
    return Color{color_.r, color_.g, color_.b, color_.a * groupAlpha};
  }

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

enum class ImageType { Simple, Filled };

// A sprite (or a plain rectangle of colour without one) stretched over the view's rectangle.
class Image : public Graphic {
 public:
  const Sprite* sprite() const { return sprite_; }
  void setSprite(const Sprite* sprite) { sprite_ = sprite; }
  // By resource path through the process's picture library; false (sprite cleared) when missing.
  bool setSprite(std::string_view resourcePath);

  ImageType type() const { return type_; }
  void setType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);  // clamped to 0..1
  // FillOrigin (horizontal, vertical) or Origin360 (radial) as an int.
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool cw) { fillClockwise_ = cw; }
  // Keep the sprite's aspect inside the rectangle (centred on it) instead of stretching.
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on) { preserveAspect_ = on; }
  // The rectangle takes the sprite's pixel size (one canvas unit per pixel).
  void setNativeSize();

  void record(DrawList& list, float groupAlpha) const override;

 private:
  const Sprite* sprite_ = nullptr;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

// Opacity and input for a whole subtree: alphas multiply down the tree (unless a group ignores
// its parents), and a group that is not interactable or does not block raycasts says so for
// everything below it.
class CanvasGroup : public Component {
 public:
  CanvasGroup() : Component(ComponentRole::Group) {}
  float alpha() const { return alpha_; }
  void setAlpha(float a) { alpha_ = a < 0 ? 0 : a > 1 ? 1 : a; }
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void setIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

// Clips the view's own graphics and its whole subtree to the view's rectangle (its axis-aligned
// bounds on the canvas). Scroll views put one on their viewport.
class RectMask : public Component {
 public:
  RectMask() : Component(ComponentRole::Mask) {}
};

// Marks the view as the top of a cached layer: the picture of everything drawn up to the end of
// its subtree — the view, its children and all that lies under them (earlier siblings, the
// parents' own graphics) — is kept by the renderer and drawn again only where something in it
// changed; what is drawn later (a swipe path, a glow) is drawn over the kept picture every frame.
// Put it on the last of the still parts. Several layers stack: a change between two of them
// redraws the upper one only. Ignored inside a RectMask's subtree (the kept picture has no clip).
class CachedLayer : public Component {
 public:
  CachedLayer() : Component(ComponentRole::Layer) {}
};

// The opacity the groups on `view` and its ancestors give it (1 without groups).
float groupAlpha(const View& view);
// False when an enabled group on the view or above is not interactable / does not block.
bool groupsInteractable(const View& view);
bool groupsBlockRaycasts(const View& view);
// Whether the view's own (first) RectMask is there and enabled.
bool hasEnabledMask(const View& view);
// Whether a canvas point lies inside every enabled RectMask on the view and its ancestors.
bool insideClipMasks(const View& view, Vec2 canvasPoint);
// The axis-aligned canvas bounds of a view's rectangle.
void worldBounds(const View& view, Vec2& min, Vec2& max);

}  // namespace lantern
