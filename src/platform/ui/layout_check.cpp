#include "platform/ui/layout_check.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <map>

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <mutex>

#include "platform/core/view.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/pointer_events.h"

namespace lantern {
namespace {

// Canvas units a drawn extent may pass its box by before it counts (anti-aliasing, rounding).
constexpr float kSlack = 2.0f;
// A quad drawn over a text counts as covering it from this opacity on.
constexpr float kCoveringAlpha = 0.6f;
// A letter's pixel counts as inked from this alpha on, and its key as drawn under it.
constexpr float kInked = 0.5f;

// The alpha of a picture's pixels, decoded (PNG) or rasterised at its own size (SVG) once per
// picture and kept for the process: the check runs over and over on the same pictures.
class AlphaMaps {
 public:
  // 0..1 at (u, v) of the sprite (u right, v up); 1 when the picture cannot be read, so an
  // unreadable picture counts as drawn everywhere.
  float at(const Sprite& sprite, Vec2 uv) {
    const Map& m = map(sprite.source());
    if (m.width <= 0) return 1;
    const PixelRect& r = sprite.region();
    const float sx = m.width / std::max(1.0f, static_cast<float>(sprite.source().width));
    const float sy = m.height / std::max(1.0f, static_cast<float>(sprite.source().height));
    const int x = static_cast<int>((r.x + std::clamp(uv.x, 0.0f, 0.999f) * r.w) * sx);
    const int y = static_cast<int>((r.y + (1 - std::clamp(uv.y, 0.001f, 1.0f)) * r.h) * sy);
    if (x < 0 || y < 0 || x >= m.width || y >= m.height) return 0;
    return m.alpha[static_cast<std::size_t>(y) * m.width + x] / 255.0f;
  }

