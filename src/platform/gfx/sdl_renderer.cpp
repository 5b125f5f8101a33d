#include "platform/gfx/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/gfx/font.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/window_manager.h"

namespace lantern {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color sdlColor(Color c) {
  return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Cached entries not drawn for this many frames are dropped.
constexpr std::uint64_t kEvictAfterFrames = 300;

}  // namespace

bool savePng(const PixelBuffer& pixels, const std::filesystem::path& file) {
  if (pixels.empty()) {
    spdlog::warn("[Screenshot] {}: nothing to save (no pixels)", file.string());
    return false;
  }
  // The surface borrows the caller's bytes without copying them, hence the const_cast; the pixels
  // must outlive it, and freeing it leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()),
                                                      pixels.width, pixels.height, 32,
                                                      pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    spdlog::warn("[Screenshot] {}: {}", file.string(), SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(s, file.string().c_str()) == 0;
  if (!ok) spdlog::warn("[Screenshot] {}: {}", file.string(), IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

SdlRendererBase::~SdlRendererBase() { dropTextures(); }

// The caches are emptied while the old renderer still exists, so callers must attach null before
// they destroy it. With null attached, beginFrame(), submit() and the pixel read do nothing.
void SdlRendererBase::attach(SDL_Renderer* renderer) {
  dropTextures();
  renderer_ = renderer;
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The triangle work-arounds below are for SDL's software rasteriser only; a GPU renderer
  // draws the quads as given.
  SDL_RendererInfo info{};
  softwareRaster_ = !renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
                    (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlRendererBase::dropTextures() {
  dropLayers();
  for (auto& [key, e] : sprites_) {
    if (e.texture) SDL_DestroyTexture(e.texture);
  }
  for (auto& [key, e] : texts_) {
    if (e.fill.texture) SDL_DestroyTexture(e.fill.texture);
    if (e.outline.texture) SDL_DestroyTexture(e.outline.texture);
  }
  for (auto& [key, e] : scaled_) {
    if (e.texture) SDL_DestroyTexture(e.texture);
  }
  for (auto& [key, e] : turned_) {
    if (e.texture) SDL_DestroyTexture(e.texture);
  }
  turned_.clear();
  sprites_.clear();
  texts_.clear();
  scaled_.clear();
}

void SdlRendererBase::endFrameHousekeeping() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = turned_.begin(); it != turned_.end();) {
    // A turned picture seen in one frame only was moving: nothing will ask for it again.
    const bool once = !it->second.texture && it->second.lastUsed == it->second.firstSeen;
    if (frame_ - it->second.lastUsed > (once ? 1 : kEvictAfterFrames)) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = turned_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.fill.lastUsed > kEvictAfterFrames) {
      if (it->second.fill.texture) SDL_DestroyTexture(it->second.fill.texture);
      if (it->second.outline.texture) SDL_DestroyTexture(it->second.outline.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRendererBase::beginFrame(Color clear) {
  frameClear_ = clear;
  // Cleared with the first draw: a frame whose top cached layer is copied over the output needs
  // no clear under it.
  clearPending_ = true;
}

void SdlRendererBase::clearNow() {
  if (!clearPending_ || !renderer_) return;
  clearPending_ = false;
  const Color clear = frameClear_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Color c = sdlColor(clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  if (!damage_) {
    SDL_RenderClear(renderer_);
    return;
  }
  // A clear ignores the clip rectangle; a fill does not.
  const SDL_Rect r{damage_->x, damage_->y, damage_->w, damage_->h};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

bool SdlRendererBase::commandBounds(const DrawCommand& command, const CanvasMapping& m,
                                    ClipRect& out) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  auto add = [&](Vec2 p) {
    x0 = any ? std::min(x0, p.x) : p.x;
    y0 = any ? std::min(y0, p.y) : p.y;
    x1 = any ? std::max(x1, p.x) : p.x;
    y1 = any ? std::max(y1, p.y) : p.y;
    any = true;
  };
  float grow = 2;  // rounding and smoothing reach a pixel or two past the exact shape
  if (const auto* q = std::get_if<QuadCommand>(&command.payload)) {
    for (Vec2 c : q->corners) add(m.canvasToPixel(c));
    if (reachesBars(*q, m)) {
      // It paints the side bars too: a change to it changes them.
      add(Vec2{0, y0});
      add(Vec2{outputSize().x, y0});
    }
  } else if (const auto* p = std::get_if<PolylineCommand>(&command.payload)) {
    for (Vec2 c : p->points) add(m.canvasToPixel(c));
    grow += p->width * 0.5f * m.scale;
  } else if (std::holds_alternative<LayerMarkCommand>(command.payload)) {
    out = ClipRect{0, 0, 0, 0};  // draws nothing; what it keeps is compared command by command
    return true;
  } else if (const auto* t = std::get_if<TextCommand>(&command.payload)) {
    const int px = static_cast<int>(std::lround(t->fontSize * m.scale));
    const int outlinePx =
        t->outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(t->outlineWidth * m.scale)))
                            : 0;
    const TextEntry* e = t->font && !t->text.empty() && px >= 1 ? textTexture(*t, px, outlinePx)
                                                                 : nullptr;
    if (e && e->fill.texture) {
      // The line's box (with its outline), turned about its top-left corner as it is drawn.
      const Vec2 at = m.canvasToPixel(t->topLeft);
      const float w = static_cast<float>(e->fill.width), h = static_cast<float>(e->fill.height);
      const float a = t->rotation * std::numbers::pi_v<float> / 180.0f;
      const float cs = std::cos(a), sn = std::sin(a);
      const float o = static_cast<float>(outlinePx);
      for (Vec2 c : {Vec2{-o, -o}, Vec2{w + o, -o}, Vec2{w + o, h + o}, Vec2{-o, h + o}}) {
        add(Vec2{at.x + c.x * cs + c.y * sn, at.y - c.x * sn + c.y * cs});
      }
    }
  } else {
    return false;
  }
  if (!any) {
    out = ClipRect{0, 0, 0, 0};
    return true;
  }
  const int ix0 = static_cast<int>(std::floor(x0 - grow)), iy0 = static_cast<int>(std::floor(y0 - grow));
  const int ix1 = static_cast<int>(std::ceil(x1 + grow)), iy1 = static_cast<int>(std::ceil(y1 + grow));
  out = ClipRect{ix0, iy0, ix1 - ix0, iy1 - iy0};
  return true;
}

void SdlRendererBase::submit(const DrawList& list) {
  if (!renderer_) return;
  const CanvasMapping m = mapping();
  const std::vector<DrawCommand>& all = list.commands();
  marks_.clear();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (std::holds_alternative<LayerMarkCommand>(all[i].payload)) marks_.push_back(i);
  }
  // Layers beyond the ones this frame marks are not needed any more.
  while (layers_.size() > marks_.size()) {
    if (layers_.back().texture) SDL_DestroyTexture(layers_.back().texture);
    layers_.pop_back();
  }
  if (marks_.empty()) {
    clearNow();
    drawRun(all.data(), all.data() + all.size(), m, damage_);
    return;
  }
  layers_.resize(marks_.size());
  const Vec2 size = outputSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  std::optional<ClipRect> below = ClipRect{0, 0, 0, 0};  // what changed under the layer built last
  std::size_t from = 0;
  for (std::size_t k = 0; k < marks_.size(); ++k) {
    Layer& layer = layers_[k];
    const DrawCommand* begin = all.data() + from;
    const DrawCommand* end = all.data() + marks_[k];
    from = marks_[k] + 1;
    const bool fresh = !layer.texture || layer.width != w || layer.height != h ||
                       !(layer.viewport == m.viewport) || layer.scale != m.scale ||
                       (k == 0 && !(layer.clear == frameClear_));
    if (fresh) {
      if (layer.texture) SDL_DestroyTexture(layer.texture);
      layer = Layer{};
      // In the output's own format: drawing into it blends as drawing onto the output does, and
      // copying it back is a plain copy of rows.
      layer.texture = SDL_CreateTexture(renderer_, layerFormat(), SDL_TEXTUREACCESS_TARGET,
                                        std::max(1, w), std::max(1, h));
      if (!layer.texture) {
        if (!warnedLayer_) spdlog::warn("[Renderer] no texture for a cached layer: {}", SDL_GetError());
        warnedLayer_ = true;
        layers_.resize(k);
        break;
      }
      SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_NONE);
      layer.width = w;
      layer.height = h;
      layer.viewport = m.viewport;
      layer.scale = m.scale;
      layer.clear = frameClear_;
    }
    // Only where its own commands or the picture under it changed.
    std::optional<ClipRect> box = std::nullopt;
    if (!fresh) {
      box = changedBox(layer.commands, std::span<const DrawCommand>(begin, end), m);
      if (box && below) box = unite(*box, *below);
      if (!below) box = std::nullopt;
    }
    below = box;
    if (box && (box->w <= 0 || box->h <= 0)) {
      ++layerReuses_;
      continue;
    }
    SDL_SetRenderTarget(renderer_, layer.texture);
    const SDL_Rect r = box ? SDL_Rect{box->x, box->y, box->w, box->h} : SDL_Rect{0, 0, w, h};
    SDL_RenderSetClipRect(renderer_, &r);
    if (k == 0) {
      const SDL_Color c = sdlColor(frameClear_);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer_, &r);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
      SDL_RenderCopy(renderer_, layers_[k - 1].texture, &r, &r);
    }
    drawRun(begin, end, m, box);
    layer.commands.assign(begin, end);
    ++layerRedraws_;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  if (layers_.empty()) {
    clearNow();
    drawRun(all.data(), all.data() + all.size(), m, damage_);
    return;
  }
  clearPending_ = false;  // the copy below covers every pixel a clear would
  // The screen: the top layer's picture, then what lies over it.
  const SDL_Rect whole{0, 0, w, h};
  const SDL_Rect r = damage_ ? SDL_Rect{damage_->x, damage_->y, damage_->w, damage_->h} : whole;
  SDL_RenderSetClipRect(renderer_, &r);
  SDL_RenderCopy(renderer_, layers_.back().texture, &r, &r);
  const std::size_t rest = marks_[layers_.size() - 1] + 1;
  drawRun(all.data() + rest, all.data() + all.size(), m, damage_);
}

std::size_t SdlRendererBase::cachedTurnedPictures() const {
  return static_cast<std::size_t>(std::count_if(turned_.begin(), turned_.end(),
                                                [](const auto& e) { return e.second.texture; }));
}

std::uint32_t SdlRendererBase::layerFormat() const { return SDL_PIXELFORMAT_ARGB8888; }

std::uint32_t SdlWindowRenderer::layerFormat() const {
  const Uint32 unknown = SDL_PIXELFORMAT_UNKNOWN;
  const Uint32 f = window_ ? SDL_GetWindowPixelFormat(window_) : unknown;
  return f == unknown ? static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888) : f;
}

void SdlRendererBase::dropLayers() {
  for (Layer& layer : layers_) {
    if (layer.texture) SDL_DestroyTexture(layer.texture);
  }
  layers_.clear();
}

SdlRendererBase::ClipRect SdlRendererBase::unite(const ClipRect& a, const ClipRect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return ClipRect{x0, y0, x1 - x0, y1 - y0};
}

std::optional<SdlRendererBase::ClipRect> SdlRendererBase::changedBox(
    std::span<const DrawCommand> before, std::span<const DrawCommand> now, const CanvasMapping& m) {
  // Walks both runs in step: a command in both, in the same order, draws the same pixels; what
  // was added, removed or changed is damage. Outside the box around the damage every pixel comes
  // from the same commands in the same order, so it keeps what it showed.
  constexpr std::size_t kLookAhead = 16;
  ClipRect box{0, 0, 0, 0};
  bool whole = false;
  auto damage = [&](const DrawCommand& c) {
    ClipRect b;
    if (!commandBounds(c, m, b)) {
      whole = true;  // a clip that moved changes what everything inside it shows
      return;
    }
    box = unite(box, b);
  };
  std::size_t i = 0, j = 0;
  while ((i < before.size() || j < now.size()) && !whole) {
    if (i < before.size() && j < now.size() && before[i].payload == now[j].payload) {
      ++i, ++j;
      continue;
    }
    std::size_t removed = 0, added = 0;
    for (std::size_t d = 1; d <= kLookAhead && !removed && !added; ++d) {
      if (j < now.size() && i + d < before.size() && before[i + d].payload == now[j].payload) {
        removed = d;
      } else if (i < before.size() && j + d < now.size() &&
                 before[i].payload == now[j + d].payload) {
        added = d;
      }
    }
    if (removed) {
      while (removed--) damage(before[i++]);
    } else if (added) {
      while (added--) damage(now[j++]);
    } else {
      if (i < before.size()) damage(before[i++]);
      if (j < now.size()) damage(now[j++]);
    }
  }
  if (whole) return std::nullopt;
  const Vec2 size = outputSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  const int x0 = std::max(0, box.x), y0 = std::max(0, box.y);
  const int x1 = std::min(w, box.x + box.w), y1 = std::min(h, box.y + box.h);
  if (box.w <= 0 || box.h <= 0 || x1 <= x0 || y1 <= y0) return ClipRect{0, 0, 0, 0};
  return ClipRect{x0, y0, x1 - x0, y1 - y0};
}

void SdlRendererBase::drawRun(const DrawCommand* begin, const DrawCommand* end,
                              const CanvasMapping& m, std::optional<ClipRect> box) {
  // Everything stays inside the canvas viewport (the bars of a letter-boxed canvas stay clear),
  // and inside the box when only part of the output is drawn again.
  base_ = ClipRect{
      static_cast<int>(std::floor(m.viewport.x)), static_cast<int>(std::floor(m.viewport.y)),
      static_cast<int>(std::ceil(m.viewport.w)), static_cast<int>(std::ceil(m.viewport.h))};
  runBox_ = box;
  if (box) {
    const int x0 = std::max(base_.x, box->x), y0 = std::max(base_.y, box->y);
    const int x1 = std::min(base_.x + base_.w, box->x + box->w);
    const int y1 = std::min(base_.y + base_.h, box->y + box->h);
    base_ = ClipRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  clips_.clear();
  applyClip();
  for (const DrawCommand* cmd = begin; cmd != end; ++cmd) {
    if (const auto* clip = std::get_if<ClipPushCommand>(&cmd->payload)) {
      pushClip(*clip, m);
      continue;
    }
    if (std::holds_alternative<ClipPopCommand>(cmd->payload)) {
      popClip();
      continue;
    }
    if (clippedAway_) continue;
    // What lies wholly outside the clip (most of the screen when only a small box is drawn
    // again) is not handed to SDL at all: even clipped away, every call costs it a command.
    ClipRect bounds;
    const ClipRect& clip = clips_.empty() ? base_ : clips_.back();
    if (commandBounds(*cmd, m, bounds) &&
        (bounds.w <= 0 || bounds.h <= 0 || bounds.x >= clip.x + clip.w ||
         bounds.x + bounds.w <= clip.x || bounds.y >= clip.y + clip.h ||
         bounds.y + bounds.h <= clip.y)) {
      continue;
    }
    if (const auto* q = std::get_if<QuadCommand>(&cmd->payload)) {
      drawQuad(*q, m);
    } else if (const auto* t = std::get_if<TextCommand>(&cmd->payload)) {
      drawText(*t, m);
    } else if (const auto* p = std::get_if<PolylineCommand>(&cmd->payload)) {
      drawPolyline(*p, m);
    }
  }
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  clippedAway_ = false;
}

void SdlRendererBase::extendIntoBars(const QuadCommand& q, const TextureEntry* tex, float u0,
                                     float v0, float us, float vs, const CanvasMapping& m) {
  // Only an upright picture (or colour) that spans the whole canvas width, drawn outside any
  // clip: the background, and the mask over it while a panel is open. Its outermost column of
  // texels is stretched across each side bar of a letter-boxed canvas, so the sky carries on and
  // dims with the canvas; nothing else (buttons, panels) reaches the bars.
  int outW = 0, outH = 0;
  if (!clips_.empty() || !reachesBars(q, m) ||
      SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) {
    return;
  }
  const auto& c = q.corners;
  const float halfW = m.canvasSize.x * 0.5f;
  const float left = m.viewport.x, right = m.viewport.x + m.viewport.w;
  const float top = m.canvasToPixel(c[1]).y, bottom = m.canvasToPixel(c[0]).y;
  // An opaque picture's bars also cover the canvas's half-covered border columns (the canvas
  // drawing comes over them). A see-through one (the mask) must not give any column a second
  // coat: its bars end where the canvas's own pixels begin, the columns whose centres lie inside
  // the canvas (at a whole or half pixel edge every rasteriser fills just those).
  const bool opaque = q.color.a >= 1;
  const int vy = static_cast<int>(std::floor(m.viewport.y));
  const int vh = static_cast<int>(std::ceil(m.viewport.h));
  const int l = opaque ? static_cast<int>(std::floor(left)) + 1
                       : static_cast<int>(std::ceil(left - 0.5f));
  const int r = opaque ? static_cast<int>(std::ceil(right)) - 1
                       : static_cast<int>(std::ceil(right - 0.5f));
  SDL_Rect bars[] = {{0, vy, l, vh}, {r, vy, outW - r, vh}};
  if (runBox_) {
    // Only the part drawn again: outside it the bars keep their pixels, and a see-through coat
    // laid over them again would darken them frame after frame.
    const SDL_Rect keep{runBox_->x, runBox_->y, runBox_->w, runBox_->h};
    for (SDL_Rect& bar : bars) {
      SDL_Rect cut{};
      bar = SDL_IntersectRect(&bar, &keep, &cut) ? cut : SDL_Rect{0, 0, 0, 0};
    }
  }
  const SDL_FRect dsts[] = {{0, top, static_cast<float>(l), bottom - top},
                            {static_cast<float>(r), top, static_cast<float>(outW - r), bottom - top}};
  const SDL_Color col = sdlColor(q.color);
  Uint8 oldR = 255, oldG = 255, oldB = 255, oldA = 255;
  if (tex) {
    SDL_GetTextureColorMod(tex->texture, &oldR, &oldG, &oldB);
    SDL_GetTextureAlphaMod(tex->texture, &oldA);
    SDL_SetTextureColorMod(tex->texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex->texture, col.a);
  } else {
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  }
  for (int side = 0; side < 2; ++side) {
    if (bars[side].w <= 0 || bars[side].h <= 0 || (side == 0 ? l : outW - r) <= 1) continue;
    SDL_RenderSetClipRect(renderer_, &bars[side]);
    if (!tex) {
      SDL_RenderFillRectF(renderer_, &dsts[side]);
      continue;
    }
    // The texel column at the canvas's edge, one in from it.
    const float edgeX = side == 0 ? -halfW : halfW;
    const float u = u0 + us * (edgeX - c[1].x) / (c[2].x - c[1].x);
    const int column = std::clamp(static_cast<int>(u * static_cast<float>(tex->width)) +
                                      (side == 0 ? 1 : -2),
                                  0, std::max(0, tex->width - 1));
    const SDL_Rect src{column, static_cast<int>(std::lround(v0 * tex->height)), 1,
                       std::max(1, static_cast<int>(std::lround(vs * tex->height)))};
    SDL_RenderCopyF(renderer_, tex->texture, &src, &dsts[side]);
  }
  if (tex) {
    SDL_SetTextureColorMod(tex->texture, oldR, oldG, oldB);
    SDL_SetTextureAlphaMod(tex->texture, oldA);
  }
  applyClip();
}

bool SdlRendererBase::reachesBars(const QuadCommand& q, const CanvasMapping& m) const {
  // Only an upright picture (or colour) over the whole canvas width, where there are side bars.
  if (q.fill.enabled) return false;
  const auto& c = q.corners;
  constexpr float kEps = 0.01f;
  const bool upright = std::fabs(c[0].x - c[1].x) < kEps && std::fabs(c[2].x - c[3].x) < kEps &&
                       std::fabs(c[1].y - c[2].y) < kEps && std::fabs(c[0].y - c[3].y) < kEps &&
                       c[2].x > c[1].x && c[1].y > c[0].y;
  const float halfW = m.canvasSize.x * 0.5f;
  if (!upright || c[1].x > -halfW + 0.5f || c[2].x < halfW - 0.5f) return false;
  const float left = m.viewport.x, right = m.viewport.x + m.viewport.w;
  return left >= 1 || right <= outputSize().x - 1;
}

// Hands the innermost clip to SDL, or the base when none is pushed. An empty clip is not passed
// on: it sets clippedAway_ instead, and submit() skips drawing until a pop brings back a clip with
// room.
void SdlRendererBase::applyClip() {
  const ClipRect r = clips_.empty() ? base_ : clips_.back();
  clippedAway_ = r.w <= 0 || r.h <= 0;
  if (clippedAway_) return;
  SDL_Rect rect{r.x, r.y, r.w, r.h};
  SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRendererBase::pushClip(const ClipPushCommand& c, const CanvasMapping& m) {
  const Vec2 a = m.canvasToPixel(c.min), b = m.canvasToPixel(c.max);
  // Canvas y grows upward and pixel y downward, so the two corners trade places in y and have to
  // be sorted. Rounding outward keeps partly covered pixels inside the clip.
  const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x)));
  const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
  const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x)));
  const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
  const ClipRect outer = clips_.empty() ? base_ : clips_.back();
  const int ix0 = std::max(x0, outer.x), iy0 = std::max(y0, outer.y);
  const int ix1 = std::min(x1, outer.x + outer.w), iy1 = std::min(y1, outer.y + outer.h);
  // Stored already cut to the clip around it, so the top entry alone decides. Inside 0 to 540, a
  // clip from 500 to 600 keeps 40 pixels; one from 600 to 700 would come to -60 and is stored as
  // 0.
  clips_.push_back(ClipRect{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)});
  applyClip();
}

