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

SpriteSource::~SpriteSource() {
  if (surface) SDL_FreeSurface(surface);
}

const Sprite* PictureCollection::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

SpriteLibrary::~SpriteLibrary() = default;

int svgSizeBucket(float drawnPixels) {
  constexpr int kMin = 16, kMax = 4096;
  if (!(drawnPixels > kMin)) return kMin;
  if (drawnPixels >= kMax) return kMax;
  // Half-octave steps: 16 * 2^(k/2), rounded to whole pixels.
  const int k = static_cast<int>(std::ceil(2.0 * std::log2(drawnPixels / kMin) - 1e-9));
  const int size = static_cast<int>(std::lround(kMin * std::exp2(k * 0.5)));
  return std::clamp(std::max(size, static_cast<int>(std::ceil(drawnPixels))), kMin, kMax);
}

void SpriteLibrary::logMissOnce(const std::string& what, const std::string& why) {
  if (missesLogged_.emplace(what, true).second) {
    spdlog::warn("[Sprite] {}: {}", what, why);
  }
}

const SpriteSource* SpriteLibrary::decode(const std::string& key,
                                          const std::vector<std::uint8_t>& bytes, bool svg) {
  auto source = std::make_unique<SpriteSource>();
  source->resourcePath = key;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (svg) {
    // Rasterised once only to learn the declared size; renderers rasterise at the drawn size.
    SDL_Surface* probe = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!probe) {
      logMissOnce(key, std::string("unreadable SVG: ") + IMG_GetError());
      return nullptr;
    }
    source->kind = SpriteSource::Kind::Svg;
    source->width = probe->w;
    source->height = probe->h;
    source->svgBytes = bytes;
    SDL_FreeSurface(probe);
  } else {
    SDL_Surface* raw = IMG_Load_RW(rw, 1);
    if (!raw) {
      logMissOnce(key, std::string("unreadable picture: ") + IMG_GetError());
      return nullptr;
    }
    source->surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!source->surface) {
      logMissOnce(key, std::string("picture conversion failed: ") + SDL_GetError());
      return nullptr;
    }
    source->kind = SpriteSource::Kind::Png;
    source->width = source->surface->w;
    source->height = source->surface->h;
  }
  // Ids are unique in the process, not per library: a renderer may outlive a library it drew.
  static std::atomic<std::uint64_t> nextId{1};
  source->id = nextId++;
  const SpriteSource* out = source.get();
  sources_[key] = std::move(source);
  return out;
}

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
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second.get();
  if (missingSprites_.count(path)) return nullptr;
  if (const SpriteSource* source = loadSource(path)) return wholePicture(path, source);
  // "Sprite/key/A": picture A of collection "Sprite/key".
  if (auto slash = path.find_last_of('/'); slash != std::string::npos) {
    const std::string folder = path.substr(0, slash);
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
        auto it = entry.find(key);
        if (it != entry.end() && !jsonNumber(*it, *field)) wrong = key;
      }
      const std::string name = entry["name"].get<std::string>();
      if (wrong) {
        logMissOnce(at + "/" + wrong, "atlas entry \"" + name + "\": \"" + wrong +
                                          "\" is not a number, skipped");
        continue;
      }
      const bool inside = r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 &&
                          r.x + r.w <= source->width && r.y + r.h <= source->height;
      if (!inside) {
        logMissOnce(path + "/" + name, "atlas rectangle outside the picture, skipped");
        continue;
      }
      regions_.push_back(std::make_unique<Sprite>(name, source, r));
      out->list_.push_back(regions_.back().get());
      out->byName_.emplace(name, regions_.back().get());
    }
  } else {
    for (const std::string& entry : resources_->listFolder(path)) {
      const SpriteSource* source = loadSource(entry);
      if (!source) continue;  // not a picture (a licence file, a table)
      const Sprite* s = wholePicture(entry, source);
      out->list_.push_back(s);
      out->byName_.emplace(s->name(), s);
    }
    if (out->list_.empty()) return nullptr;
  }
  const PictureCollection* result = out.get();
  collections_[path] = std::move(out);
  return result;
}

}  // namespace lantern
