/*
 * Turns font bytes into SDL2_ttf faces and text into placed lines. FontLibrary reads a file once
 * per normalised path and keeps the Font, which opens a face for each pixel size asked of it and
 * stores advances beside that face. layoutText decodes UTF-8 to code points, splits them into
 * index ranges by measuring with those metrics, then places each range in the rectangle and
 * encodes it back to UTF-8. SDL2_ttf has to be running before a face opens and until the last one
 * closes.
 */
#include "platform/gfx/font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "platform/core/utf8.h"
#include "platform/res/resources.h"

namespace lantern {

Font::Font(std::string resourcePath, std::vector<std::uint8_t> bytes, std::uint64_t id)
    : resourcePath_(std::move(resourcePath)), bytes_(std::move(bytes)), id_(id) {}

// The body runs before the members are destroyed, so bytes_ is still there while the faces that
// read from it close.
Font::~Font() {
  for (auto& [size, face] : faces_) {
    if (face->font) TTF_CloseFont(face->font);
  }
}

// Never returns null: a size that fails to open is stored too, as a Face whose font is null, so
// the warning appears once per size and callers test f->font. The caches are mutable because the
// metric methods are const.
const Font::Face* Font::faceAt(int pixelSize) const {
  pixelSize = std::clamp(pixelSize, 1, 1000);
  auto it = faces_.find(pixelSize);
  if (it != faces_.end()) return it->second.get();
  auto face = std::make_unique<Face>();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  // The 1 hands rw to SDL2_ttf, which frees it even when opening fails. rw only points into
  // bytes_, so those bytes must not move or change while a face is open.
  face->font = TTF_OpenFontRW(rw, 1, pixelSize);
  if (!face->font) spdlog::warn("[Font] {} at {} px: {}", resourcePath_, pixelSize, TTF_GetError());
  const Face* out = face.get();
  faces_[pixelSize] = std::move(face);
  return out;
}

_TTF_Font* Font::face(int pixelSize) const { return faceAt(pixelSize)->font; }

// A glyph without metrics is cached as width 0 like any other result, so it is asked for once and
// takes no room in a line.
float Font::advance(int pixelSize, char32_t c) const {
  const Face* f = faceAt(pixelSize);
  if (!f->font) return 0;
  auto it = f->advances.find(c);
  if (it != f->advances.end()) return it->second;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  if (TTF_GlyphMetrics32(f->font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) != 0) {
    adv = 0;
  }
  f->advances.emplace(c, static_cast<float>(adv));
  return static_cast<float>(adv);
}

float Font::kerning(int pixelSize, char32_t prev, char32_t c) const {
  const Face* f = faceAt(pixelSize);
  if (!f->font) return 0;
  return static_cast<float>(
      TTF_GetFontKerningSizeGlyphs32(f->font, static_cast<Uint32>(prev), static_cast<Uint32>(c)));
}

// Without a face the pixel size stands in for the line metrics, so layout still gets a usable line
// height; advances and kerning are then 0.
float Font::lineSkip(int pixelSize) const {
  const Face* f = faceAt(pixelSize);
  return f->font ? static_cast<float>(TTF_FontLineSkip(f->font)) : static_cast<float>(pixelSize);
}
float Font::ascent(int pixelSize) const {
  const Face* f = faceAt(pixelSize);
  return f->font ? static_cast<float>(TTF_FontAscent(f->font)) : static_cast<float>(pixelSize);
}
float Font::height(int pixelSize) const {
  const Face* f = faceAt(pixelSize);
  return f->font ? static_cast<float>(TTF_FontHeight(f->font)) : static_cast<float>(pixelSize);
}

FontLibrary::FontLibrary(const Resources* resources) : resources_(resources) {
  // SDL2_ttf counts its starts, so only a library whose own TTF_Init succeeded may call TTF_Quit.
  if (TTF_Init() == 0) {
    ttfStarted_ = true;
  } else {
    spdlog::error("[Font] SDL2_ttf did not start: {}", TTF_GetError());
  }
}

FontLibrary::~FontLibrary() {
  fonts_.clear();  // faces close before the library they belong to stops
  if (ttfStarted_) TTF_Quit();
}

// Found and failed lookups are both remembered under the normalised path, so a missing font asked
// for every frame costs two map look-ups and no further read or log line.
const Font* FontLibrary::font(std::string_view resourcePath) {
  const std::string path = Resources::normalise(resourcePath);
  if (auto it = fonts_.find(path); it != fonts_.end()) return it->second.get();
  if (missing_.count(path)) return nullptr;
  std::optional<std::vector<std::uint8_t>> bytes;
  if (resources_ && !path.empty()) bytes = resources_->readBytes(path);
  if (!bytes || !ttfStarted_) {
    missing_.emplace(path, true);
    spdlog::warn("[Font] {}: {}", std::string(resourcePath),
                 ttfStarted_ ? "no such font" : "SDL2_ttf unavailable");
    return nullptr;
  }
  // Ids are unique in the process: renderers key cached text by them and may outlive a library.
  static std::atomic<std::uint64_t> nextId{1};
  auto font = std::make_unique<Font>(path, std::move(*bytes), nextId++);
  // Opening one face here tests that the bytes are a font at all; the face stays cached for size
  // 16.
  if (!font->face(16)) {
    missing_.emplace(path, true);
    return nullptr;
  }
  const Font* out = font.get();
  fonts_[path] = std::move(font);
  return out;
}

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the sequence length; 0 marks a byte that cannot start
    // one. For C3 A9 the length is 2, the lead gives 3, and (3 << 6) | 0x29 is U+00E9.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 0x2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a broken sequence only its first byte is skipped, so what follows is decoded afresh:
    // E2 41 42 gives U+FFFD, then A and B.
    i += ok ? len : 1;
  }
  return out;
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) appendUtf8(c, out);
  return out;
}