void SdlRendererBase::popClip() {
  if (clips_.empty()) {
    if (!warnedUnbalancedClip_) spdlog::warn("[Renderer] clip popped that was never pushed");
    warnedUnbalancedClip_ = true;
    return;
  }
  clips_.pop_back();
  applyClip();
}

// Copies the surface into a texture and leaves freeing the surface to the caller. A null surface
// or a failed copy gives an entry without a texture, which callers check for before drawing.
SdlRendererBase::TextureEntry SdlRendererBase::makeTexture(SDL_Surface* surface) {
  TextureEntry e;
  if (!surface) return e;
  e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  e.width = surface->w;
  e.height = surface->h;
  if (e.texture) {
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
  }
  return e;
}

const SdlRendererBase::TextureEntry* SdlRendererBase::spriteTexture(const Sprite& sprite,
                                                                    float drawnW, float drawnH) {
  const SpriteSource& src = sprite.source();
  std::string key = std::to_string(src.id);
  int w = src.width, h = src.height;
  if (src.kind == SpriteSource::Kind::Svg) {
    // Rasterise at the drawn size, rounded up to a bucket, keeping the picture's aspect.
    const float longest = std::max(src.width, src.height) > 0 ? std::max(src.width, src.height) : 1;
    const float scale = std::max(drawnW / std::max(1.0f, static_cast<float>(src.width)),
                                 drawnH / std::max(1.0f, static_cast<float>(src.height)));
    const int bucket = svgSizeBucket(longest * scale);
    w = std::max(1, static_cast<int>(std::lround(src.width * bucket / longest)));
    h = std::max(1, static_cast<int>(std::lround(src.height * bucket / longest)));
    key += '@';
    key += std::to_string(bucket);
  }
  auto it = sprites_.find(key);
  if (it == sprites_.end()) {
    TextureEntry e;
    if (src.kind == SpriteSource::Kind::Png) {
      // The texture is the renderer's own copy: the decoded pixels are not kept twice (the file's
      // bytes stay with the picture, to decode again should the texture be dropped).
      SDL_Surface* pixels = src.takePixels();
      e = makeTexture(pixels);
      if (pixels) SDL_FreeSurface(pixels);
    } else {
      SDL_RWops* rw =
          SDL_RWFromConstMem(src.svgBytes.data(), static_cast<int>(src.svgBytes.size()));
      SDL_Surface* raster = IMG_LoadSizedSVG_RW(rw, w, h);
      SDL_RWclose(rw);
      e = makeTexture(raster);
      if (raster) SDL_FreeSurface(raster);
    }
    if (!e.texture)
      spdlog::warn("[Renderer] no texture for {}: {}", src.resourcePath, SDL_GetError());
    it = sprites_.emplace(key, e).first;
  }
  it->second.lastUsed = frame_;
  return it->second.texture ? &it->second : nullptr;
}

