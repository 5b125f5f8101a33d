#pragma once
// The scene pass: the view tree turned into a draw list, once per frame in the engine's Render
// phase, and handed to the renderer.
//
// Drawing order is the tree's order: a view's own graphics (in the order they were added), then
// its children in sibling order. Views inactive in the hierarchy and disabled components are
// skipped; canvas-group opacity multiplies down the tree; a RectMask clips its view and subtree.
//
// Wiring, once at start-up:
//   ChosenRenderer out = createRenderer({RendererKind::Window, 540, 960});
//   SceneRenderer scene(engine, *out.renderer);   // draws in every frame's Render phase
//   ...
//   out.renderer->saveScreenshot(path);           // PNG of the last finished frame
#include "platform/core/event_list.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/renderer.h"

namespace lantern {

class Engine;
class View;

// Records the subtree under `root` (root included) into `out` (appending).
void recordScene(const View& root, DrawList& out);

class SceneRenderer {
 public:
  // Hooks itself into the engine's Render phase; removes the hook when destroyed, so it must go
  // before the engine and the renderer do.
  SceneRenderer(Engine& engine, Renderer& renderer);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  Color clearColor() const { return clear_; }
  void setClearColor(Color c) { clear_ = c; }

  // Sizes the root canvas to the renderer's mapping, records and draws one frame. The Render
  // hook calls this; tests and the screenshot command may call it directly.
  void renderNow();

  // On by default. Off, the Render phase only fits the canvas: for a headless run, where nothing
  // looks at a frame but a screenshot, and that records the scene itself.
  void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
  bool drawEveryFrame() const { return drawEveryFrame_; }

  // Sizes the root view to the canvas of the renderer's current output (the window may have
  // been resized). Done on construction and before every frame.
  void fitCanvas();

  // The list drawn by the last frame.
  const DrawList& lastDrawList() const { return list_; }
  Renderer& renderer() { return renderer_; }

 private:
  Engine& engine_;
  Renderer& renderer_;
  SubscriptionId hook_ = 0;
  Color clear_ = Color::black();
  DrawList list_;
  bool drawEveryFrame_ = true;
  bool prefetched_ = false;
};

}  // namespace lantern
