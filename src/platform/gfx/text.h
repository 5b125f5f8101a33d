#pragma once
// A text label on a view: font, size, colour, alignment in the view's rectangle, wrapping, line
// spacing and an optional outline.
//
// The layout is computed in the view's local units when the text, its style or the rectangle's
// size changed, and kept; characterPosition(i) reads it, so flying letters can start from the
// exact place of letter i of a word shown on screen.
#include <string>
#include <string_view>

#include "platform/gfx/font.h"
#include "platform/gfx/graphic.h"

namespace lantern {

class Text : public Graphic {
 public:
  Text();

  const std::string& text() const { return text_; }
  void setText(std::string text);

  // Null until set: the shipped default font is used.
  const Font* font() const { return font_; }
  void setFont(const Font* font);
  // By resource path ("Fonts/EBGaramond12-Regular"); false (default font kept) when missing.
  bool setFont(std::string_view resourcePath);

  float fontSize() const { return style_.fontSize; }
  void setFontSize(float size);
  TextAnchor alignment() const { return style_.alignment; }
  void setAlignment(TextAnchor a);
  bool wrap() const { return style_.wrap; }
  void setWrap(bool on);
  float lineSpacing() const { return style_.lineSpacing; }
  void setLineSpacing(float spacing);

  bool outline() const { return outline_; }
  void setOutline(bool on) { outline_ = on; }
  Color outlineColor() const { return outlineColor_; }
  void setOutlineColor(Color c) { outlineColor_ = c; }
  // Canvas units (before the view's scale).
  float outlineWidth() const { return outlineWidth_; }
  void setOutlineWidth(float w) { outlineWidth_ = w; }

  // The lines as laid out now; empty when no font could be loaded.
  const TextLayout& layout() const;
  // Centre of code point i in the view's local space; the rectangle's centre when i is out of
  // range (a word shorter than expected must not throw letters across the screen).
  Vec2 characterPosition(int i) const;
  Vec2 characterWorldPosition(int i) const;
  // Width and height of the laid-out block (local units): what "preferred size" layouts read.
  Vec2 preferredSize() const { return layout().size; }

  void record(DrawList& list, float groupAlpha) const override;

 private:
  const Font* activeFont() const;
  void invalidate() { dirty_ = true; }

  std::string text_;
  const Font* font_ = nullptr;
  TextStyle style_;
  bool outline_ = false;
  Color outlineColor_ = Color::black();
  float outlineWidth_ = 2;

  mutable TextLayout layout_;
  mutable bool dirty_ = true;
  mutable Vec2 laidOutSize_{};
  mutable Vec2 laidOutPivot_{};
};

}  // namespace lantern
