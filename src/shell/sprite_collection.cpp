#include "shell/sprite_collection.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/gfx/font.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/sprite.h"

namespace lantern {

namespace {

// The letters in picture order. The first three groups are the Latin alphabets of the level
// languages; the last one the Cyrillic letters that look like no Latin capital.
const char* const kLetterGroups[] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ÂÃÄÅÆÇËÎÏÑÒÔÕÖØÚÛß",     "ÀÁÈÉÊÌÍÓÙÜ",
    "ĄĆČĎĘĚĲŁŃŇŐŒŘŚŠŤŮŰŹŻŽẞÝ",    "БГДЖЗИЙКЛУФЦЧШЩЫЬЭЮЯПЪ",
};

// Cyrillic capitals drawn with the picture of the Latin capital they look like.
const std::pair<const char*, const char*> kLookAlikes[] = {
    {"А", "Key_00"}, {"В", "Key_01"}, {"С", "Key_02"}, {"Е", "Key_04"}, {"Н", "Key_07"},
    {"М", "Key_12"}, {"О", "Key_14"}, {"Р", "Key_15"}, {"Т", "Key_19"}, {"Х", "Key_23"},
};

std::map<std::string, std::string, std::less<>> buildKeyNumberMap() {
  std::map<std::string, std::string, std::less<>> map;
  const std::vector<std::string>& order = letterPictureOrder();
  for (std::size_t i = 0; i < order.size(); ++i) map[order[i]] = fmt::format("Key_{:02}", i);
  for (const auto& [letter, picture] : kLookAlikes) map[letter] = picture;
  return map;
}

std::map<std::string, std::string, std::less<>> buildAccentMap() {
  constexpr char32_t kGrave = 0x300, kAcute = 0x301, kCircumflex = 0x302, kTilde = 0x303,
                     kDiaeresis = 0x308, kRing = 0x30A, kCedilla = 0x327;
  // Base capital, combining mark, the precomposed capital (Unicode canonical composition).
  const struct {
    char32_t base, mark, composed;
  } pairs[] = {
      {U'A', kGrave, U'À'},      {U'A', kAcute, U'Á'},      {U'A', kCircumflex, U'Â'},
      {U'A', kDiaeresis, U'Ä'},  {U'A', kRing, U'Å'},       {U'A', kTilde, U'Ã'},
      {U'C', kCedilla, U'Ç'},    {U'E', kGrave, U'È'},      {U'E', kAcute, U'É'},
      {U'E', kCircumflex, U'Ê'}, {U'E', kDiaeresis, U'Ë'},  {U'I', kGrave, U'Ì'},
      {U'I', kAcute, U'Í'},      {U'I', kCircumflex, U'Î'}, {U'I', kDiaeresis, U'Ï'},
      {U'N', kTilde, U'Ñ'},      {U'O', kGrave, U'Ò'},      {U'O', kAcute, U'Ó'},
      {U'O', kCircumflex, U'Ô'}, {U'O', kDiaeresis, U'Ö'},  {U'O', kTilde, U'Õ'},
      {U'U', kGrave, U'Ù'},      {U'U', kAcute, U'Ú'},      {U'U', kCircumflex, U'Û'},
      {U'U', kDiaeresis, U'Ü'},
  };
  std::map<std::string, std::string, std::less<>> map;
  for (const auto& p : pairs) {
    map[encodeUtf8(std::u32string{p.base, p.mark})] = encodeUtf8(std::u32string{p.composed});
  }
  // Letters with no decomposition stand for themselves.
  for (char32_t self : {U'Æ', U'Ø', U'Ĳ', U'Œ'}) {
    std::string s = encodeUtf8(std::u32string{self});
    map[s] = s;
  }
  return map;
}

}  // namespace

const std::map<std::string, std::string, std::less<>> SpriteCollection::keyNumberMap =
    buildKeyNumberMap();
const std::map<std::string, std::string, std::less<>> SpriteCollection::mackeymap =
    buildAccentMap();

const std::vector<std::string>& letterPictureOrder() {
  static const std::vector<std::string> order = [] {
    std::vector<std::string> letters;
    for (const char* group : kLetterGroups) {
      for (char32_t c : decodeUtf8(group)) letters.push_back(encodeUtf8(std::u32string{c}));
    }
    return letters;
  }();
  return order;
}

char32_t upperLetter(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  // Latin-1: à..þ except the division sign; ß has no single capital and stays.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  // Latin Extended-A pairs capital, small; between Ĺ and ň and between Ź and ž the capital is odd.
  if (c >= 0x100 && c <= 0x17F) {
    bool oddCapital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;  // no simple capital
    bool small = oddCapital ? (c % 2 == 0) : (c % 2 == 1);
    return small ? c - 1 : c;
  }
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

void SpriteCollection::init() {
  nameSpriteDir.clear();
  for (const Sprite* sprite : list) {
    if (!sprite) continue;
    auto [it, fresh] = nameSpriteDir.try_emplace(sprite->name(), sprite);
    if (!fresh) spdlog::warn("[SpriteCollection]: two pictures named \"{}\"", sprite->name());
  }
}

SpriteCollection SpriteCollection::load(std::string_view resourcePath) {
  SpriteCollection collection;
  if (const PictureCollection* pictures = graphicsAssets().sprites().collection(resourcePath)) {
    collection.list = pictures->list();
  }
  collection.init();
  return collection;
}

}  // namespace lantern
