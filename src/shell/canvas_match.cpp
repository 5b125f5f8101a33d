/*
 * Sets one shared scaling rule on the renderer and passes the resulting canvas mapping on to
 * input.
 */
#include "shell/canvas_match.h"

#include "platform/gfx/renderer.h"
#include "platform/platform.h"
#include "platform/ui/input.h"

namespace lantern {

float CanvasMatch::matchFor(float width, float height) {
  return width > height * kRule.tallAspect ? kRule.wideMatch : kRule.tallMatch;
}

void CanvasMatch::apply() {
  Renderer* renderer = platform().renderer;
  if (!renderer) return;
  if (renderer->scaler().rule() == kRule) return;
  renderer->scaler().setRule(kRule);
  renderer->fitToOutput();
  // Read after fitToOutput(), so that input receives the new fit's mapping.
  if (InputSystem* input = platform().input) input->setCanvasMapping(renderer->mapping());
}

}  // namespace lantern
