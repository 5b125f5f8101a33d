/*
 * Loads PNG and SVG pictures and JSON atlas tables, and hands out sprite pointers that stay owned
 * by the library. A request by path goes from the cached sprites through loadSource to decode,
 * which usually learns only the size from the picture's header. PNG pixels are decoded later, when
 * pixels or takePixels asks for them or the background prefetch gets there first; SVG bytes are
 * kept unrasterised. The library's mutex_ guards its maps, while a source's own pixelsMutex_
 * guards its decoding. The loaders behind sprite, collection and addPicture lock nothing
 * themselves and need mutex_ held by their caller.
 */
#include "platform/gfx/sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/res/json_read.h"
#include "platform/res/resources.h"

namespace lantern {

// Frees only a surface still held: takePixels clears surface_, so one given away is left to its
// new owner.
SpriteSource::~SpriteSource() {
  if (surface_) SDL_FreeSurface(surface_);
}

namespace {

// Sizes beyond this are not believed from a header: the full decoder gets to judge the file.
constexpr int kMaxHeaderSide = 16384;

// Decodes PNG (or any SDL_image format) bytes into RGBA pixels; null with *error.
SDL_Surface* decodePixels(const std::vector<std::uint8_t>& bytes, std::string* error) {
  // The stream reads the vector in place without copying, so bytes must outlive the decoding. The
  // 1 passed to IMG_Load_RW makes it close the stream, on failure too.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* raw = IMG_Load_RW(rw, 1);
  if (!raw) {
    *error = std::string("unreadable picture: ") + IMG_GetError();
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) *error = std::string("picture conversion failed: ") + SDL_GetError();
  return rgba;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A whole number of pixels: digits, optionally "px", optionally surrounded by spaces.
bool wholePixels(std::string_view v, int* out) {
  while (!v.empty() && isSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && isSpace(v.back())) v.remove_suffix(1);
  // "64px" becomes "64", but "64 px" leaves a trailing space that the digit loop refuses. A bare
  // "px" is not stripped and fails there too.
  if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
  // Six digits at most keep n below 1,000,000, so the sum cannot overflow an int before the range
  // check.
  if (v.empty() || v.size() > 6) return false;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > kMaxHeaderSide) return false;
  *out = n;
  return true;
}

// "min-x min-y width height", separated by spaces and/or commas; whole width and height only.
bool viewBoxSize(std::string_view v, int* w, int* h) {
  // A run of spaces and commas counts as one separator: "0 0 64 32" and "0,0,64,32" both give four
  // parts and the size 64 x 32. The first two parts are not checked, as the origin has no bearing
  // on the size.
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && (isSpace(v[i]) || v[i] == ',')) ++i;
    std::size_t start = i;
    while (i < v.size() && !isSpace(v[i]) && v[i] != ',') ++i;
    if (i > start) parts.push_back(v.substr(start, i - start));
  }
  if (parts.size() != 4) return false;
  // wholePixels accepts a "px" suffix, which a viewBox number may not carry, so it is ruled out
  // first.
  return parts[2].find("px") == std::string_view::npos &&
         parts[3].find("px") == std::string_view::npos && wholePixels(parts[2], w) &&
         wholePixels(parts[3], h);
}

}  // namespace

