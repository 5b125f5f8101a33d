#pragma once
// What one frame draws, as data.
//
// The scene pass walks the view tree and records commands here; a Renderer replays them. Keeping
// the two apart lets tests look at what would be drawn without pixels, and keeps each backend
// small. Every position is in canvas units of the root canvas: (0,0) at the canvas centre, y up.
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/math.h"

namespace lantern {

class View;
class Sprite;
class Font;

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal: Left/Right; vertical: Bottom/Top; radial: the edge the sweep
// starts from. The numbers are the ones templates write.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

struct QuadFill {
  bool enabled = false;
  FillMethod method = FillMethod::Horizontal;
  float amount = 1.0f;  // 0..1
  int origin = 0;       // FillOrigin or Origin360 as an int, per method
  bool clockwise = true;
  bool operator==(const QuadFill&) const = default;
};

// A sprite (or a plain colour when sprite is null) stretched over four canvas corners in the
// order bottom-left, top-left, top-right, bottom-right, so a rotated view stays a rotated quad.
struct QuadCommand {
  std::array<Vec2, 4> corners{};
  const Sprite* sprite = nullptr;
  Color color{1, 1, 1, 1};
  QuadFill fill;
  bool operator==(const QuadCommand&) const = default;
};

// One laid-out line of text. `topLeft` is the top-left corner of the line box; the glyphs are
// drawn at `fontSize` canvas units and turned by `rotation` degrees (counter-clockwise) about it.
struct TextCommand {
  const Font* font = nullptr;
  float fontSize = 0;
  std::string text;
  Vec2 topLeft{};
  float rotation = 0;
  Color color{0, 0, 0, 1};
  float outlineWidth = 0;  // canvas units; 0 = no outline
  Color outlineColor{0, 0, 0, 1};
  bool operator==(const TextCommand&) const = default;
};

struct PolylineCommand {
  std::vector<Vec2> points;
  float width = 1;
  Color color{1, 1, 1, 1};
  bool operator==(const PolylineCommand&) const = default;
};

// Axis-aligned canvas rectangle; nested clips intersect.
struct ClipPushCommand {
  Vec2 min{};
  Vec2 max{};
  bool operator==(const ClipPushCommand&) const = default;
};
struct ClipPopCommand {
  bool operator==(const ClipPopCommand&) const = default;
};

// The end of a cached layer: everything drawn before this point (the layer's view and all that
// lies under it) may be kept as one picture and reused while none of it changes. Draws nothing;
// a renderer without such a cache ignores it. Recorded only outside any clip.
struct LayerMarkCommand {
  bool operator==(const LayerMarkCommand&) const = default;
};

using DrawPayload = std::variant<QuadCommand, TextCommand, PolylineCommand, ClipPushCommand,
                                 ClipPopCommand, LayerMarkCommand>;

struct DrawCommand {
  DrawPayload payload;
  const View* source = nullptr;  // the view that recorded it; tests and debugging read this
};

class DrawList {
 public:
  void clear() { commands_.clear(); }
  void reserve(std::size_t n) { commands_.reserve(n); }

  void quad(const QuadCommand& q, const View* source = nullptr);
  void text(TextCommand t, const View* source = nullptr);
  void polyline(PolylineCommand p, const View* source = nullptr);
  void pushClip(Vec2 min, Vec2 max, const View* source = nullptr);
  void popClip(const View* source = nullptr);
  void markLayer(const View* source = nullptr);
  void append(const DrawCommand& c) { commands_.push_back(c); }

  const std::vector<DrawCommand>& commands() const { return commands_; }
  std::size_t size() const { return commands_.size(); }
  bool empty() const { return commands_.empty(); }

  // Convenience for tests: the commands of one kind, in recording order.
  template <class T>
  std::vector<const T*> all() const {
    std::vector<const T*> out;
    for (const DrawCommand& c : commands_) {
      if (const T* p = std::get_if<T>(&c.payload)) out.push_back(p);
    }
    return out;
  }

 private:
  std::vector<DrawCommand> commands_;
};

// True when the two lists draw the same picture: the same commands in the same order (which view
// recorded them does not matter). The window draws a frame only when this is false.
bool samePicture(const DrawList& a, const DrawList& b);

// Geometry shared by the SDL backends (and tested on its own): a filled quad as triangles.
struct GeometryVertex {
  Vec2 position;  // canvas units
  Vec2 uv;        // 0..1 over the sprite, v = 0 at the sprite's TOP edge (texture order)
};

// The triangles (three vertices each) covering the visible part of a quad after its fill.
// An empty result means nothing is visible (fill amount 0).
void quadTriangles(const QuadCommand& quad, std::vector<GeometryVertex>& out);

// The visible part of the unit square (u right, v up) for a fill, as a polygon that a triangle
// fan from its first point covers exactly (a radial fill starts at the centre).
std::vector<Vec2> fillPolygon(const QuadFill& fill);

// A polyline as triangles (segments as quads, joints filled: round where the line turns sharply),
// canvas units.
void polylineTriangles(const PolylineCommand& line, std::vector<Vec2>& out);
// The points of a polyline without those within `tolerance` of the straight line the kept ones
// make (the first and last always stay): a curve of many short segments drawn at a size where
// the difference is under a pixel needs far fewer triangles.
std::vector<Vec2> simplifyPolyline(const std::vector<Vec2>& points, float tolerance);

}  // namespace lantern
