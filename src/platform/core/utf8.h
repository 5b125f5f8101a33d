#pragma once
// Writing text as UTF-8, one code point at a time.
#include <string>

namespace lantern {

// Appends the UTF-8 bytes of one code point to `out`.
void appendUtf8(char32_t c, std::string& out);

}  // namespace lantern