// Reads the size from the root tag without a full XML parse. False means "not told plainly", not
// "broken file": decode then rasterises the picture to learn its size. A false return may already
// have written one of the outputs, so callers must not use them in that case.
bool svgDeclaredSize(std::string_view text, int* width, int* height) {
  std::size_t i = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // byte-order mark
  // Past the prolog: the XML declaration, processing instructions, comments and a doctype.
  for (;;) {
    while (i < text.size() && isSpace(text[i])) ++i;
    std::string_view rest = text.substr(i);
    std::size_t end = std::string_view::npos;
    if (rest.substr(0, 2) == "<?") {
      end = rest.find("?>");
      if (end != std::string_view::npos) end += 2;
    } else if (rest.substr(0, 4) == "<!--") {
      end = rest.find("-->");
      if (end != std::string_view::npos) end += 3;
    } else if (rest.substr(0, 2) == "<!") {
      // A missing '[' gives npos, the largest value, so a plain doctype passes this test. With a
      // bracket before the first '>', that '>' might belong to a declaration inside the subset and
      // not end the doctype.
      if (rest.find('[') < rest.find('>'))
        return false;  // an internal subset could define anything
      end = rest.find('>');
      if (end != std::string_view::npos) end += 1;
    } else {
      break;
    }
    if (end == std::string_view::npos) return false;
    i += end;
  }
  std::string_view rest = text.substr(i);
  // The character after "<svg" must end the name, so longer names such as "<svgx" are refused. The
  // size test comes first because rest[4] would otherwise read past the end.
  if (rest.substr(0, 4) != "<svg" || rest.size() < 5 || !(isSpace(rest[4]) || rest[4] == '>')) {
    return false;
  }
  // This takes the first '>' even inside a quoted value. Such a value then loses its closing quote
  // in attrs, and the search for valueEnd returns false, leaving the size to the rasteriser.
  const std::size_t close = rest.find('>');
  if (close == std::string_view::npos) return false;
  std::string_view attrs = rest.substr(4, close - 4);
  std::string_view w, h, box;
  bool haveW = false, haveH = false, haveBox = false;
  std::size_t k = 0;
  while (k < attrs.size()) {
    while (k < attrs.size() && isSpace(attrs[k])) ++k;
    std::size_t nameStart = k;
    while (k < attrs.size() && attrs[k] != '=' && !isSpace(attrs[k])) ++k;
    std::string_view name = attrs.substr(nameStart, k - nameStart);
    while (k < attrs.size() && isSpace(attrs[k])) ++k;
    // A name without '=' ends the scan but keeps what was found; the '/' of a self-closing tag
    // arrives here.
    if (k >= attrs.size() || attrs[k] != '=') break;
    ++k;
    while (k < attrs.size() && isSpace(attrs[k])) ++k;
    if (k >= attrs.size() || (attrs[k] != '"' && attrs[k] != '\'')) return false;
    const char quote = attrs[k++];
    const std::size_t valueEnd = attrs.find(quote, k);
    if (valueEnd == std::string_view::npos) return false;
    std::string_view value = attrs.substr(k, valueEnd - k);
    k = valueEnd + 1;
    // Names are compared whole, so "stroke-width" is not taken for "width". The comma keeps both
    // assignments under the if.
    if (name == "width") w = value, haveW = true;
    if (name == "height") h = value, haveH = true;
    if (name == "viewBox") box = value, haveBox = true;
  }
  if (haveW || haveH) {
    // Both given plainly, or the rasteriser decides (it scales one from the other and the box).
    return haveW && haveH && wholePixels(w, width) && wholePixels(h, height);
  }
  return haveBox && viewBoxSize(box, width, height);
}

// Needs the first 24 bytes: 8 of signature, 4 of chunk length, 4 of chunk type "IHDR", then width
// and height at offsets 16 and 20. The outputs are written only on success. Nothing after the
// header is looked at, so decodeLocked compares the decoded size with this one later.
bool pngHeaderSize(const std::vector<std::uint8_t>& b, int* width, int* height) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 24 || !std::equal(kSignature, kSignature + 8, b.begin())) return false;
  if (!(b[12] == 'I' && b[13] == 'H' && b[14] == 'D' && b[15] == 'R')) return false;
  // PNG stores its numbers with the high byte first: 00 00 02 80 is 2 * 256 + 128 = 640.
  auto be32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | static_cast<std::uint32_t>(b[at + 3]);
  };
  const std::uint32_t w = be32(16), h = be32(20);
  // Checked while still unsigned: a value over the int range is refused here and never reaches the
  // casts as a negative size.
  if (w < 1 || h < 1 || w > kMaxHeaderSide || h > kMaxHeaderSide) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

// The caller must hold pixelsMutex_. A held surface is returned at once, and a source marked
// broken gives null without another attempt or a second warning. After takePixels has emptied
// surface_, the next request decodes again from pngBytes_, which is why the bytes are kept after a
// success.
SDL_Surface* SpriteSource::decodeLocked() const {
  if (surface_ || broken_) return surface_;
  decodeTried_ = true;
  std::string error;
  surface_ = decodePixels(pngBytes_, &error);
  if (!surface_) {
    spdlog::warn("[Sprite] {}: {}", resourcePath, error);
    broken_ = true;
  } else if (surface_->w != width || surface_->h != height) {
    // The header promised another size than the pixels have: the layout would be wrong.
    spdlog::warn("[Sprite] {}: header says {}x{}, pixels are {}x{}; not drawn", resourcePath,
                 width, height, surface_->w, surface_->h);
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    broken_ = true;
  }
  // A broken source is not decoded again, so its bytes have no further use.
  if (broken_) pngBytes_ = {};
  return surface_;
}

