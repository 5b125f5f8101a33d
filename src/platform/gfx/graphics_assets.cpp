/*
 * Builds the process-wide sprite and font libraries on first use and keeps them in one static slot
 * until a reset drops them, so that the next call builds new ones from the source chosen then.
 */
#include "platform/gfx/graphics_assets.h"

#include <memory>

#include "platform/platform.h"
#include "platform/res/resources.h"

namespace lantern {

namespace {

struct AssetsSlot {
  std::unique_ptr<Resources> fallback;
  const Resources* chosen = nullptr;
  // Declared last so that it is destroyed first, while the fallback it may read through still
  // exists.
  std::unique_ptr<GraphicsAssets> assets;
};

AssetsSlot& slot() {
  static AssetsSlot s;
  return s;
}

}  // namespace

GraphicsAssets::GraphicsAssets(const Resources* resources)
    : sprites_(resources), fonts_(resources) {}

GraphicsAssets& graphicsAssets() {
  AssetsSlot& s = slot();
  if (!s.assets) {
    const Resources* r = s.chosen ? s.chosen : platform().resources;
    if (!r) {
      if (!s.fallback) s.fallback = std::make_unique<Resources>(defaultResourceRoot());
      r = s.fallback.get();
    }
    s.assets = std::make_unique<GraphicsAssets>(r);
  }
  return *s.assets;
}

void resetGraphicsAssets(const Resources* resources) {
  AssetsSlot& s = slot();
  s.assets.reset();
  s.chosen = resources;
}

}  // namespace lantern
