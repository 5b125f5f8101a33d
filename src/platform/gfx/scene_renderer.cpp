#include "platform/gfx/scene_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/graphics_assets.h"

namespace lantern {

namespace {

// `clipDepth`: how many clips are open around the view (a layer is kept only outside them all).
void visit(const View& view, float alpha, int clipDepth, DrawList& out) {
  if (!view.activeSelf() || view.isDestroyed()) return;
  const std::vector<Component*>& roles = view.roleComponents();
  bool clips = false, layer = false;
  for (const Component* c : roles) {
    if (c->isDestroyed() || !c->enabled()) continue;
    if (c->role() == ComponentRole::Group) {
      const auto* g = static_cast<const CanvasGroup*>(c);
      alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
    } else if (c->role() == ComponentRole::Mask) {
      clips = true;
    } else if (c->role() == ComponentRole::Layer) {
      layer = true;
    }
  }
  if (clips) {
    Vec2 lo, hi;
    worldBounds(view, lo, hi);
    out.pushClip(lo, hi, &view);
  }
  for (const Component* c : roles) {
    if (c->role() != ComponentRole::Graphic || c->isDestroyed() || !c->enabled()) continue;
    static_cast<const Graphic*>(c)->record(out, alpha);
  }
  const int inner = clipDepth + (clips ? 1 : 0);
  for (const auto& child : view.children()) visit(*child, alpha, inner, out);
  if (clips) out.popClip(&view);
  if (layer && clipDepth == 0) out.markLayer(&view);
}

}  // namespace

void recordScene(const View& root, DrawList& out) {
  // Groups above the starting view count too (recording a panel alone draws it as it shows).
  const float alpha = root.parent() ? groupAlpha(*root.parent()) : 1.0f;
  visit(root, alpha, 0, out);
}

SceneRenderer::SceneRenderer(Engine& engine, Renderer& renderer)
    : engine_(engine), renderer_(renderer) {
  hook_ = engine_.addPhaseHook(Phase::Render, [this] {
    if (drawEveryFrame_) {
      renderNow();
    } else {
      fitCanvas();
    }
  });
  fitCanvas();  // layouts built before the first frame already see the screen's canvas
}

void SceneRenderer::fitCanvas() {
  const CanvasMapping m = renderer_.mapping();
  RectTransform& root = engine_.root().rect();
  if (m.canvasSize.x > 0 && m.canvasSize.y > 0 && !(root.rectSize() == m.canvasSize)) {
    root.setSize(m.canvasSize);
    // What lays itself out from the canvas size (the level screen's fit) does so in its next
    // update: a frame must come even if nothing else moves.
    engine_.requestFrame();
  }
}

SceneRenderer::~SceneRenderer() { engine_.removePhaseHook(Phase::Render, hook_); }

void SceneRenderer::renderNow() {
  fitCanvas();
  list_.clear();
  recordScene(engine_.root(), list_);
  renderer_.beginFrame(clear_);
  renderer_.submit(list_);
  renderer_.endFrame();
  if (!prefetched_ && renderer_.drawsPixels()) {
    // The first frame decoded what it shows; the rest of the screen's pictures follow off the
    // main thread, ready before a panel needs them.
    prefetched_ = true;
    graphicsAssets().sprites().prefetchPixels();
  }
}

}  // namespace lantern
