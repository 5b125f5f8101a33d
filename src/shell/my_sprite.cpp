#include "shell/my_sprite.h"

#include <spdlog/spdlog.h>

#include <set>

#include "platform/core/engine.h"
#include "platform/gfx/font.h"
#include "state/share_class.h"

namespace lantern {

namespace {

[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { MySprite::reset(); });

// Whether the language table has been read since the last reset. Start-up reads it when it sets
// the saved language; a screen that asks first (a test, a tool) still finds its pictures.
bool gLangueRead = false;

std::set<std::string, std::less<>>& missesLogged() {
  static std::set<std::string, std::less<>> names;
  return names;
}

const Sprite* lookUp(const SpriteCollection::NameTable& table, std::string_view name,
                     std::string_view tableName) {
  auto it = table.find(name);
  if (it != table.end()) return it->second;
  std::string what = std::string(tableName) + "/" + std::string(name);
  if (missesLogged().insert(what).second) {
    spdlog::warn("[MySprite]: no picture \"{}\" in the {} table", name, tableName);
  }
  return nullptr;
}

}  // namespace

SpriteCollection::NameTable MySprite::LangueSpritedir;
SpriteCollection::NameTable MySprite::ScenSpritedir;

SpriteCollection::NameTable MySprite::readSprite(std::string_view name) {
  return SpriteCollection::load("Sprite/" + std::string(name)).nameSpriteDir;
}

void MySprite::initLangue() {
  LangueSpritedir = readSprite(ShareClass::LanguageStr());
  gLangueRead = true;
}

void MySprite::initScenSprite(std::string_view name) {
  // merge keeps the entries already present, which is the rule: earlier screens' pictures stay.
  SpriteCollection::NameTable added = readSprite(name);
  ScenSpritedir.merge(added);
}

const Sprite* MySprite::GetLanguesprite(std::string_view name) {
  if (!gLangueRead) initLangue();
  return lookUp(LangueSpritedir, name, "language");
}

const Sprite* MySprite::GetScenSprite(std::string_view name) {
  std::u32string letters = decodeUtf8(name);
  if (letters.size() == 1) {
    std::string upper = encodeUtf8(std::u32string{upperLetter(letters[0])});
    auto key = SpriteCollection::keyNumberMap.find(upper);
    return lookUp(ScenSpritedir, key != SpriteCollection::keyNumberMap.end() ? key->second : upper,
                  "screen");
  }
  return lookUp(ScenSpritedir, name, "screen");
}

void MySprite::reset() {
  LangueSpritedir.clear();
  ScenSpritedir.clear();
  gLangueRead = false;
  missesLogged().clear();
}

}  // namespace lantern
