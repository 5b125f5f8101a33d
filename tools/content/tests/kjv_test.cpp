/*
 * Checks the Bible text decoder step by step: LZW decoding, the refusal of foreign data, the verse
 * parser and at last the whole load. The LZW tests need no data file, because a small encoder
 * makes their input; the full load reads the installed text and is skipped without it.
 */
#include "kjv.h"

#include <gtest/gtest.h>

#include "test_paths.h"

#include <map>
#include <stdexcept>

namespace lantern::content {
namespace {

using testing::inputsMissing;

// A minimal `compress` encoder (9-bit codes only, enough for short inputs) to feed the decoder.
std::vector<std::uint8_t> lzwEncode(const std::string& text) {
  std::map<std::string, int> dict;
  for (int i = 0; i < 256; ++i) dict[std::string(1, static_cast<char>(i))] = i;
  // New strings are numbered from 257 because `compress` reserves 256 as its clear code, and
  // encoder and decoder must count alike.
  int next = 257;
  std::vector<int> codes;
  std::string w;
  for (char c : text) {
    std::string wc = w + c;
    if (dict.count(wc)) {
      w = wc;
    } else {
      // "ABABABA" becomes 65, 66, 257 (AB) and 259 (ABA); when 259 arrives, the decoder is only
      // about to define it.
      codes.push_back(dict[w]);
      dict[wc] = next++;
      w = std::string(1, c);
    }
  }
  if (!w.empty()) codes.push_back(dict[w]);
  std::vector<std::uint8_t> out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (int code : codes) {
    // Codes are packed lowest bit first, above the bits still waiting. At most 7 bits wait, so the
    // accumulator never holds more than 16.
    acc |= static_cast<std::uint32_t>(code) << bits;
    bits += 9;
    while (bits >= 8) {
      out.push_back(static_cast<std::uint8_t>(acc & 0xff));
      acc >>= 8;
      bits -= 8;
    }
  }
  // The last code may end inside a byte: "x" is one 9-bit code in two bytes, and the decoder must
  // ignore the 7 padding bits.
  if (bits > 0) out.push_back(static_cast<std::uint8_t>(acc & 0xff));
  return out;
}

TEST(Kjv, LzwDecodesRepeatsAndTheCodeBeingDefined) {
  // "ABABABA" needs a code that is defined by the very step that uses it.
  for (const std::string text : {"TOBEORNOTTOBEORTOBEORNOT", "ABABABA", "aaaaaaaaaaaaaaaa", "x"}) {
    auto packed = lzwEncode(text);
    EXPECT_EQ(unLzw(packed.data(), packed.size()), text);
  }
}

TEST(Kjv, CorruptCodeIsRefused) {
  // Literal 'A', then code 300, which is not yet defined.
  std::vector<std::uint8_t> bad = {0x41, 0x58, 0x02};
  EXPECT_THROW(unLzw(bad.data(), bad.size()), std::runtime_error);
}

TEST(Kjv, NotABibleDataFile) {
  std::vector<std::uint8_t> junk(200, 0x20);
  EXPECT_THROW(decodeBibleData(junk), std::runtime_error);
}

TEST(Kjv, ParsesReferencesAndSkipsOtherLines) {
  auto verses = parseVerses(
      "Holy Bible, Authorized (King James) Version.  Textfile 930105.\n"
      "Ge1:1 In the beginning God created the heaven and the earth.\n"
      "1Sm3:10 And the LORD came, and stood.\r\n"
      "SSol2:1 I am the rose of Sharon.\n");
  ASSERT_EQ(verses.size(), 3u);
  EXPECT_EQ(verses[0].book, "Genesis");
  EXPECT_EQ(verses[0].chapter, 1);
  EXPECT_EQ(verses[0].verse, 1);
  EXPECT_EQ(verses[0].text, "In the beginning God created the heaven and the earth.");
  EXPECT_EQ(verses[1].book, "1 Samuel");
  EXPECT_EQ(verses[1].chapter, 3);
  EXPECT_EQ(verses[1].verse, 10);
  EXPECT_EQ(verses[1].text, "And the LORD came, and stood.");
  EXPECT_EQ(verses[2].book, "Song of Solomon");
}

TEST(Kjv, DecodesTheInstalledText) {
  const std::filesystem::path data = "/usr/lib/bible.data";
  if (!std::filesystem::exists(data)) GTEST_SKIP() << inputsMissing("bible-kjv-text not installed");
  auto verses = loadKjv(data);
  ASSERT_EQ(verses.size(), 31102u);
  EXPECT_EQ(verses.front().text, "In the beginning God created the heaven and the earth.");
  EXPECT_EQ(verses.back().book, "Revelation");
  EXPECT_EQ(verses.back().chapter, 22);
  EXPECT_EQ(verses.back().verse, 21);
}

}  // namespace
}  // namespace lantern::content