// The source keeps ownership, so the caller must not free the surface. The pointer is good only
// until the source dies or takePixels gives the surface away.
SDL_Surface* SpriteSource::pixels() const {
  if (kind != Kind::Png) return nullptr;
  std::lock_guard<std::mutex> lock(pixelsMutex_);
  return decodeLocked();
}

// Passes ownership to the caller, who must free the surface; null when the decoding failed. taken_
// stops a prefetch job that comes later from decoding pixels that have already been collected.
SDL_Surface* SpriteSource::takePixels() const {
  if (kind != Kind::Png) return nullptr;
  std::lock_guard<std::mutex> lock(pixelsMutex_);
  SDL_Surface* out = decodeLocked();
  surface_ = nullptr;
  taken_ = true;
  return out;
}

// Does nothing once a decode was tried or the pixels were taken, so a job that runs late costs no
// second decode.
void SpriteSource::prefetch() const {
  if (kind != Kind::Png) return;
  std::lock_guard<std::mutex> lock(pixelsMutex_);
  if (!decodeTried_ && !taken_) decodeLocked();
}

bool SpriteSource::holdsPixels() const {
  std::lock_guard<std::mutex> lock(pixelsMutex_);
  return surface_ != nullptr;
}

// True after a failed attempt too. The flag is set before decoding starts, but under the lock, so
// a caller here waits until a running decode has ended.
bool SpriteSource::decoded() const {
  std::lock_guard<std::mutex> lock(pixelsMutex_);
  return decodeTried_;
}

const Sprite* PictureCollection::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// The picture being decoded is finished; the rest are dropped.
SpriteLibrary::~SpriteLibrary() { prefetch_.reset(); }

// Runs once per library; later calls return at once, and pictures loaded afterwards are decoded on
// demand. The pointers are gathered under mutex_ but the jobs are posted after its release, and a
// job takes only its own source's pixelsMutex_.
void SpriteLibrary::prefetchPixels(BackgroundMode mode) {
  std::vector<const SpriteSource*> todo;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (prefetchStarted_) return;
    prefetchStarted_ = true;
    // Sources are never removed while the library lives, so the pointers stay good.
    for (const auto& [key, source] : sources_) {
      if (source->kind == SpriteSource::Kind::Png) todo.push_back(source.get());
    }
  }
  // One job a picture: a step of the main loop decodes one or a few, never the whole set.
  prefetch_ = std::make_unique<BackgroundQueue>("picture prefetch", mode);
  for (const SpriteSource* source : todo) {
    // A renderer asking meanwhile waits for this one picture.
    prefetch_->post([source] { source->prefetch(); });
  }
}

void SpriteLibrary::waitForPrefetch() {
  if (prefetch_) prefetch_->waitIdle();
}

// Rounds a drawn size up to one of a few steps, so that small size changes share a raster. For 100
// pixels, 2 * log2(100 / 16) is about 5.29, k becomes 6 and the result is 16 * 2^3 = 128.
int svgSizeBucket(float drawnPixels) {
  constexpr int kMin = 16, kMax = 4096;
  // Written as a negation so that NaN, for which every comparison is false, also gives the
  // minimum.
  if (!(drawnPixels > kMin)) return kMin;
  if (drawnPixels >= kMax) return kMax;
  // Half-octave steps: 16 * 2^(k/2), rounded to whole pixels.
  const int k = static_cast<int>(std::ceil(2.0 * std::log2(drawnPixels / kMin) - 1e-9));
  const int size = static_cast<int>(std::lround(kMin * std::exp2(k * 0.5)));
  // Rounding a step to whole pixels can fall below the request: 45.2 has the step 45.25, which
  // rounds to 45, and the max lifts it to 46.
  return std::clamp(std::max(size, static_cast<int>(std::ceil(drawnPixels))), kMin, kMax);
}

void SpriteLibrary::logMissOnce(const std::string& what, const std::string& why) {
  // Only `what` is the key: a second reason for the same name is not logged, so the first and most
  // specific one stands.
  if (missesLogged_.emplace(what, true).second) {
    spdlog::warn("[Sprite] {}: {}", what, why);
  }
}

