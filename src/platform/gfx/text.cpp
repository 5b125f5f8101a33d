/*
 * Keeps a label's text and style and records one draw command per non-empty line. Setters that
 * affect the layout only mark it dirty; layout() does the work on the next read, and record() and
 * characterPosition() both go through it, so they agree on where letters stand. The layout is in
 * local units, so scaling or turning the view needs no new one.
 */
#include "platform/gfx/text.h"

#include <cmath>

#include "platform/core/view.h"
#include "platform/gfx/graphics_assets.h"

namespace lantern {

Text::Text() { setColor(Color::black()); }

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  invalidate();
}

void Text::setFont(const Font* font) {
  font_ = font;
  invalidate();
}

bool Text::setFont(std::string_view resourcePath) {
  const Font* f = graphicsAssets().fonts().font(resourcePath);
  // On a miss the font already set stays, along with its layout.
  if (f) setFont(f);
  return f != nullptr;
}

void Text::setFontSize(float size) {
  style_.fontSize = size;
  invalidate();
}
void Text::setAlignment(TextAnchor a) {
  style_.alignment = a;
  invalidate();
}
void Text::setWrap(bool on) {
  style_.wrap = on;
  invalidate();
}
void Text::setLineSpacing(float spacing) {
  style_.lineSpacing = spacing;
  invalidate();
}

const Font* Text::activeFont() const {
  return font_ ? font_ : graphicsAssets().fonts().defaultFont();
}

const TextLayout& Text::layout() const {
  const RectTransform& rt = view().rect();
  const Vec2 size = rt.rectSize(), pivot = rt.pivot();
  // The rectangle can change without a setter here being called, so its size and pivot are
  // compared with those of the last layout.
  if (dirty_ || !(size == laidOutSize_) || !(pivot == laidOutPivot_)) {
    const Font* f = activeFont();
    layout_ = f ? layoutText(*f, style_, text_, size, pivot) : TextLayout{};
    laidOutSize_ = size;
    laidOutPivot_ = pivot;
    dirty_ = false;
  }
  return layout_;
}

Vec2 Text::characterPosition(int i) const {
  const TextLayout& l = layout();
  if (i < 0 || i >= static_cast<int>(l.charCenters.size()))
    return view().rect().localRect().center();
  return l.charCenters[static_cast<std::size_t>(i)];
}

Vec2 Text::characterWorldPosition(int i) const {
  return view().rect().localToWorld(characterPosition(i));
}

void Text::record(DrawList& list, float groupAlpha) const {
  const Color c = tinted(groupAlpha);
  if (c.a <= 0 || text_.empty()) return;
  const TextLayout& l = layout();
  const Font* f = activeFont();
  if (!f) return;
  const RectTransform& rt = view().rect();
  const Vec3 scale = rt.worldScale();
  // The sign is dropped so that a mirrored view keeps a positive font size. Size 30 at scale 2
  // records 60, and an outline of 2 records 4.
  const float s = std::fabs(scale.y);
  if (s <= 0) return;
  const float rotation = rt.worldRotationZ();
  for (const TextLine& line : l.lines) {
    if (line.text.empty()) continue;
    TextCommand t;
    t.font = f;
    t.fontSize = style_.fontSize * s;
    t.text = line.text;
    t.topLeft = rt.localToWorld(line.topLeft);
    t.rotation = rotation;
    t.color = c;
    if (outline_ && outlineWidth_ > 0) {
      t.outlineWidth = outlineWidth_ * s;
      t.outlineColor =
          Color{outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a * groupAlpha};
    }
    list.text(std::move(t), &view());
  }
}

}  // namespace lantern