void SdlRendererBase::drawQuad(const QuadCommand& q, const CanvasMapping& m) {
  if (q.color.a <= 0) return;
  // A picture scaled to nothing (a coin waiting to fly) covers no pixel.
  const Vec2 e1 = q.corners[2] - q.corners[0], e2 = q.corners[3] - q.corners[1];
  if (std::fabs(e1.x * e2.y - e1.y * e2.x) * m.scale * m.scale < 1e-3f) return;
  thread_local std::vector<GeometryVertex> tris;
  thread_local std::vector<SDL_Vertex> verts;
  tris.clear();
  quadTriangles(q, tris);
  if (tris.empty()) return;
  const TextureEntry* tex = nullptr;
  float u0 = 0, v0 = 0, us = 1, vs = 1;
  if (q.sprite) {
    const float drawnW = distance(q.corners[1], q.corners[2]) * m.scale;
    const float drawnH = distance(q.corners[0], q.corners[1]) * m.scale;
    tex = spriteTexture(*q.sprite, drawnW, drawnH);
    if (!tex) return;
    const SpriteSource& src = q.sprite->source();
    if (src.kind == SpriteSource::Kind::Png && src.width > 0 && src.height > 0) {
      const PixelRect& r = q.sprite->region();
      u0 = r.x / src.width;
      v0 = r.y / src.height;
      us = r.w / src.width;
      vs = r.h / src.height;
    }
  }
  extendIntoBars(q, tex, u0, v0, us, vs, m);
  if (tex && softwareRaster_ && !q.fill.enabled) {
    const SDL_Rect region{static_cast<int>(std::lround(u0 * tex->width)),
                          static_cast<int>(std::lround(v0 * tex->height)),
                          static_cast<int>(std::lround(us * tex->width)),
                          static_cast<int>(std::lround(vs * tex->height))};
    if (copyUpright(q, *tex, region, m)) return;
  }
  // SDL's software path samples a large textured triangle wrongly (and outside the texture): a
  // picture stretched over the whole canvas came out half garbage. Quartering textured triangles
  // until no edge is longer than kMaxTexturedEdge pixels keeps every one small; the mapping is
  // affine, so the pieces draw the same picture.
  if (tex && softwareRaster_) {
    constexpr float kMaxTexturedEdge = 256.0f;
    const float limit = kMaxTexturedEdge / std::max(m.scale, 1e-6f);
    thread_local std::vector<GeometryVertex> small;
    for (int pass = 0; pass < 8; ++pass) {
      bool split = false;
      small.clear();
      for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const GeometryVertex& a = tris[i];
        const GeometryVertex& b = tris[i + 1];
        const GeometryVertex& c = tris[i + 2];
        if (std::max({distance(a.position, b.position), distance(b.position, c.position),
                      distance(c.position, a.position)}) <= limit) {
          small.insert(small.end(), {a, b, c});
          continue;
        }
        split = true;
        auto mid = [](const GeometryVertex& p, const GeometryVertex& q) {
          return GeometryVertex{(p.position + q.position) / 2.0f, (p.uv + q.uv) / 2.0f};
        };
        const GeometryVertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        small.insert(small.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
      }
      tris.swap(small);
      if (!split) break;
    }
  }
  // SDL's software path turns two triangles that make an axis-aligned rectangle into a plain
  // copy, and gets the picture's orientation wrong when the quad is turned by 90 or 270 degrees.
  // Splitting each triangle at its centroid keeps such quads real triangles.
  if (softwareRaster_ && std::fabs(q.corners[1].x - q.corners[0].x) > 1e-4f) {
    thread_local std::vector<GeometryVertex> split;
    split.clear();
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
      const GeometryVertex& a = tris[i];
      const GeometryVertex& b = tris[i + 1];
      const GeometryVertex& c = tris[i + 2];
      const GeometryVertex mid{(a.position + b.position + c.position) / 3.0f,
                               (a.uv + b.uv + c.uv) / 3.0f};
      split.insert(split.end(), {a, b, mid, b, c, mid, c, a, mid});
    }
    tris.swap(split);
  }
  const SDL_Color color = sdlColor(q.color);
  verts.clear();
  for (const GeometryVertex& g : tris) {
    const Vec2 p = m.canvasToPixel(g.position);
    verts.push_back(
        SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{u0 + g.uv.x * us, v0 + g.uv.y * vs}});
  }
  if (tex && softwareRaster_ && copyTriangles(*tex, verts, color)) return;
  SDL_RenderGeometry(renderer_, tex ? tex->texture : nullptr, verts.data(),
                     static_cast<int>(verts.size()), nullptr, 0);
}

