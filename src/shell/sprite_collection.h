#pragma once
// A picture collection read from the resources ("Sprite/key"), with its pictures by name, and the
// two letter tables the board and the wheel share.
//
// keyNumberMap gives the picture of every letter the level files may hold: "A" -> "Key_00" ...
// Letters that look alike share a picture (Cyrillic "А" is "Key_00"). mackeymap turns a capital
// written with a combining accent ("E" + U+0301) into its single precomposed letter ("É"), so a
// decomposed word still finds its pictures. Both are keyed by UTF-8 text.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class Sprite;

class SpriteCollection {
 public:
  using NameTable = std::map<std::string, const Sprite*, std::less<>>;

  // The pictures, in the collection's order.
  std::vector<const Sprite*> list;
  // Built by init(): each picture of `list` under its own name (the first of a name wins).
  NameTable nameSpriteDir;

  void init();

  // The collection at a resource path, initialised; empty (logged by the picture library) when
  // missing.
  static SpriteCollection load(std::string_view resourcePath);

  // Letter (UTF-8) -> letter picture name, 109 entries.
  static const std::map<std::string, std::string, std::less<>> keyNumberMap;
  // Capital + combining accent (UTF-8) -> precomposed capital, 29 entries.
  static const std::map<std::string, std::string, std::less<>> mackeymap;
};

// The letters with a picture of their own, in picture order: letter i is drawn by "Key_ii".
const std::vector<std::string>& letterPictureOrder();

// Upper case of a single letter of the letter table's alphabets (Latin, Latin-1, Latin
// Extended-A, Cyrillic); any other code point is returned as it is.
char32_t upperLetter(char32_t c);

}  // namespace lantern
