#pragma once
// Pictures by resource path, and picture collections.
//
// A Sprite is a rectangle of one picture file. PNG files are decoded once into memory; SVG files
// keep their bytes and are rasterised by each renderer at the size they are drawn (see
// svgSizeBucket), so a letter tile stays sharp on any screen. Sprites are owned by the
// SpriteLibrary and live as long as it does, so views may hold plain pointers to them.
//
// A picture collection is either a folder of pictures (ordered by file name) or one atlas: a
// JSON name table beside the picture,
//   { "image": "key_atlas", "sprites": [ { "name": "A", "x": 0, "y": 0, "w": 120, "h": 120 }, ... ]
//   }
// with "image" a resource path relative to the table's folder and rectangles in pixels from the
// picture's top-left. The table's order is the collection's order.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/background.h"
#include "platform/core/math.h"
#include "platform/gfx/canvas.h"

struct SDL_Surface;

namespace lantern {

class Resources;

// One picture file. Its size comes from the file's header (a PNG's IHDR, an SVG's width, height
// or viewBox), so loading a screen's pictures reads no pixels: a PNG is decoded the first time a
// renderer asks for its pixels, an SVG is rasterised by each renderer at the size it is drawn. A
// file whose body turns out broken then draws nothing and is logged once.
struct SpriteSource {
  enum class Kind { Png, Svg };
  std::uint64_t id = 0;  // unique per library; renderers key their textures by it
  Kind kind = Kind::Png;
  std::string resourcePath;
  int width = 0, height = 0;  // natural size in pixels (SVG: its declared size)
  std::vector<std::uint8_t> svgBytes;

  SpriteSource() = default;
  SpriteSource(const SpriteSource&) = delete;
  SpriteSource& operator=(const SpriteSource&) = delete;
  ~SpriteSource();

  // A PNG's pixels (RGBA), decoded on the first call; null for an SVG or a PNG that does not
  // decode. Safe from any thread.
  SDL_Surface* pixels() const;
  // The pixels handed over for good, to a renderer that keeps its own copy of them in a texture:
  // the caller frees them. The file's bytes stay, so a later pixels() or takePixels() decodes
  // them again. Null as pixels() is.
  SDL_Surface* takePixels() const;
  // Decodes ahead of the first draw (the background prefetch); nothing once a renderer took them.
  void prefetch() const;
  // Whether the pixels have been decoded (loading alone never does).
  bool decoded() const;
  // Whether a decoded copy is held here now (not handed to a renderer).
  bool holdsPixels() const;

 private:
  friend class SpriteLibrary;
  SDL_Surface* decodeLocked() const;  // pixelsMutex_ held
  mutable std::mutex pixelsMutex_;
  mutable std::vector<std::uint8_t> pngBytes_;  // the file, kept to decode again
  mutable SDL_Surface* surface_ = nullptr;
  mutable bool decodeTried_ = false;
  mutable bool broken_ = false;  // the bytes do not decode (logged once)
  mutable bool taken_ = false;
};

// The size an SVG declares on its root element: width and height in whole pixels (plain numbers
// or "px"), or else the viewBox's. False when the text does not say it that simply (other units,
// percentages, fractions, no root element found); the caller then asks the rasteriser.
bool svgDeclaredSize(std::string_view text, int* width, int* height);
// A PNG's size from its header; false when the bytes do not start like a PNG.
bool pngHeaderSize(const std::vector<std::uint8_t>& bytes, int* width, int* height);

class Sprite {
 public:
  Sprite(std::string name, const SpriteSource* source, PixelRect region)
      : name_(std::move(name)), source_(source), region_(region) {}

  const std::string& name() const { return name_; }
  const SpriteSource& source() const { return *source_; }
  // The sprite's rectangle in its picture, pixels from the top-left.
  const PixelRect& region() const { return region_; }
  // Natural size in pixels; "set native size" and aspect-preserving images use it.
  Vec2 size() const { return Vec2{region_.w, region_.h}; }

 private:
  std::string name_;
  const SpriteSource* source_;
  PixelRect region_;
};

class PictureCollection {
 public:
  const std::vector<const Sprite*>& list() const { return list_; }
  // The picture of that name, or null.
  const Sprite* find(std::string_view name) const;
  std::size_t size() const { return list_.size(); }

 private:
  friend class SpriteLibrary;
  std::vector<const Sprite*> list_;
  std::map<std::string, const Sprite*, std::less<>> byName_;
};

// Look-ups are safe from any thread (a template parsed in the background may ask for its
// pictures); the pictures themselves are immutable once made.
class SpriteLibrary {
 public:
  explicit SpriteLibrary(const Resources* resources = nullptr) : resources_(resources) {}
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  void setResources(const Resources* resources) { resources_ = resources; }

  // The whole picture at a resource path ("Sprite/English/title"), or, when no such file exists,
  // the picture named by the last segment in the collection named by the rest
  // ("Sprite/key/A"). Null when neither exists; the miss is logged once per path.
  const Sprite* sprite(std::string_view resourcePath);

  // A folder or atlas collection; null (logged once) when there is neither.
  const PictureCollection* collection(std::string_view resourcePath);

  // Decode a picture from memory (tests and generated pictures); the name must be unique.
  const Sprite* addPicture(std::string name, const std::vector<std::uint8_t>& bytes, bool svg);

  std::size_t sourceCount() const { return sources_.size(); }

  // Decodes in the background (a worker thread; in the browser, steps of the main loop, a picture
  // at a time) the pixels of every PNG loaded so far that nothing has drawn yet, so that a panel
  // opened later does not wait for its pictures in the frame it appears. Once per library; the
  // destructor stops the worker after the picture it is on.
  void prefetchPixels(BackgroundMode mode = defaultBackgroundMode());
  // Waits until the worker has finished (tests).
  void waitForPrefetch();

 private:
  const SpriteSource* loadSource(const std::string& resourcePath);
  const SpriteSource* decode(const std::string& key, const std::vector<std::uint8_t>& bytes,
                             bool svg);
  const Sprite* wholePicture(const std::string& key, const SpriteSource* source);
  const PictureCollection* loadCollection(const std::string& path);
  void logMissOnce(const std::string& what, const std::string& why);

  const Resources* resources_;
  std::mutex mutex_;
  std::unique_ptr<BackgroundQueue> prefetch_;
  bool prefetchStarted_ = false;
  std::map<std::string, std::unique_ptr<SpriteSource>, std::less<>> sources_;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;  // whole pictures
  std::vector<std::unique_ptr<Sprite>> regions_;                         // atlas entries
  std::map<std::string, std::unique_ptr<PictureCollection>, std::less<>> collections_;
  std::map<std::string, bool, std::less<>> missesLogged_;
  std::set<std::string, std::less<>> missingSprites_;
};

// The name other modules first planned against.
using SpriteCache = SpriteLibrary;

// The pixel size an SVG is rasterised at for a drawn size: steps of half an octave from 16 px
// (16, 23, 32, 45, 64, ...) up to 4096, so small size changes (a tween) reuse one raster.
int svgSizeBucket(float drawnPixels);

}  // namespace lantern