bool SdlRendererBase::copyTriangles(const TextureEntry& tex, std::span<const SDL_Vertex> verts,
                                    SDL_Color color) {
  // SDL's software rasteriser samples and blends every pixel of a textured triangle by itself,
  // several times slower than a copy; a turned picture that stays where it is (a tilted key on
  // the wheel) is drawn once into a texture of its own and copied from then on. The triangles
  // are drawn there moved by whole pixels, so the copy puts down the very same pixels.
  float x0 = verts[0].position.x, y0 = verts[0].position.y, x1 = x0, y1 = y0;
  for (const SDL_Vertex& v : verts) {
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  const int ox = static_cast<int>(std::floor(x0)), oy = static_cast<int>(std::floor(y0));
  const int w = static_cast<int>(std::ceil(x1)) - ox + 1, h = static_cast<int>(std::ceil(y1)) - oy + 1;
  constexpr int kMaxSide = 512;  // the cache is for small pictures; a big one is drawn as it is
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  // The key: the texture and every vertex relative to the whole-pixel corner, in 1/64 pixels,
  // with its texture position in 1/65536ths.
  thread_local std::string key;
  key.assign(reinterpret_cast<const char*>(&tex.texture), sizeof(tex.texture));
  for (const SDL_Vertex& v : verts) {
    const std::int32_t k[4] = {static_cast<std::int32_t>(std::lround((v.position.x - ox) * 64)),
                               static_cast<std::int32_t>(std::lround((v.position.y - oy) * 64)),
                               static_cast<std::int32_t>(std::lround(v.tex_coord.x * 65536)),
                               static_cast<std::int32_t>(std::lround(v.tex_coord.y * 65536))};
    key.append(reinterpret_cast<const char*>(k), sizeof(k));
  }
  auto it = turned_.find(key);
  if (it == turned_.end()) {
    // Seen once: it may be moving (a turn tween), which would make a new texture every frame.
    turned_.emplace(key, TurnedEntry{nullptr, frame_, frame_});
    return false;
  }
  TurnedEntry& e = it->second;
  const bool again = e.lastUsed < frame_;
  e.lastUsed = frame_;
  if (!e.texture) {
    if (!again) return false;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return false;
    thread_local std::vector<SDL_Vertex> moved;
    moved.assign(verts.begin(), verts.end());
    for (SDL_Vertex& v : moved) {
      v.position.x -= static_cast<float>(ox);
      v.position.y -= static_cast<float>(oy);
      v.color = SDL_Color{255, 255, 255, 255};
    }
    SDL_Texture* drawingInto = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, t);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The texels as they are (not blended over the clear); blending happens at the copy.
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, tex.texture, moved.data(), static_cast<int>(moved.size()),
                       nullptr, 0);
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, drawingInto);
    applyClip();
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    e.texture = t;
  }
  SDL_SetTextureColorMod(e.texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(e.texture, color.a);
  const SDL_Rect dst{ox, oy, w, h};
  SDL_RenderCopy(renderer_, e.texture, nullptr, &dst);
  return true;
}

