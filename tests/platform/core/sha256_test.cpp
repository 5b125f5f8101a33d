/*
 * Compares Sha256 with known digests and checks that feeding a message through repeated update()
 * calls before finish() gives the same digest as hashing it whole with hex().
 */
#include "platform/core/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace lantern {
namespace {

// The standard's own examples and the usual long ones.
TEST(Sha256, MatchesTheStandardTestVectors) {
  struct Case {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
       "nopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // Prints the input's size on failure, since one input is a million characters long.
  for (const Case& c : cases) EXPECT_EQ(Sha256::hex(c.input), c.digest) << c.input.size();
}

// Lengths around the block and padding edges, fed whole and in pieces of every size, agree.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += static_cast<char>('!' + i % 90);
  // SHA-256 works in 64-byte blocks, and padding adds at least one byte plus an 8-byte length: 55
  // bytes still fit one block (55 + 9 = 64), 56 need a second, and 119 and 120 repeat that edge
  // one block later.
  for (std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 200u}) {
    const std::string whole = Sha256::hex(text.substr(0, length));
    // Goes past 64 so that one piece can also be longer than a block.
    for (std::size_t piece = 1; piece <= 70; ++piece) {
      Sha256 sha;
      for (std::size_t at = 0; at < length; at += piece) {
        sha.update(std::string_view(text).substr(at, std::min(piece, length - at)));
      }
      std::string hex;
      for (std::uint8_t b : sha.finish()) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
      }
      ASSERT_EQ(hex, whole) << "length " << length << " in pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace lantern
