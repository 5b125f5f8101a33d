#pragma once
// The picture tables screens draw from.
//
// The language table holds the pictures that carry words (the praise ribbons, the play button) for
// the current language; it is replaced when the language changes. The screen table holds the
// pictures of the screens opened so far (the home screen's "theme_shou", the level screen's "key"
// with the letter pictures); it only grows, and a name already in it keeps its first picture.
//
// The tables point into the process's picture library, so they are cleared with the engine's
// statics and must be re-read after resetGraphicsAssets().
#include <string>
#include <string_view>

#include "shell/sprite_collection.h"

namespace lantern {

class Sprite;

class MySprite {
 public:
  static SpriteCollection::NameTable LangueSpritedir;
  static SpriteCollection::NameTable ScenSpritedir;

  // The pictures of collection "Sprite/<name>" by name (empty when there is none).
  static SpriteCollection::NameTable readSprite(std::string_view name);

  // Reads the language pictures of ShareClass::LanguageStr() ("Sprite/English").
  static void initLangue();
  // Adds the pictures of collection `name` to the screen table.
  static void initScenSprite(std::string_view name);

  // Null when the table has no such picture. Reads the table first if nothing has yet.
  static const Sprite* GetLanguesprite(std::string_view name);
  // A one-letter name is upper-cased and mapped to its letter picture first ("a" -> "Key_00").
  static const Sprite* GetScenSprite(std::string_view name);

  static void reset();
};

}  // namespace lantern