bool SdlRendererBase::copyUpright(const QuadCommand& q, const TextureEntry& tex,
                                  const SDL_Rect& region, const CanvasMapping& m) {
  // corners: bottom-left, top-left, top-right, bottom-right; the texture's top-left is corner 1.
  const Vec2 bl = m.canvasToPixel(q.corners[0]), tl = m.canvasToPixel(q.corners[1]);
  const Vec2 tr = m.canvasToPixel(q.corners[2]), br = m.canvasToPixel(q.corners[3]);
  constexpr float kEps = 0.01f;
  if (std::fabs(bl.x - tl.x) > kEps || std::fabs(tr.x - br.x) > kEps ||
      std::fabs(tl.y - tr.y) > kEps || std::fabs(bl.y - br.y) > kEps) {
    return false;  // turned
  }
  if (!(tl.x < tr.x && tl.y < bl.y)) return false;  // mirrored or upside down
  const int x0 = static_cast<int>(std::lround(tl.x)), y0 = static_cast<int>(std::lround(tl.y));
  const int w = static_cast<int>(std::lround(tr.x)) - x0;
  const int h = static_cast<int>(std::lround(bl.y)) - y0;
  constexpr int kMaxSide = 4096;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || region.w <= 0 || region.h <= 0) {
    return false;
  }
  SDL_Texture* from = tex.texture;
  SDL_Rect src = region;
  if (region.w != w || region.h != h) {
    std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(tex.texture));
    key += '/' + std::to_string(region.x) + ',' + std::to_string(region.y) + ',' +
           std::to_string(region.w) + ',' + std::to_string(region.h);
    ScaledEntry& e = scaled_[key];
    e.lastUsed = frame_;
    if (e.width != w || e.height != h) {
      if (e.pendingWidth != w || e.pendingHeight != h || e.pendingSince >= frame_) {
        if (e.pendingWidth != w || e.pendingHeight != h) {
          e.pendingWidth = w;
          e.pendingHeight = h;
          e.pendingSince = frame_;
        }
        return false;
      }
      if (e.texture) SDL_DestroyTexture(e.texture);
      e.texture = nullptr;
      e.width = e.height = 0;
      Uint32 format = 0;
      SDL_QueryTexture(tex.texture, &format, nullptr, nullptr, nullptr);
      SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
      if (!t) return false;
      // The same linear stretch SDL does on every scaled draw, done once into the texture.
      SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex.texture, 255);
      // Back to the target being drawn afterwards: the output, or a cached layer's texture.
      SDL_Texture* drawingInto = SDL_GetRenderTarget(renderer_);
      SDL_SetRenderTarget(renderer_, t);
      SDL_RenderCopy(renderer_, tex.texture, &region, nullptr);
      SDL_SetRenderTarget(renderer_, drawingInto);
      SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
      applyClip();  // the target's clip comes back with it; ours is set again
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      e.texture = t;
      e.width = w;
      e.height = h;
    }
    from = e.texture;
    src = SDL_Rect{0, 0, w, h};
  }
  const SDL_Color c = sdlColor(q.color);
  SDL_SetTextureColorMod(from, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(from, c.a);
  const SDL_Rect dst{x0, y0, w, h};
  SDL_RenderCopy(renderer_, from, &src, &dst);
  // The copy took its tint when queued; the triangle path tints by vertex and expects none.
  SDL_SetTextureColorMod(from, 255, 255, 255);
  SDL_SetTextureAlphaMod(from, 255);
  return true;
}