// Builds a source and stores it in sources_ under key; needs mutex_ held. On failure it logs,
// stores nothing and returns null.
const SpriteSource* SpriteLibrary::decode(const std::string& key,
                                          const std::vector<std::uint8_t>& bytes, bool svg) {
  auto source = std::make_unique<SpriteSource>();
  source->resourcePath = key;
  if (svg) {
    source->kind = SpriteSource::Kind::Svg;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!svgDeclaredSize(text, &source->width, &source->height)) {
      // A size said in another way: rasterised once to learn it, as the renderers will.
      SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      // IMG_LoadSVG_RW leaves the stream open, unlike the IMG_Load_RW call in decodePixels, so it
      // is closed by hand.
      SDL_Surface* probe = IMG_LoadSVG_RW(rw);
      SDL_RWclose(rw);
      if (!probe) {
        logMissOnce(key, std::string("unreadable SVG: ") + IMG_GetError());
        return nullptr;
      }
      source->width = probe->w;
      source->height = probe->h;
      SDL_FreeSurface(probe);
    }
    source->svgBytes = bytes;
  } else {
    source->kind = SpriteSource::Kind::Png;
    if (pngHeaderSize(bytes, &source->width, &source->height)) {
      source->pngBytes_ = bytes;  // decoded when first drawn
    } else {
      // Not a PNG header we can read: the decoder judges it now (it may be another format).
      std::string error;
      source->surface_ = decodePixels(bytes, &error);
      // Marked as tried because the pixels are already here, which makes prefetch skip this
      // source.
      source->decodeTried_ = true;
      if (!source->surface_) {
        logMissOnce(key, error);
        return nullptr;
      }
      source->width = source->surface_->w;
      source->height = source->surface_->h;
    }
  }
  // Ids are unique in the process, not per library: a renderer may outlive a library it drew.
  static std::atomic<std::uint64_t> nextId{1};
  source->id = nextId++;
  const SpriteSource* out = source.get();
  sources_[key] = std::move(source);
  return out;
}

// Returns null without logging, because loadCollection tries every file of a folder here and skips
// those that are not pictures. Callers report a miss where it matters.
const SpriteSource* SpriteLibrary::loadSource(const std::string& path) {
  if (auto it = sources_.find(path); it != sources_.end()) return it->second.get();
  if (!resources_) return nullptr;
  auto file = resources_->resolve(path);
  if (!file) return nullptr;
  std::string ext = file->extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  if (ext != ".png" && ext != ".svg") return nullptr;
  auto bytes = resources_->readBytes(path);
  if (!bytes) return nullptr;
  return decode(path, *bytes, ext == ".svg");
}

const Sprite* SpriteLibrary::wholePicture(const std::string& key, const SpriteSource* source) {
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second.get();
  // Without a '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole key becomes the
  // name.
  std::string name = key.substr(key.find_last_of('/') + 1);
  auto sprite = std::make_unique<Sprite>(
      name, source,
      PixelRect{0, 0, static_cast<float>(source->width), static_cast<float>(source->height)});
  const Sprite* out = sprite.get();
  sprites_[key] = std::move(sprite);
  return out;
}

const Sprite* SpriteLibrary::addPicture(std::string name, const std::vector<std::uint8_t>& bytes,
                                        bool svg) {
  std::lock_guard<std::mutex> lock(mutex_);
  const SpriteSource* source = decode(name, bytes, svg);
  return source ? wholePicture(name, source) : nullptr;
}

const Sprite* SpriteLibrary::sprite(std::string_view resourcePath) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string path = Resources::normalise(resourcePath);
  if (path.empty()) {
    logMissOnce(std::string(resourcePath), "refused resource path");
    return nullptr;
  }
  // Looked up before the remembered misses, so a picture added with addPicture after a failed
  // request for its name is still found.
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second.get();
  // A miss is remembered for the library's lifetime; a file that appears later under this path is
  // not noticed.
  if (missingSprites_.count(path)) return nullptr;
  if (const SpriteSource* source = loadSource(path)) return wholePicture(path, source);
  // "Sprite/key/A": picture A of collection "Sprite/key".
  if (auto slash = path.find_last_of('/'); slash != std::string::npos) {
    const std::string folder = path.substr(0, slash);
    // Calls loadCollection directly: collection() would lock mutex_ a second time, which a
    // std::mutex does not allow, and would log a miss for the folder as well.
    auto it = collections_.find(folder);
    const PictureCollection* c =
        it != collections_.end() ? it->second.get() : loadCollection(folder);
    if (c) {
      if (const Sprite* s = c->find(path.substr(slash + 1))) return s;
    }
  }
  missingSprites_.insert(path);
  logMissOnce(path, "no such picture");
  return nullptr;
}

