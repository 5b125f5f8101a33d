#pragma once
// Fonts through SDL2_ttf, and the layout of a text in its rectangle.
//
// A Font is one font file; it opens SDL2_ttf faces per pixel size on demand and remembers glyph
// advances per size, so laying out the same words every frame costs map look-ups, not FreeType
// calls. Layout runs in canvas units at the text's own font size; renderers draw the same lines
// at the pixel size of the screen.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

struct _TTF_Font;

namespace lantern {

class Resources;

class Font {
 public:
  Font(std::string resourcePath, std::vector<std::uint8_t> bytes, std::uint64_t id);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& resourcePath() const { return resourcePath_; }
  std::uint64_t id() const { return id_; }

  // The SDL2_ttf face at a pixel size (clamped to 1..1000); null if the file cannot be opened.
  _TTF_Font* face(int pixelSize) const;

  // Metrics at a pixel size.
  float advance(int pixelSize, char32_t c) const;
  float kerning(int pixelSize, char32_t prev, char32_t c) const;
  float lineSkip(int pixelSize) const;
  float ascent(int pixelSize) const;
  float height(int pixelSize) const;

 private:
  struct Face {
    _TTF_Font* font = nullptr;
    mutable std::unordered_map<char32_t, float> advances;
  };
  const Face* faceAt(int pixelSize) const;

  std::string resourcePath_;
  std::vector<std::uint8_t> bytes_;  // SDL2_ttf reads the file lazily: keep it alive
  std::uint64_t id_;
  mutable std::map<int, std::unique_ptr<Face>> faces_;
};

// Main thread only: faces and glyph metrics are filled in lazily while texts lay out and draw.
class FontLibrary {
 public:
  explicit FontLibrary(const Resources* resources = nullptr);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  void setResources(const Resources* resources) { resources_ = resources; }

  // A font by resource path ("Fonts/Lato-Regular"); null (logged once) when missing.
  const Font* font(std::string_view resourcePath);
  // The font texts use when none is set.
  const Font* defaultFont() { return font(kDefaultFont); }
  static constexpr std::string_view kDefaultFont = "Fonts/Lato-Regular";

 private:
  const Resources* resources_;
  bool ttfStarted_ = false;
  std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts_;
  std::map<std::string, bool, std::less<>> missing_;
};

using FontCache = FontLibrary;  // the name other modules first planned against

// Where a text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextStyle {
  float fontSize = 40;    // canvas units
  float lineSpacing = 1;  // multiple of the font's line height
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // wrap at the rectangle's width; otherwise lines run over
};

struct TextLine {
  std::string text;  // UTF-8, without the breaking space or newline
  Vec2 topLeft{};    // in the rectangle's local space (pivot at the origin, y up)
  float width = 0;
  int firstChar = 0;  // index of its first code point in the whole text
};

struct TextLayout {
  std::vector<TextLine> lines;
  // Centre of every code point of the text (spaces and newlines included), local space.
  std::vector<Vec2> charCenters;
  float lineHeight = 0;
  Vec2 size{};  // of the block of lines
};

// Lays out `utf8` in a rectangle of `rectSize` whose pivot sits at the local origin.
TextLayout layoutText(const Font& font, const TextStyle& style, std::string_view utf8,
                      Vec2 rectSize, Vec2 pivot);

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);

}  // namespace lantern