void SdlRendererBase::drawPolyline(const PolylineCommand& p, const CanvasMapping& m) {
  if (p.color.a <= 0) return;
  thread_local std::vector<Vec2> tris;
  thread_local std::vector<SDL_Vertex> verts;
  tris.clear();
  // A swipe's curve comes as many short segments, and SDL's software rasteriser pays for every
  // triangle: points within a quarter of a pixel of the straight line are left out.
  if (m.scale > 0 && p.points.size() > 2) {
    PolylineCommand simple{simplifyPolyline(p.points, 0.25f / m.scale), p.width, p.color};
    polylineTriangles(simple, tris);
  } else {
    polylineTriangles(p, tris);
  }
  if (tris.empty()) return;
  const SDL_Color color = sdlColor(p.color);
  verts.clear();
  for (Vec2 c : tris) {
    const Vec2 px = m.canvasToPixel(c);
    verts.push_back(SDL_Vertex{SDL_FPoint{px.x, px.y}, color, SDL_FPoint{0, 0}});
  }
  SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

// The key is font, pixel size, outline and text, as in 3/24/2/Go. The text comes last because it
// may hold slashes itself, which the numbers before it cannot.
SdlRendererBase::TextEntry* SdlRendererBase::textTexture(const TextCommand& t, int pixelSize,
                                                         int outlinePixels) {
  std::string key = std::to_string(t.font->id());
  key += '/';
  key += std::to_string(pixelSize);
  key += '/';
  key += std::to_string(outlinePixels);
  key += '/';
  key += t.text;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextEntry e;
    // Without a face an empty entry is cached, so this text is not drawn and the face is not asked
    // for again on every frame.
    TTF_Font* face = t.font->face(pixelSize);
    if (face) {
      // White glyphs, tinted per draw with the texture's colour and alpha modulation.
      const SDL_Color white{255, 255, 255, 255};
      SDL_Surface* fill = TTF_RenderUTF8_Blended(face, t.text.c_str(), white);
      e.fill = makeTexture(fill);
      if (fill) SDL_FreeSurface(fill);
      if (outlinePixels > 0) {
        // The outline is a setting of the face itself, so it is put back to 0 right after
        // rendering; left on, later fills from the same face would come out fattened.
        TTF_SetFontOutline(face, outlinePixels);
        SDL_Surface* outline = TTF_RenderUTF8_Blended(face, t.text.c_str(), white);
        TTF_SetFontOutline(face, 0);
        e.outline = makeTexture(outline);
        if (outline) SDL_FreeSurface(outline);
      }
    }
    it = texts_.emplace(std::move(key), e).first;
  }
  it->second.fill.lastUsed = frame_;
  return &it->second;
}

void SdlRendererBase::drawText(const TextCommand& t, const CanvasMapping& m) {
  if (!t.font || t.text.empty() || t.color.a <= 0) return;
  const int px = static_cast<int>(std::lround(t.fontSize * m.scale));
  if (px < 1) return;
  const int outlinePx =
      t.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(t.outlineWidth * m.scale))) : 0;
  TextEntry* e = textTexture(t, px, outlinePx);
  if (!e || !e->fill.texture) return;
  const Vec2 at = m.canvasToPixel(t.topLeft);
  const double angle = -t.rotation;  // SDL turns clockwise
  // The outline goes down first, with the fill on top. Its texture has outlinePx more on the left
  // and top, so it starts that far up and left and turns about the point outlinePx in, which is
  // the fill's own corner; both stay aligned at any angle.
  if (outlinePx > 0 && e->outline.texture && t.outlineColor.a > 0) {
    const SDL_Color oc = sdlColor(t.outlineColor);
    SDL_SetTextureColorMod(e->outline.texture, oc.r, oc.g, oc.b);
    SDL_SetTextureAlphaMod(e->outline.texture, oc.a);
    const SDL_FRect dst{at.x - outlinePx, at.y - outlinePx, static_cast<float>(e->outline.width),
                        static_cast<float>(e->outline.height)};
    const SDL_FPoint centre{static_cast<float>(outlinePx), static_cast<float>(outlinePx)};
    copyTurned(e->outline.texture, dst, angle, centre);
  }
  const SDL_Color c = sdlColor(t.color);
  SDL_SetTextureColorMod(e->fill.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(e->fill.texture, c.a);
  const SDL_FRect dst{at.x, at.y, static_cast<float>(e->fill.width),
                      static_cast<float>(e->fill.height)};
  const SDL_FPoint centre{0, 0};
  copyTurned(e->fill.texture, dst, angle, centre);
}

