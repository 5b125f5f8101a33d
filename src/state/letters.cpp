/*
 * Cuts UTF-8 text into letters and lowers their case. Splitting, counting and lowering all step
 * through the text by the same sequence length, so they agree on where a letter begins, even in
 * broken text. Lowering also decodes each letter to its code point, maps it and encodes it again.
 */
#include "state/letters.h"

#include "platform/core/utf8.h"

namespace lantern {

namespace {

// Length of the UTF-8 sequence starting at `i`, or 1 for a byte that does not start a complete,
// valid one.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t n = 1;
  // C0 and C1 could only begin overlong forms, so they stay single bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
  }
  // A sequence cut off by the end of the text counts as one byte, which keeps the reads below in
  // bounds.
  if (i + n > text.size()) return 1;
  for (std::size_t k = 1; k < n; ++k) {
    // Continuation bytes have the top bits 10.
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

char32_t decode(std::string_view letter) {
  // The mask undoes sign extension where char is signed.
  const auto b = [&](std::size_t k) { return static_cast<char32_t>(letter[k]) & 0xFF; };
  switch (letter.size()) {
    case 2:
      // "É" is C3 89: 3 shifted left by 6, plus 9, gives C9, which lower() turns into E9, "é".
      return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
      return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4:
      return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default:
      return b(0);
  }
}

char32_t lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // À..Þ but ×
  if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;  // Ā..Ķ
  // Capitals are odd from here to 0x148, and even again from 0x14A.
  if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;  // Ĺ..Ň
  if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;  // Ŋ..Ŷ
  if (c == 0x178) return 0xFF;                               // Ÿ
  if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;  // Ź..Ž
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Α..Ϋ
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Ѐ..Џ
  return c;
}

}  // namespace

std::vector<std::string> splitLetters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = sequenceLength(text, i);
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

std::size_t letterCount(std::string_view text) {
  std::size_t count = 0;
  // The step is at least 1, so the loop ends on malformed text too.
  for (std::size_t i = 0; i < text.size(); i += sequenceLength(text, i)) ++count;
  return count;
}

std::string lowerLetters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = sequenceLength(text, i);
    const std::string_view letter = text.substr(i, n);
    // Decoding a stray byte would re-encode it as a two-byte character.
    if (n == 1 && static_cast<unsigned char>(letter[0]) >= 0x80) {
      out += letter;  // a stray byte stays as it is
    } else {
      appendUtf8(lower(decode(letter)), out);
    }
    i += n;
  }
  return out;
}

bool sameLettersIgnoringCase(std::string_view text, std::string_view other) {
  return lowerLetters(text) == lowerLetters(other);
}

}  // namespace lantern
