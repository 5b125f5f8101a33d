/*
 * Tries the requested backend and steps down from window to offscreen to null, so the caller gets
 * a renderer in every case. The kind returned with it names the backend that was made, which may
 * not be the one asked for.
 */
#include "platform/gfx/renderer_factory.h"

#include <spdlog/spdlog.h>

#include "platform/gfx/sdl_renderer.h"

namespace lantern {

namespace {

ChosenRenderer fitted(ChosenRenderer chosen) {
  chosen.renderer->fitToOutput();
  return chosen;
}

}  // namespace

ChosenRenderer createRenderer(const RendererRequest& request) {
  RendererKind kind = request.kind;
  if (kind == RendererKind::Window) {
    SdlWindowRenderer::Options options;
    options.width = request.width;
    options.height = request.height;
    options.vsync = request.vsync;
    auto window = std::make_unique<SdlWindowRenderer>(options);
    if (window->ok()) {
      spdlog::info("[Renderer] window {}x{}", request.width, request.height);
      return fitted({std::move(window), RendererKind::Window});
    }
    spdlog::warn("[Renderer] no window could be opened; drawing offscreen instead");
    // Lets the next block run; the failed window is destroyed as this one ends, before the
    // offscreen renderer is made.
    kind = RendererKind::Offscreen;
  }
  if (kind == RendererKind::Offscreen) {
    auto offscreen = std::make_unique<OffscreenRenderer>(request.width, request.height);
    if (offscreen->ok()) {
      spdlog::info("[Renderer] offscreen {}x{}", request.width, request.height);
      return fitted({std::move(offscreen), RendererKind::Offscreen});
    }
    spdlog::warn("[Renderer] offscreen drawing unavailable; nothing will be drawn");
  }
  spdlog::info("[Renderer] null renderer");
  // Takes the requested size, so the canvas mapping has an output to work from.
  return fitted({std::make_unique<NullRenderer>(
                     Vec2{static_cast<float>(request.width), static_cast<float>(request.height)}),
                 RendererKind::Null});
}

}  // namespace lantern
