/*
 * Decodes UTF-8 into code points, then upper-cases each in place, keeping their count and order.
 */
#include "bible/letters.h"

#include "platform/gfx/font.h"
#include "shell/sprite_collection.h"

namespace lantern {

std::u32string upperLetters(std::string_view utf8) {
  std::u32string out = decodeUtf8(utf8);
  for (char32_t& c : out) c = upperLetter(c);
  return out;
}

}  // namespace lantern