TextLayout layoutText(const Font& font, const TextStyle& style, std::string_view utf8,
                      Vec2 rectSize, Vec2 pivot) {
  TextLayout layout;
  const std::u32string cps = decodeUtf8(utf8);
  // Faces exist in whole pixel sizes only, so a font size of 40.4 is laid out with the metrics of
  // 40.
  const int px = std::max(1, static_cast<int>(std::lround(style.fontSize)));
  layout.lineHeight = font.lineSkip(px) * style.lineSpacing;
  const bool wrap = style.wrap && rectSize.x > 0;
  const float maxWidth = wrap ? rectSize.x : std::numeric_limits<float>::infinity();
  const int n = static_cast<int>(cps.size());

  // The first character of a line has no kerning, so a character's step depends on where its line
  // begins. Anything measured before a break must be measured again after it.
  auto step = [&](int i, int lineBegin) {
    float a = font.advance(px, cps[i]);
    if (i > lineBegin) a += font.kerning(px, cps[i - 1], cps[i]);
    return a;
  };
  auto measure = [&](int b, int e) {
    float w = 0;
    for (int i = b; i < e; ++i) w += step(i, b);
    return w;
  };

  struct Range {
    int begin, end;
  };
  // Half-open ranges of code points; a space or newline that ends a line is in neither range.
  std::vector<Range> ranges;
  int begin = 0, lastSpace = -1;
  float x = 0;
  for (int i = 0; i < n; ++i) {
    const char32_t c = cps[i];
    if (c == U'\n') {
      ranges.push_back({begin, i});
      begin = i + 1;
      x = 0;
      lastSpace = -1;
      continue;
    }
    float a = step(i, begin);
    // With steps of 10 and a width of 50, "ab cdef" overflows at e: the line ends at the space,
    // begin becomes 3, x is remeasured as 20 for "cd", and e makes it 30. A space never causes a
    // break, and i > begin keeps at least one character on each line, however narrow the box.
    if (c != U' ' && x + a > maxWidth && i > begin) {
      if (lastSpace >= begin) {
        ranges.push_back({begin, lastSpace});
        begin = lastSpace + 1;
      } else {
        ranges.push_back({begin, i});  // one word wider than the box: break inside it
        begin = i;
      }
      lastSpace = -1;
      x = measure(begin, i);
      a = step(i, begin);
    }
    if (c == U' ') lastSpace = i;
    x += a;
  }
  // Added even when empty, so an empty text has one line and a trailing newline opens another.
  ranges.push_back({begin, n});

  const float left = -pivot.x * rectSize.x, bottom = -pivot.y * rectSize.y;
  const float right = left + rectSize.x, top = bottom + rectSize.y;
  const float blockHeight = layout.lineHeight * static_cast<float>(ranges.size());
  // Relies on TextAnchor listing three columns per row: LowerCenter is 7, so row 2, column 1.
  const int row = static_cast<int>(style.alignment) / 3,
            column = static_cast<int>(style.alignment) % 3;
  // For a height of 100, a centred pivot and a block of 60, the top is at 50, 30 or 10. A block
  // taller than the box runs over at the bottom, both ends or the top.
  float blockTop = row == 0   ? top
                   : row == 1 ? bottom + rectSize.y * 0.5f + blockHeight * 0.5f
                              : bottom + blockHeight;

  layout.charCenters.assign(static_cast<std::size_t>(n), Vec2{0, 0});
  float widest = 0;
  // Keep the lines in order: after a break inside a word, r.end is also the next line's first
  // character, and that line overwrites the centre set for it here.
  for (std::size_t li = 0; li < ranges.size(); ++li) {
    const Range r = ranges[li];
    const float width = measure(r.begin, r.end);
    widest = std::max(widest, width);
    const float lineLeft = column == 0   ? left
                           : column == 1 ? left + (rectSize.x - width) * 0.5f
                                         : right - width;
    const float lineTop = blockTop - layout.lineHeight * static_cast<float>(li);
    const float midY = lineTop - layout.lineHeight * 0.5f;
    float cx = 0;
    for (int i = r.begin; i < r.end; ++i) {
      const float a = step(i, r.begin);
      layout.charCenters[i] = Vec2{lineLeft + cx + a * 0.5f, midY};
      cx += a;
    }
    // The space or newline that ended the line sits at its end.
    if (r.end < n) layout.charCenters[r.end] = Vec2{lineLeft + cx, midY};
    layout.lines.push_back(
        TextLine{encodeUtf8(std::u32string_view(cps).substr(r.begin, r.end - r.begin)),
                 Vec2{lineLeft, lineTop}, width, r.begin});
  }
  layout.size = Vec2{widest, blockHeight};
  return layout;
}

}  // namespace lantern