void SdlRendererBase::copyTurned(SDL_Texture* texture, const SDL_FRect& dst, double angle,
                                 const SDL_FPoint& centre) {
  // Most text is upright; a turned copy costs the software renderer a rotated surface each time.
  if (angle == 0) {
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
  }
}

// Returns the current output as packed rows of w * 4 bytes, or an empty buffer if there is no
// renderer or the read fails, so that a partly filled picture is not handed on.
PixelBuffer SdlRendererBase::readRendererPixels() {
  PixelBuffer out;
  if (!renderer_) return out;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) !=
      0) {
    spdlog::warn("[Renderer] reading pixels failed: {}", SDL_GetError());
    return PixelBuffer{};
  }
  return out;
}

// ---- offscreen ----

OffscreenRenderer::OffscreenRenderer(int width, int height) { create(width, height); }

OffscreenRenderer::~OffscreenRenderer() {
  // Kept in a local because attach(nullptr) forgets it. The renderer draws into surface_, so it is
  // destroyed before the surface, and its textures before both.
  SDL_Renderer* r = sdlRenderer();
  dropTextures();
  attach(nullptr);
  if (r) SDL_DestroyRenderer(r);
  if (surface_) SDL_FreeSurface(surface_);
}

// The renderer draws straight into surface_, which therefore has to live as long as it does. Sizes
// below 1 are raised to 1. On failure surface_ ends up null and outputSize() reports 0 by 0.
void OffscreenRenderer::create(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    spdlog::error("[Renderer] offscreen surface {}x{}: {}", width, height, SDL_GetError());
    return;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
  if (!r) {
    spdlog::error("[Renderer] software renderer: {}", SDL_GetError());
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    return;
  }
  attach(r);
}

void OffscreenRenderer::resize(int width, int height) {
  if (surface_ && surface_->w == width && surface_->h == height) return;
  SDL_Renderer* r = sdlRenderer();
  dropTextures();
  attach(nullptr);
  if (r) SDL_DestroyRenderer(r);
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  create(width, height);
}

void OffscreenRenderer::endFrame() {
  clearNow();  // a frame with nothing submitted is still cleared
  if (sdlRenderer()) SDL_RenderPresent(sdlRenderer());  // flushes the batched commands
  endFrameHousekeeping();
}

PixelBuffer OffscreenRenderer::readPixels() {
  clearNow();
  return readRendererPixels();
}

Vec2 OffscreenRenderer::outputSize() const {
  return surface_ ? Vec2{static_cast<float>(surface_->w), static_cast<float>(surface_->h)}
                  : Vec2{0, 0};
}

// ---- window ----

bool gpuReachable() {
#ifdef __EMSCRIPTEN__
  // In the page the GPU is WebGL, when the browser gives it.
  return EM_ASM_INT({
           try {
             var c = document.createElement('canvas');
             return c.getContext('webgl') ? 1 : 0;
           } catch (e) {
             return 0;
           }
         }) != 0;
#endif
  // A render node (Mesa's hardware drivers) or NVIDIA's device: either means OpenGL has a GPU.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
  }
  return access("/dev/nvidia0", R_OK | W_OK) == 0;
}

DisplayReach displayReach(const char* display, const char* waylandDisplay, const char* runtimeDir) {
  auto set = [](const char* v) { return v != nullptr && *v != '\0'; };
  bool wayland = set(waylandDisplay);
  if (!wayland && set(runtimeDir)) {
    std::error_code ec;
    wayland = std::filesystem::exists(std::filesystem::path(runtimeDir) / "wayland-0", ec);
  }
  if (wayland) return DisplayReach::Any;
  return set(display) ? DisplayReach::X11Only : DisplayReach::None;
}

SdlWindowRenderer::SdlWindowRenderer(const Options& options) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // A driver the player names (SDL_VIDEODRIVER) is theirs to choose; otherwise SDL is only
    // started where a display can be reached, and never asked to try Wayland without one.
    // In the browser the page's canvas is the display.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
#ifdef __EMSCRIPTEN__
    chosen = "emscripten";