 private:
  struct Map {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
  };
  const Map& map(const SpriteSource& source) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = maps_.find(source.id);
    if (found != maps_.end()) return found->second;
    Map& m = maps_[source.id];
    SDL_Surface* raw = nullptr;
    bool owned = false;
    if (source.kind == SpriteSource::Kind::Png) {
      raw = source.pixels();
    } else if (!source.svgBytes.empty()) {
      SDL_RWops* rw = SDL_RWFromConstMem(source.svgBytes.data(), static_cast<int>(source.svgBytes.size()));
      raw = rw ? IMG_LoadSVG_RW(rw) : nullptr;
      if (rw) SDL_RWclose(rw);
      owned = raw != nullptr;
    }
    if (!raw) return m;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    if (owned) SDL_FreeSurface(raw);
    if (!rgba) return m;
    m.width = rgba->w;
    m.height = rgba->h;
    m.alpha.resize(static_cast<std::size_t>(m.width) * m.height);
    SDL_LockSurface(rgba);
    for (int y = 0; y < m.height; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < m.width; ++x) m.alpha[static_cast<std::size_t>(y) * m.width + x] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return m;
  }
  std::mutex mutex_;
  std::map<std::uint64_t, Map> maps_;
};

AlphaMaps& alphaMaps() {
  static AlphaMaps maps;
  return maps;
}

// (u, v) of a canvas point on a quad (bottom-left, top-left, top-right, bottom-right), u right,
// v up; a turned or sheared quad is treated as the parallelogram of its first three corners.
Vec2 quadUv(const std::array<Vec2, 4>& c, Vec2 p) {
  const Vec2 across = c[3] - c[0], up = c[1] - c[0], d = p - c[0];
  const float la = across.x * across.x + across.y * across.y, lu = up.x * up.x + up.y * up.y;
  if (la <= 0 || lu <= 0) return {-1, -1};
  return {(d.x * across.x + d.y * across.y) / la, (d.x * up.x + d.y * up.y) / lu};
}

// How much of a quad's picture is drawn at a canvas point (0 outside it).
float drawnAt(const QuadCommand& q, Vec2 p) {
  const Vec2 uv = quadUv(q.corners, p);
  if (uv.x < 0 || uv.y < 0 || uv.x > 1 || uv.y > 1) return 0;
  const float a = q.color.a;
  return q.sprite ? a * alphaMaps().at(*q.sprite, uv) : a;
}

struct Box {
  Vec2 min, max;
  bool inside(const Box& o) const {
    return min.x >= o.min.x - kSlack && min.y >= o.min.y - kSlack && max.x <= o.max.x + kSlack &&
           max.y <= o.max.y + kSlack;
  }
};

Box worldBox(const View& v) {
  Box b;
  worldBounds(v, b.min, b.max);
  return b;
}

bool underIgnored(const View& v, const LayoutCheckOptions& o) {
  const std::string path = v.path();
  for (const std::string& p : o.ignoredPaths) {
    if (path.compare(0, p.size(), p) == 0) return true;
  }
  return false;
}

double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(Color c) {
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The world rectangle of one laid-out line: its width, and the height its glyphs take (the
// line box's middle, a font size tall), so a tall line spacing does not count as spilling.
struct LineBox {
  std::array<Vec2, 4> corners;  // world, bottom-left, top-left, top-right, bottom-right
  Box local;
};
std::vector<LineBox> lineBoxes(const Text& text) {
  std::vector<LineBox> out;
  const TextLayout& l = text.layout();
  const RectTransform& rt = text.view().rect();
  for (const TextLine& line : l.lines) {
    if (line.text.empty() || line.width <= 0) continue;
    const float mid = line.topLeft.y - l.lineHeight * 0.5f;
    const float half = std::min(l.lineHeight, text.fontSize()) * 0.5f;
    LineBox b;
    b.local.min = {line.topLeft.x, mid - half};
    b.local.max = {line.topLeft.x + line.width, mid + half};
    b.corners = {rt.localToWorld(b.local.min), rt.localToWorld({b.local.min.x, b.local.max.y}),
                 rt.localToWorld(b.local.max), rt.localToWorld({b.local.max.x, b.local.min.y})};
    out.push_back(b);
  }
  return out;
}

Box boundsOf(const std::array<Vec2, 4>& c) {
  Box b{c[0], c[0]};
  for (const Vec2& p : c) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

// Points spread over a line box (world), for covering and contrast.
std::vector<Vec2> samplePoints(const LineBox& b, int across, int down) {
  std::vector<Vec2> out;
  const Vec2 o = b.corners[0], u = b.corners[3] - b.corners[0], v = b.corners[1] - b.corners[0];
  for (int j = 0; j < down; ++j) {
    for (int i = 0; i < across; ++i) {
      const float s = (i + 0.5f) / across, t = (j + 0.5f) / down;
      out.push_back(o + u * s + v * t);
    }
  }
  return out;
}

// Whether a point lies inside a convex quad (corners in order, either winding).
bool insideQuad(const std::array<Vec2, 4>& c, Vec2 p) {
  // A quad scaled to nothing (a badge before it pops) covers nothing.
  const float area = std::fabs((c[2].x - c[0].x) * (c[3].y - c[1].y) - (c[3].x - c[1].x) * (c[2].y - c[0].y));
  if (area < 1.0f) return false;
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = c[i], b = c[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (std::fabs(cross) < 1e-6f) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

// A cheap first test: does any point fall in the quad's bounds at all.
bool insideQuadBounds(const QuadCommand& q, const std::vector<Vec2>& points) {
  Vec2 lo = q.corners[0], hi = q.corners[0];
  for (const Vec2& c : q.corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  for (const Vec2& p : points) {
    if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) return true;
  }
  return false;
}

// The nearest ancestor that draws something under the text: its card, key or button.
const View* drawnParent(const View& v) {
  for (const View* p = v.parent(); p; p = p->parent()) {
    if (!p->parent()) return nullptr;  // the root
    for (const Component* c : p->roleComponents()) {
      if (c->role() != ComponentRole::Graphic || !c->enabled()) continue;
      const auto* image = dynamic_cast<const Image*>(c);
      if (image && image->alpha() > 0.05f && groupAlpha(*p) > 0.05f) return p;
    }
  }
  return nullptr;
}

bool hearsTouches(const View& v) {
  for (const auto& c : v.components()) {
    if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
    if (auto* b = dynamic_cast<const Button*>(c.get())) {
      if (b->isInteractable()) return true;
      continue;
    }
    if (dynamic_cast<const PointerClickHandler*>(c.get()) ||
        dynamic_cast<const PointerDownHandler*>(c.get()))
      return true;
  }
  return false;
}

const View* handlerOf(const View* hit) {
  for (const View* v = hit; v; v = v->parent()) {
    for (const auto& c : v->components()) {
      if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
      if (dynamic_cast<const PointerClickHandler*>(c.get()) ||
          dynamic_cast<const PointerDownHandler*>(c.get()))
        return v;
    }
  }
  return nullptr;
}

std::string quoted(const std::string& s) {
  return s.size() > 40 ? "\"" + s.substr(0, 37) + "...\"" : "\"" + s + "\"";
}

class Checker {
 public:
  Checker(const View& root, const DrawList& list, const LayoutCheckOptions& o)
      : root_(root), list_(list), o_(o) {
    for (std::size_t i = 0; i < list.commands().size(); ++i) {
      const DrawCommand& c = list.commands()[i];
      if (std::holds_alternative<TextCommand>(c.payload) && !firstText_.count(c.source))
        firstText_[c.source] = i;
    }
    const Vec2 size = o.visiblePixels.x > 0 ? o.visiblePixels
                                            : Vec2{o.mapping.viewport.w + 2 * o.mapping.viewport.x,
                                                   o.mapping.viewport.h + 2 * o.mapping.viewport.y};
    const Vec2 a = o.mapping.pixelToCanvas({0, 0}), b = o.mapping.pixelToCanvas(size);
    visible_ = Box{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    // Only the drawn canvas counts, whatever lies beyond it in the window.
    const Vec2 half = o.mapping.canvasSize * 0.5f;
    visible_.min = {std::max(visible_.min.x, -half.x), std::max(visible_.min.y, -half.y)};
    visible_.max = {std::min(visible_.max.x, half.x), std::min(visible_.max.y, half.y)};
  }

  void walk(const View& v) {
    if (!v.activeInHierarchy() || v.isDestroyed()) return;
    if (!underIgnored(v, o_)) {
      if (const Text* t = v.getComponent<Text>(); t && t->enabled() && !scrolledOut(*t)) text(*t);
      if (const Image* i = v.getComponent<Image>(); i && i->enabled() && i->sprite()) letter(*i);
      if (hearsTouches(v)) control(v);
    }
    for (const auto& child : v.children()) walk(*child);
  }

  std::vector<LayoutFault> faults;

 private:
  void fault(const View& v, std::string what) { faults.push_back({v.path(), std::move(what)}); }

  // Inside a clipping mask but not wholly inside it: a scroll view's content on its way.
  bool scrolledOut(const Text& t) const {
    const std::vector<LineBox> lines = lineBoxes(t);
    for (const View* p = t.view().parent(); p; p = p->parent()) {
      if (!hasEnabledMask(*p)) continue;
      const Box mask = worldBox(*p);
      for (const LineBox& line : lines) {
        if (!boundsOf(line.corners).inside(mask)) return true;
      }
    }
    return false;
  }

  const QuadCommand* quadOf(const View& v) const {
    for (const DrawCommand& c : list_.commands()) {
      if (c.source != &v) continue;
      if (const auto* q = std::get_if<QuadCommand>(&c.payload)) return q;
    }
    return nullptr;
  }

  void letter(const Image& image) {
    const std::string& path = image.sprite()->source().resourcePath;
    bool isLetter = false;
    for (const std::string& prefix : o_.letterPictures) {
      if (path.compare(0, prefix.size(), prefix) == 0) isLetter = true;
    }
    if (!isLetter) return;
    const View& v = image.view();
    const QuadCommand* own = quadOf(v);
    const View* parent = drawnParent(v);
    const QuadCommand* under = parent ? quadOf(*parent) : nullptr;
    if (!own || !under || own->color.a < 0.05f) return;
    constexpr int kGrid = 32;
    int inked = 0, spilled = 0;
    const Vec2 o = own->corners[0], across = own->corners[3] - o, up = own->corners[1] - o;
    for (int j = 0; j < kGrid; ++j) {
      for (int i = 0; i < kGrid; ++i) {
        const Vec2 p = o + across * ((i + 0.5f) / kGrid) + up * ((j + 0.5f) / kGrid);
        if (drawnAt(*own, p) < kInked * own->color.a) continue;
        ++inked;
        if (drawnAt(*under, p) < kInked) ++spilled;
      }
    }
    if (inked > 0 && spilled * 50 > inked) {
      fault(v, fmt::format("letter picture {} spills off {} ({}% of its ink)", path, parent->path(),
                           spilled * 100 / inked));
    }
  }

  void text(const Text& t) {
    const View& v = t.view();
    const auto found = firstText_.find(&v);
    if (found == firstText_.end()) return;  // draws nothing now (empty, transparent, hidden)
    const TextCommand& drawn = std::get<TextCommand>(list_.commands()[found->second].payload);
    if (drawn.color.a < 0.05f) return;
    const std::string label = quoted(t.text());
    const std::vector<LineBox> lines = lineBoxes(t);
    if (lines.empty()) return;

    // Readable size.
    if (drawn.fontSize + 0.01f < o_.minTextUnits) {
      fault(v, fmt::format("text {} is {:.0f} units ({:.1f} px), under the readable {:.0f} units",
                           label, drawn.fontSize, drawn.fontSize * o_.mapping.scale,
                           o_.minTextUnits));
    }

    // Inside its rectangle, and the lines it needs.
    const Rect r = v.rect().localRect();
    const Box own{{r.x, r.y}, {r.x + r.width, r.y + r.height}};
    for (const LineBox& line : lines) {
      if (!line.local.inside(own)) {
        fault(v, fmt::format("text {} runs out of its {:.0f}x{:.0f} box (a line {:.0f} wide)", label,
                             r.width, r.height, line.local.max.x - line.local.min.x));
        break;
      }
    }
    const TextLayout& l = t.layout();
    if (t.wrap() && l.lineHeight > 0) {
      const int holds = std::max(1, static_cast<int>((r.height + kSlack) / l.lineHeight + 0.15f));
      const int needs = static_cast<int>(l.lines.size());
      if (needs > holds && l.size.y > r.height + kSlack)
        fault(v, fmt::format("text {} wraps to {} lines; its box holds {}", label, needs, holds));
    }

    // Inside what it is drawn on.
    Box extent = boundsOf(lines.front().corners);
    for (const LineBox& line : lines) {
      const Box b = boundsOf(line.corners);
      extent.min = {std::min(extent.min.x, b.min.x), std::min(extent.min.y, b.min.y)};
      extent.max = {std::max(extent.max.x, b.max.x), std::max(extent.max.y, b.max.y)};
    }
    if (const View* p = drawnParent(v); p && !extent.inside(worldBox(*p))) {
      fault(v, fmt::format("text {} leaves {} it is drawn on", label, p->path()));
    }
    if (!extent.inside(visible_)) fault(v, fmt::format("text {} leaves the visible canvas", label));

    // Covered by what is drawn after it.
    covered(v, label, lines, found->second);

    // Contrast with what is behind it.
    if (o_.backdrop && !o_.backdrop->empty()) contrast(v, label, lines, drawn);
  }

  void covered(const View& v, const std::string& label, const std::vector<LineBox>& lines,
               std::size_t firstCommand) {
    std::size_t lastOwn = firstCommand;
    for (std::size_t i = firstCommand; i < list_.commands().size(); ++i) {
      if (list_.commands()[i].source == &v) lastOwn = i;
    }
    std::vector<Vec2> points;
    for (const LineBox& line : lines) {
      const int across = std::clamp(static_cast<int>(line.local.max.x - line.local.min.x) / 24, 2, 40);
      for (Vec2 p : samplePoints(line, across, 2)) points.push_back(p);
    }
    int clipDepth = 0;
    for (std::size_t i = lastOwn + 1; i < list_.commands().size(); ++i) {
      const DrawCommand& c = list_.commands()[i];
      if (std::holds_alternative<ClipPushCommand>(c.payload)) ++clipDepth;
      if (std::holds_alternative<ClipPopCommand>(c.payload)) --clipDepth;
      const auto* q = std::get_if<QuadCommand>(&c.payload);
      if (!q || q->color.a < kCoveringAlpha || q->fill.enabled || !c.source) continue;
      // Its own descendants (a tick on a switch) belong to the same control.
      if (c.source->isChildOf(v)) continue;
      if (!insideQuadBounds(*q, points)) continue;
      int hidden = 0;
      for (Vec2 p : points) hidden += insideQuad(q->corners, p) && drawnAt(*q, p) >= kCoveringAlpha ? 1 : 0;
      if (hidden * 10 >= static_cast<int>(points.size()) && hidden > 0) {
        fault(v, fmt::format("text {} is covered by {} drawn over it", label, c.source->path()));
        return;
      }
      // A control drawn over any of its letters: the text runs into a button beside it.
      if (hidden > 0 && hearsTouches(*c.source)) {
        fault(v, fmt::format("text {} runs under the control {}", label, c.source->path()));
        return;
      }
    }
  }

  void contrast(const View& v, const std::string& label, const std::vector<LineBox>& lines,
                const TextCommand& drawn) {
    const PixelBuffer& px = *o_.backdrop;
    std::vector<double> ratios;
    for (const LineBox& line : lines) {
      const int across = std::clamp(static_cast<int>(line.local.max.x - line.local.min.x) / 16, 3, 60);
      for (Vec2 p : samplePoints(line, across, 3)) {
        const Vec2 at = o_.mapping.canvasToPixel(p);
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        if (x < 0 || y < 0 || x >= px.width || y >= px.height) continue;
        const PixelBuffer::Rgba b = px.at(x, y);
        const Color back{b.r / 255.0f, b.g / 255.0f, b.b / 255.0f, 1};
        const float a = drawn.color.a;
        const Color ink{drawn.color.r * a + back.r * (1 - a), drawn.color.g * a + back.g * (1 - a),
                        drawn.color.b * a + back.b * (1 - a), 1};
        double ratio = layoutContrast(ink, back);
        if (drawn.outlineWidth >= 2 && drawn.outlineColor.a > 0.5f) {
          ratio = std::max(ratio, layoutContrast(ink, Color{drawn.outlineColor.r, drawn.outlineColor.g,
                                                            drawn.outlineColor.b, 1}));
        }
        ratios.push_back(ratio);
      }
    }
    if (ratios.empty()) return;
    // Most of the text must read: the fifth of the samples with the worst contrast may be
    // gaps between letters over a picture's edge.
    std::sort(ratios.begin(), ratios.end());
    const double reads = ratios[ratios.size() / 5];
    if (reads + 1e-6 < o_.minContrast) {
      fault(v, fmt::format("text {} reads at {:.2f}:1 on what is behind it, under {:.1f}:1", label,
                           reads, o_.minContrast));
    }
  }

  void control(const View& v) {
    const Vec2 centre = canvasCentre(v);
    const Box box = worldBox(v);
    if (box.max.x - box.min.x < 1 || box.max.y - box.min.y < 1) return;  // nothing to press
    if (centre.x < visible_.min.x || centre.x > visible_.max.x || centre.y < visible_.min.y ||
        centre.y > visible_.max.y) {
      fault(v, fmt::format("control's centre ({:.0f}, {:.0f}) lies outside the visible canvas",
                           centre.x, centre.y));
      return;
    }
    const View* hit = raycastAt(root_, centre);
    if (!hit) {
      fault(v, "nothing takes a touch at the control's centre");
      return;
    }
    const View* handler = handlerOf(hit);
    if (handler == &v || (handler && handler->isChildOf(v))) return;
    fault(v, fmt::format("control is covered at its centre by {}", hit->path()));
  }

  const View& root_;
  const DrawList& list_;
  const LayoutCheckOptions& o_;
  std::map<const View*, std::size_t> firstText_;
  Box visible_;
};

}  // namespace

std::vector<LayoutFault> checkLayout(const View& subtree, const View& root, const DrawList& list,
                                     const LayoutCheckOptions& options) {
  Checker c(root, list, options);
  c.walk(subtree);
  return std::move(c.faults);
}

PixelBuffer drawWithoutTexts(Renderer& renderer, const DrawList& list, Color clear) {
  DrawList plain;
  plain.reserve(list.size());
  for (const DrawCommand& c : list.commands()) {
    if (!std::holds_alternative<TextCommand>(c.payload)) plain.append(c);
  }
  renderer.beginFrame(clear);
  renderer.submit(plain);
  renderer.endFrame();
  return renderer.readPixels();
}

double layoutContrast(Color a, Color b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string describe(const std::vector<LayoutFault>& faults) {
  std::string out;
  for (const LayoutFault& f : faults) out += f.path + ": " + f.what + "\n";
  return out;
}

}  // namespace lantern
