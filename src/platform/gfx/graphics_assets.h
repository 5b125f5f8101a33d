#pragma once
// The picture and font libraries of this process.
//
// Images and texts look their sprites and fonts up by resource path while templates fill them,
// long before any renderer exists, so the libraries live beside the engine rather than inside a
// backend. They read through platform().resources when start-up has set it, else through the
// shipped assets folder. Tests point them elsewhere with setResources or start clean with
// resetGraphicsAssets().
#include "platform/gfx/font.h"
#include "platform/gfx/sprite.h"

namespace lantern {

class GraphicsAssets {
 public:
  explicit GraphicsAssets(const Resources* resources);
  SpriteLibrary& sprites() { return sprites_; }
  FontLibrary& fonts() { return fonts_; }

 private:
  SpriteLibrary sprites_;
  FontLibrary fonts_;
};

GraphicsAssets& graphicsAssets();
// Drops every loaded picture and font; the next graphicsAssets() reads through `resources`
// (null: the platform's resources, else the shipped assets). Nothing may still draw old pointers.
void resetGraphicsAssets(const Resources* resources = nullptr);

}  // namespace lantern