#endif
    if (chosen == nullptr || *chosen == '\0') {
      switch (displayReach(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                           std::getenv("XDG_RUNTIME_DIR"))) {
        case DisplayReach::None:
          spdlog::info("[Renderer] no DISPLAY, no WAYLAND_DISPLAY and no Wayland socket: no display");
          noDisplay_ = true;
          return;
        case DisplayReach::X11Only:
          SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
          break;
        case DisplayReach::Any:
          break;
      }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      // No driver could reach its display (a DISPLAY that names no running server).
      spdlog::info("[Renderer] no video: {}", SDL_GetError());
      noDisplay_ = true;
      return;
    }
    startedVideo_ = true;
  }
  const WindowPlacement at =
      options.remembered ? fitPlacement(options.placement, displays())
                         : WindowPlacement{0, 0, options.width, options.height, true, false};
  const bool gpu = gpuReachable();
  Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
  // The page's software renderer draws the window's surface at its size in CSS pixels: a canvas
  // in device pixels would show it in a corner. Without WebGL the canvas stays in CSS pixels.
  if (!gpu) windowFlags &= ~SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  window_ = SDL_CreateWindow(options.title.c_str(),
                             at.centred ? SDL_WINDOWPOS_CENTERED : at.x,
                             at.centred ? SDL_WINDOWPOS_CENTERED : at.y, at.w, at.h,
                             windowFlags);
  if (!window_) {
    spdlog::error("[Renderer] window: {}", SDL_GetError());
    return;
  }
  windowed_ = placement();
  if (at.fullscreen) setFullscreen(true);
  if (!gpu) {
    // Without a GPU, OpenGL is a software rasteriser too (llvmpipe), and it brings tens of
    // megabytes of compiler with it. SDL's own software renderer draws our few frames at rest
    // at least as fast, in a fraction of the memory; its window surface must then not be an
    // OpenGL texture either. Both are defaults: SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still decide.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(window_, -1, flags);
  if (!r) {
    spdlog::warn("[Renderer] accelerated renderer unavailable ({}); using software",
                 SDL_GetError());
    r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) {
    spdlog::error("[Renderer] renderer: {}", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  attach(r);
}

SdlWindowRenderer::~SdlWindowRenderer() {
  SDL_Renderer* r = sdlRenderer();
  dropTextures();
  attach(nullptr);
  if (r) SDL_DestroyRenderer(r);
  if (window_) SDL_DestroyWindow(window_);
  if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowRenderer::beginFrame(Color clear) {
  // Nothing is drawn yet: endFrame decides whether this frame is worth drawing at all.
  clear_ = clear;
  frameCommands_.clear();
}

void SdlWindowRenderer::submit(const DrawList& list) {
  for (const DrawCommand& c : list.commands()) frameCommands_.append(c);
}

std::optional<SdlRendererBase::ClipRect> SdlWindowRenderer::damageSinceLastFrame() {
  const std::optional<ClipRect> box =
      changedBox(lastFrame_.commands(), frameCommands_.commands(), mapping());
  if (!box) return std::nullopt;
  const Vec2 size = outputSize();
  const auto w = static_cast<std::int64_t>(size.x), h = static_cast<std::int64_t>(size.y);
  // Most of the window changed: drawing it all costs no more than working out the rest.
  if (static_cast<std::int64_t>(box->w) * box->h * 10 > w * h * 6) return std::nullopt;
  return box;
}

void SdlWindowRenderer::endFrame() {
  const Vec2 size = outputSize();
  pictureChanged_ = invalidated_ || !(size == presentedSize_) || !(clear_ == lastClear_) ||
                    !samePicture(frameCommands_, lastFrame_);
  if (pictureChanged_ && visible_ && sdlRenderer()) {
    // Only the software renderer's window surface keeps the last frame's pixels to build on.
    std::optional<ClipRect> damage;
    if (softwareRaster() && !invalidated_ && size == presentedSize_ && clear_ == lastClear_) {
      damage = damageSinceLastFrame();
    }
    pixelsRedrawn_ = damage ? static_cast<std::int64_t>(damage->w) * damage->h
                            : static_cast<std::int64_t>(size.x) * static_cast<std::int64_t>(size.y);
    pixelsRedrawnTotal_ += pixelsRedrawn_;
    setDamage(damage);
    SdlRendererBase::beginFrame(clear_);
    SdlRendererBase::submit(frameCommands_);
    clearNow();
    setDamage(std::nullopt);
    SDL_RenderPresent(sdlRenderer());
    ++presented_;
    invalidated_ = false;
    presentedSize_ = size;
    // Only drawn frames age the texture caches: a picture at rest keeps its textures.
    endFrameHousekeeping();
  }
  std::swap(lastFrame_, frameCommands_);
  lastClear_ = clear_;
}

void SdlWindowRenderer::setVisible(bool visible) {
  // Frames ended while hidden became lastFrame_ without being drawn, so comparing with them says
  // nothing about what the window shows. The next frame is therefore drawn in full.
  if (visible && !visible_) invalidated_ = true;
  visible_ = visible;
}

std::string SdlWindowRenderer::driverName() const {
  SDL_RendererInfo info{};
  if (!sdlRenderer() || SDL_GetRendererInfo(sdlRenderer(), &info) != 0 || !info.name) return "";
  return info.name;
}

int SdlWindowRenderer::refreshRate() const {
  SDL_DisplayMode mode{};
  if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
  return mode.refresh_rate;
}

PixelBuffer SdlWindowRenderer::readPixels() {
  if (!sdlRenderer()) return {};
  SdlRendererBase::beginFrame(lastClear_);
  SdlRendererBase::submit(lastFrame_);
  clearNow();
  return readRendererPixels();
}

std::vector<DisplayArea> SdlWindowRenderer::displays() {
  std::vector<DisplayArea> out;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r{};
    // Usable bounds leave out docks and task bars; the full bounds are the fallback, and a display
    // that gives neither is skipped.
    if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(i, &ddpi, nullptr, nullptr) != 0) ddpi = 0;
    out.push_back({r.x, r.y, r.w, r.h, ddpi});
  }
  return out;
}

void SdlWindowRenderer::setFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (on) windowed_ = placement();
  if (on && !windowManagerAnswers(window_)) {
    const int index = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(index, &r) != 0 || r.w <= 0 || r.h <= 0) {
      spdlog::warn("[Renderer] full screen on: no display bounds: {}", SDL_GetError());
      return;
    }
    spdlog::info("[Renderer] no window manager: full screen as a borderless {}x{} window", r.w, r.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, r.x, r.y);
    SDL_SetWindowSize(window_, r.w, r.h);
    SDL_RaiseWindow(window_);
    borderlessFullscreen_ = true;
    fullscreen_ = true;
    invalidate();
    return;
  }
  if (!on && borderlessFullscreen_) {
    borderlessFullscreen_ = false;
    fullscreen_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    if (windowed_.w > 0) SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    if (!windowed_.centred && windowed_.w > 0)
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    else
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    invalidate();
    return;
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    spdlog::warn("[Renderer] full screen {}: {}", on ? "on" : "off", SDL_GetError());
    return;
  }
  fullscreen_ = on;
  if (!on && !windowed_.centred && windowed_.w > 0) {
    // Back where it was: not every window manager (or none) restores the size by itself.
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  invalidate();
}

WindowPlacement SdlWindowRenderer::placement() const {
  if (!window_) return {};
  if (fullscreen_) {
    // Reports the place the window will go back to, with the full-screen flag on top, so a caller
    // that stores it can restore both.
    WindowPlacement p = windowed_;
    p.fullscreen = true;
    return p;
  }
  WindowPlacement p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.w, &p.h);
  return p;
}

Vec2 SdlWindowRenderer::outputSize() const {
  int w = 0, h = 0;
  if (sdlRenderer()) SDL_GetRendererOutputSize(sdlRenderer(), &w, &h);
  return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlWindowRenderer::windowPointToCanvas(Vec2 point) const {
  int ww = 0, wh = 0;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  const Vec2 out = outputSize();
  // Points and pixels differ on a high-DPI screen: a window 540 points wide with 1080 output
  // pixels gives sx 2, so x 100 becomes 200 before the canvas mapping. Without a window the factor
  // is 1.
  const float sx = ww > 0 ? out.x / ww : 1, sy = wh > 0 ? out.y / wh : 1;
  return mapping().pixelToCanvas(Vec2{point.x * sx, point.y * sy});
}

}  // namespace lantern
