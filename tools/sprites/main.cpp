// Renders the pictures that carry letters or words, which SVG cannot hold (it has no text here):
//   lantern-sprites generate RESOURCES ART   letter pictures and worded language pictures
//   lantern-sprites preview OUT.png W H SVG [X Y W H SVG ...]   draws SVGs onto one sheet
//   lantern-sprites icon SVG SIZE OUT.png   draws one SVG at SIZE x SIZE on transparency (the
//                                           desktop icon's PNG sizes)
// The letters come from the game's font, so the board and the wheel read like the rest of the UI.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The letters in picture order: letter i becomes "Key_ii". Must match the game's letter table.
const char* const kLetterGroups[] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ÂÃÄÅÆÇËÎÏÑÒÔÕÖØÚÛß",     "ÀÁÈÉÊÌÍÓÙÜ",
    "ĄĆČĎĘĚĲŁŃŇŐŒŘŚŠŤŮŰŹŻŽẞÝ",    "БГДЖЗИЙКЛУФЦЧШЩЫЬЭЮЯПЪ",
};

constexpr int kLetterBox = 160;

std::vector<std::string> splitUtf8(const char* s) {
  std::vector<std::string> out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p;) {
    int n = *p < 0x80 ? 1 : (*p >> 5) == 6 ? 2 : (*p >> 4) == 14 ? 3 : 4;
    out.emplace_back(reinterpret_cast<const char*>(p), n);
    p += n;
  }
  return out;
}

Uint32 codePointOf(const std::string& letter) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(letter.c_str());
  switch (letter.size()) {
    case 1:
      return p[0];
    case 2:
      return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3:
      return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    default:
      return ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
  }
}

SDL_Surface* newCanvas(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  return s;
}

// The box of the pixels with any ink.
SDL_Rect inkBox(SDL_Surface* s) {
  SDL_LockSurface(s);
  int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row =
        reinterpret_cast<const Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
      if (a > 8) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  SDL_UnlockSurface(s);
  if (maxX < 0) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// A line of text in the font at `size`, converted to RGBA.
SDL_Surface* renderText(const fs::path& font, int size, const std::string& text, SDL_Color c) {
  TTF_Font* f = TTF_OpenFont(font.string().c_str(), size);
  if (!f) return nullptr;
  SDL_Surface* raw = TTF_RenderUTF8_Blended(f, text.c_str(), c);
  TTF_CloseFont(f);
  if (!raw) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return rgba;
}

bool fontHas(const fs::path& font, const std::string& letter) {
  TTF_Font* f = TTF_OpenFont(font.string().c_str(), 32);
  if (!f) return false;
  bool has = TTF_GlyphIsProvided32(f, codePointOf(letter));
  TTF_CloseFont(f);
  return has;
}

// Copies the ink of `src` centred into `dst` at `centre` (alpha-blended over what is there).
void blitCentred(SDL_Surface* src, SDL_Surface* dst, int cx, int cy) {
  SDL_Rect ink = inkBox(src);
  SDL_Rect to{cx - ink.w / 2, cy - ink.h / 2, ink.w, ink.h};
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(src, &ink, dst, &to);
}

// One letter as an SVG path traced from the font's outline, so every screen rasterises it sharp at
// the size it is drawn (a raster letter shrunk to a small cell turns ragged).
class LetterTracer {
 public:
  explicit LetterTracer(const fs::path& font) {
    ok_ = FT_Init_FreeType(&library_) == 0 &&
          FT_New_Face(library_, font.string().c_str(), 0, &face_) == 0;
    // All plain capitals share the scale that gives "H" its height; taller letters shrink to fit.
    if (ok_ && FT_Load_Char(face_, 'H', FT_LOAD_NO_SCALE) == 0) {
      FT_BBox box;
      FT_Outline_Get_CBox(&face_->glyph->outline, &box);
      capScale_ = kCapHeight / static_cast<double>(box.yMax - box.yMin);
    }
  }
  ~LetterTracer() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  bool ok() const { return ok_ && capScale_ > 0; }

  bool write(Uint32 codePoint, const fs::path& out) {
    if (FT_Load_Char(face_, codePoint, FT_LOAD_NO_SCALE) != 0) return false;
    FT_Outline& outline = face_->glyph->outline;
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    const double inkW = box.xMax - box.xMin, inkH = box.yMax - box.yMin;
    if (inkW <= 0 || inkH <= 0) return false;
    scale_ = std::min({capScale_, kMaxInk / inkH, kMaxInk / inkW});
    // Centre the ink; y flips, since SVG counts downwards.
    offX_ = kLetterBox / 2.0 - (box.xMin + inkW / 2) * scale_;
    offY_ = kLetterBox / 2.0 + (box.yMin + inkH / 2) * scale_;
    path_.str("");
    started_ = false;
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* self) {
      return static_cast<LetterTracer*>(self)->command('M', {to});
    };
    funcs.line_to = [](const FT_Vector* to, void* self) {
      return static_cast<LetterTracer*>(self)->command('L', {to});
    };
    funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* self) {
      return static_cast<LetterTracer*>(self)->command('Q', {c, to});
    };
    funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
      return static_cast<LetterTracer*>(self)->command('C', {c1, c2, to});
    };
    if (FT_Outline_Decompose(&outline, &funcs, this) != 0) return false;
    // TrueType contours wind so that holes cut out under the non-zero rule.
    std::ofstream file(out);
    file << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kLetterBox << "\" height=\""
         << kLetterBox << "\" viewBox=\"0 0 " << kLetterBox << ' ' << kLetterBox << "\">\n"
         << "<path fill=\"#4a2a12\" fill-rule=\"nonzero\" d=\"" << path_.str() << "Z\"/>\n</svg>\n";
    return static_cast<bool>(file);
  }

 private:
  static constexpr double kCapHeight = 100;  // of the 160 box
  static constexpr double kMaxInk = 134;

  int command(char c, std::initializer_list<const FT_Vector*> points) {
    if (c == 'M' && started_) path_ << "Z";
    started_ = true;
    path_ << c;
    for (const FT_Vector* p : points) {
      path_ << std::lround((offX_ + p->x * scale_) * 10) / 10.0 << ','
            << std::lround((offY_ - p->y * scale_) * 10) / 10.0 << ' ';
    }
    return 0;
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  bool ok_ = false;
  double capScale_ = 0, scale_ = 1, offX_ = 0, offY_ = 0;
  bool started_ = false;
  std::ostringstream path_;
};

