#pragma once
// The one place a backend is chosen. Asking for a window falls back to the offscreen renderer
// when there is no display, and that to the null renderer when SDL cannot draw at all; every
// choice and fallback is logged once, so a headless run says why it is headless. Each renderer
// comes with its canvas fit chosen for its output size (Renderer::fitToOutput).
#include <memory>

#include "platform/gfx/renderer.h"

namespace lantern {

enum class RendererKind { Window, Offscreen, Null };

struct RendererRequest {
  RendererKind kind = RendererKind::Window;
  int width = 540, height = 960;  // window points, or offscreen pixels
  bool vsync = true;
};

struct ChosenRenderer {
  std::unique_ptr<Renderer> renderer;
  RendererKind kind = RendererKind::Null;
};

ChosenRenderer createRenderer(const RendererRequest& request);

}  // namespace lantern
