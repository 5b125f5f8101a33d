#pragma once
// Letters of the Bible pages compared the way the levels write them: one code point at a time, in
// upper case. The pages are plain ASCII today; decoding first keeps a multi-byte letter whole
// instead of upper-casing its bytes one by one.
#include <string>
#include <string_view>

#include "shell/sprite_collection.h"

namespace lantern {

// Every code point upper-cased with the letter table's upperLetter (Latin and Cyrillic letters;
// invalid bytes become U+FFFD, as the text renderer shows them).
std::u32string upperLetters(std::string_view utf8);

}  // namespace lantern