SDL_Surface* loadSvg(const fs::path& file, int w, int h) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}

// A word in bold letters with a dark outline, over an SVG background, centred at (cx, cy).
bool wordPicture(const fs::path& svg, int w, int h, const fs::path& font, const std::string& word,
                 int maxTextW, int textSize, SDL_Color fill, SDL_Color outline, int cx, int cy,
                 const fs::path& out) {
  SDL_Surface* canvas = loadSvg(svg, w, h);
  if (!canvas) {
    std::fprintf(stderr, "cannot draw %s\n", svg.string().c_str());
    return false;
  }
  int size = textSize;
  for (;; size -= 2) {
    SDL_Surface* probe = renderText(font, size, word, fill);
    int iw = probe ? inkBox(probe).w : 0;
    SDL_FreeSurface(probe);
    if (iw <= maxTextW || size < 12) break;
  }
  TTF_Font* f = TTF_OpenFont(font.string().c_str(), size);
  int outlineWidth = std::max(2, size / 14);
  TTF_SetFontOutline(f, outlineWidth);
  SDL_Surface* rawOutline = TTF_RenderUTF8_Blended(f, word.c_str(), outline);
  TTF_CloseFont(f);
  SDL_Surface* edge = SDL_ConvertSurfaceFormat(rawOutline, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rawOutline);
  SDL_Surface* face = renderText(font, size, word, fill);
  blitCentred(edge, canvas, cx, cy);
  blitCentred(face, canvas, cx, cy);
  bool ok = IMG_SavePNG(canvas, out.string().c_str()) == 0;
  SDL_FreeSurface(edge);
  SDL_FreeSurface(face);
  SDL_FreeSurface(canvas);
  return ok;
}

