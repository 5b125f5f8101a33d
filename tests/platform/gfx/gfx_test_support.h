#pragma once
// Shared set-up for the graphics tests: headless SDL, the fixture pictures and the shipped fonts.
#include <cstdlib>

#include "platform/gfx/renderer.h"
#include "platform/res/resources.h"

namespace lantern::testing {

inline void useHeadlessVideo() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

inline const Resources& fixtureResources() {
  static const Resources r("tests/fixtures/gfx");
  return r;
}
inline const Resources& shippedResources() {
  static const Resources r("assets/Resources");
  return r;
}

inline bool near(PixelBuffer::Rgba p, int r, int g, int b, int tolerance = 8) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
         std::abs(p.b - b) <= tolerance;
}

// Pixels in [x0,x1) x [y0,y1) that differ from the background colour.
inline int inkPixels(const PixelBuffer& px, int x0, int y0, int x1, int y1, PixelBuffer::Rgba bg) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const auto p = px.at(x, y);
      if (std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 30) ++n;
    }
  }
  return n;
}

}  // namespace lantern::testing