// Unlike a missing sprite, a missing collection is not remembered, so each call for one searches
// again, though the log gets a single line.
const PictureCollection* SpriteLibrary::collection(std::string_view resourcePath) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string path = Resources::normalise(resourcePath);
  if (path.empty()) {
    logMissOnce(std::string(resourcePath), "refused resource path");
    return nullptr;
  }
  if (auto it = collections_.find(path); it != collections_.end()) return it->second.get();
  const PictureCollection* c = loadCollection(path);
  if (!c) logMissOnce(path, "no such picture collection");
  return c;
}

// Builds a collection from a JSON atlas table, or from the pictures of a folder when path is not a
// table. It is entered in collections_ only at the end, so a failed load leaves no partial
// collection. Faults in the table itself reject all of it; a fault in one entry skips that entry.
const PictureCollection* SpriteLibrary::loadCollection(const std::string& path) {
  if (!resources_) return nullptr;
  auto out = std::make_unique<PictureCollection>();
  auto table = resources_->resolve(path);
  if (table && table->extension() == ".json") {
    auto text = resources_->readText(path);
    // Errors name the table's file and the JSON path in it.
    const std::string file = path + table->extension().string();
    std::string error;
    nlohmann::json doc = parseJson(text ? *text : std::string(), file, &error);
    if (doc.is_discarded()) {
      logMissOnce(path, "atlas table unreadable: " + error);
      return nullptr;
    }
    if (!doc.is_object() || !doc.contains("image") || !doc["image"].is_string() ||
        !doc.contains("sprites") || !doc["sprites"].is_array()) {
      logMissOnce(path, "atlas table is not {\"image\": ..., \"sprites\": [...]}");
      return nullptr;
    }
    // The image is named relative to the table: for "Atlas/letters" the folder is "Atlas/", so
    // "letters.png" is loaded as "Atlas/letters.png".
    const std::string folder = path.find('/') == std::string::npos
                                   ? std::string()
                                   : path.substr(0, path.find_last_of('/') + 1);
    const SpriteSource* source =
        loadSource(Resources::normalise(folder + doc["image"].get<std::string>()));
    if (!source) {
      logMissOnce(path, "atlas picture missing: " + doc["image"].get<std::string>());
      return nullptr;
    }
    const nlohmann::json& sprites = doc["sprites"];
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      const nlohmann::json& entry = sprites[i];
      const std::string at = file + "/sprites/" + std::to_string(i);
      if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
        logMissOnce(at, "atlas entry without a name skipped");
        continue;
      }
      // Each of x, y, w, h is a number when given ("x": "0" is not): a wrong one skips the entry.
      PixelRect r{};
      const char* wrong = nullptr;
      for (auto [key, field] : {std::pair{"x", &r.x}, {"y", &r.y}, {"w", &r.w}, {"h", &r.h}}) {
        // A key left out is not an error here: the field keeps its initial value and the bounds
        // check below judges it. With several wrong keys, the last one is reported.
        auto it = entry.find(key);
        if (it != entry.end() && !jsonNumber(*it, *field)) wrong = key;
      }
      const std::string name = entry["name"].get<std::string>();
      if (wrong) {
        logMissOnce(at + "/" + wrong,
                    "atlas entry \"" + name + "\": \"" + wrong + "\" is not a number, skipped");
        continue;
      }
      // A rectangle may touch the far edge: in a picture 256 wide, x 192 with w 64 passes, while x
      // 193 is refused.
      const bool inside = r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 &&
                          r.x + r.w <= source->width && r.y + r.h <= source->height;
      if (!inside) {
        logMissOnce(path + "/" + name, "atlas rectangle outside the picture, skipped");
        continue;
      }
      // regions_ owns the sprite through a unique_ptr, so the pointers in the collection stay
      // valid when the vector grows.
      regions_.push_back(std::make_unique<Sprite>(name, source, r));
      out->list_.push_back(regions_.back().get());
      // emplace keeps the first entry of a repeated name: find returns that one, while list_ holds
      // both.
      out->byName_.emplace(name, regions_.back().get());
    }
  } else {
    for (const std::string& entry : resources_->listFolder(path)) {
      const SpriteSource* source = loadSource(entry);
      if (!source) continue;  // not a picture (a licence file, a table)
      // Taken from the shared sprites_ map, so a picture already loaded under this path is the
      // same Sprite here.
      const Sprite* s = wholePicture(entry, source);
      out->list_.push_back(s);
      out->byName_.emplace(s->name(), s);
    }
    // A folder without pictures counts as no collection, whereas a valid table whose entries were
    // all skipped still gives an empty one.
    if (out->list_.empty()) return nullptr;
  }
  const PictureCollection* result = out.get();
  collections_[path] = std::move(out);
  return result;
}

}  // namespace lantern