int generate(const fs::path& resources, const fs::path& art) {
  const fs::path font = resources / "Fonts" / "Lato-Black.ttf";
  const fs::path keys = resources / "Sprite" / "key";
  const fs::path english = resources / "Sprite" / "English";
  fs::create_directories(keys);
  fs::create_directories(english);
  int index = 0, missing = 0;
  LetterTracer tracer(font);
  if (!tracer.ok()) {
    std::fprintf(stderr, "cannot read the outlines of %s\n", font.string().c_str());
    return 1;
  }
  for (const char* group : kLetterGroups) {
    for (const std::string& letter : splitUtf8(group)) {
      char name[32];
      std::snprintf(name, sizeof name, "Key_%02d", index++);
      if (!fontHas(font, letter)) {
        std::fprintf(stderr, "the font has no %s\n", letter.c_str());
        ++missing;
      }
      // A stale raster of the same name would shadow the tracing (the loader tries .png first).
      fs::remove(keys / (std::string(name) + ".png"));
      if (!tracer.write(codePointOf(letter), keys / (std::string(name) + ".svg"))) {
        std::fprintf(stderr, "cannot render %s\n", letter.c_str());
        return 1;
      }
    }
  }
  std::printf("%d letter pictures in %s\n", index, keys.string().c_str());

  // Praise ribbons for a word streak, gentle to grand: "jiangli<step>-<language>".
  const char* praise[] = {"Good!",    "Great!",     "Excellent!",
                          "Amazing!", "Wonderful!", "Unbelievable!"};
  const SDL_Color cream = {255, 246, 222, 255}, plum = {92, 30, 48, 255};
  for (int i = 0; i < 6; ++i) {
    fs::path out = english / ("jiangli" + std::to_string(i + 1) + "-0.png");
    if (!wordPicture(art / "ribbon.svg", 720, 240, font, praise[i], 460, 88, cream, plum, 360, 112,
                     out)) {
      return 1;
    }
  }
  // The home screen's play button, resting and pressed: the face alone. Its word is a label the
  // screen draws on it in the buttons' serif, translated with the texts.
  for (const auto& [svg, out] : {std::pair{"play.svg", "shouye-play0-0.png"},
                                 std::pair{"play_pressed.svg", "shouye-play0-1.png"}}) {
    SDL_Surface* face = loadSvg(art / svg, 560, 200);
    const bool ok = face && IMG_SavePNG(face, (english / out).string().c_str()) == 0;
    SDL_FreeSurface(face);
    if (!ok) {
      std::fprintf(stderr, "cannot draw %s\n", svg);
      return 1;
    }
  }
  std::printf("language pictures in %s\n", english.string().c_str());

  // Large pictures ship as rasters: drawing them from SVG at every size a panel passes through
  // while it opens would cost tens of milliseconds per size. Skies have no transparency and are
  // soft enough to be stretched from two thirds of the reference size, which decodes in half the
  // time.
  const fs::path home = resources / "Sprite" / "theme_shou";
  const struct {
    const char* art;
    int w, h;
    fs::path out;
    bool opaque;
  } rasters[] = {
      {"bg_night.svg", 720, 1280, keys / "bg_night.png", true},
      {"bg_home.svg", 720, 1280, home / "bg_home.png", true},
      {"wheel_base.svg", 640, 640, keys / "wheel_base.png", false},
      {"parchment_card.svg", 920, 640, keys / "parchment_card.png", false},
      {"panel_bg.svg", 900, 1100, keys / "panel_bg.png", false},
  };
  for (const auto& r : rasters) {
    SDL_Surface* pic = loadSvg(art / r.art, r.w, r.h);
    if (pic && r.opaque) {
      SDL_Surface* rgb = SDL_ConvertSurfaceFormat(pic, SDL_PIXELFORMAT_RGB24, 0);
      SDL_FreeSurface(pic);
      pic = rgb;
    }
    if (!pic || IMG_SavePNG(pic, r.out.string().c_str()) != 0) {
      std::fprintf(stderr, "cannot draw %s\n", r.art);
      return 1;
    }
    SDL_FreeSurface(pic);
  }
  std::printf("%zu large pictures rastered\n", std::size(rasters));
  return missing == 0 ? 0 : 1;
}

// preview OUT W H then groups of "X Y W H FILE" (SVG or PNG).
int preview(int argc, char** argv) {
  if (argc < 5) return 2;
  int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
  SDL_Surface* sheet = newCanvas(w, h);
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 40, 40, 40, 255));
  for (int i = 5; i + 4 < argc; i += 5) {
    int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
    int pw = std::atoi(argv[i + 2]), ph = std::atoi(argv[i + 3]);
    fs::path file = argv[i + 4];
    SDL_Surface* pic = nullptr;
    if (file.extension() == ".svg") {
      pic = loadSvg(file, pw, ph);
    } else if (SDL_Surface* raw = IMG_Load(file.string().c_str())) {
      pic = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
    if (!pic) {
      std::fprintf(stderr, "cannot draw %s: %s\n", file.string().c_str(), IMG_GetError());
      continue;
    }
    SDL_SetSurfaceBlendMode(pic, SDL_BLENDMODE_BLEND);
    SDL_Rect to{x, y, pw, ph};
    SDL_BlitScaled(pic, nullptr, sheet, &to);
    SDL_FreeSurface(pic);
  }
  int rc = IMG_SavePNG(sheet, argv[2]) == 0 ? 0 : 1;
  SDL_FreeSurface(sheet);
  return rc;
}

int icon(const fs::path& svg, int size, const char* out) {
  if (size <= 0 || size > 4096) return 2;
  SDL_Surface* pic = loadSvg(svg, size, size);
  if (!pic) {
    std::fprintf(stderr, "cannot draw %s: %s\n", svg.string().c_str(), IMG_GetError());
    return 1;
  }
  int rc = IMG_SavePNG(pic, out) == 0 ? 0 : 1;
  SDL_FreeSurface(pic);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: lantern-sprites generate RESOURCES ART | preview OUT W H ...\n");
    return 2;
  }
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "no SDL_ttf: %s\n", TTF_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  std::string mode = argv[1];
  int rc = 2;
  if (mode == "generate" && argc == 4) rc = generate(argv[2], argv[3]);
  if (mode == "preview") rc = preview(argc, argv);
  if (mode == "icon" && argc == 5) rc = icon(argv[2], std::atoi(argv[3]), argv[4]);
  IMG_Quit();
  TTF_Quit();
  return rc;
}
