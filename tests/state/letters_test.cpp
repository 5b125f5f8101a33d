#include "state/letters.h"

#include <gtest/gtest.h>

#include "state/read_puzzle.h"

namespace lantern {
namespace {

using Letters = std::vector<std::string>;

TEST(Letters, SplitByCharacterNotByByte) {
  struct Case {
    const char* text;
    Letters letters;
  } cases[] = {
      {"", {}},
      {"CAT", {"C", "A", "T"}},
      {"ÉTS", {"É", "T", "S"}},
      {"ΛΟΓΟΣ", {"Λ", "Ο", "Γ", "Ο", "Σ"}},
      {"A€𝄞", {"A", "€", "𝄞"}},
      // Broken UTF-8: each stray byte is a letter of its own, and the rest still splits.
      {"\xC3T", {"\xC3", "T"}},
      {"T\xA9S", {"T", "\xA9", "S"}},
      {"\xE2\x82", {"\xE2", "\x82"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(splitLetters(c.text), c.letters) << c.text;
    EXPECT_EQ(letterCount(c.text), c.letters.size()) << c.text;
  }
}

TEST(Letters, CaseOfTheScriptsTheGameKnows) {
  EXPECT_EQ(lowerLetters("ÉTÉ Ÿ ĀŽ ΣΩ ДЁ"), "été ÿ āž σω дё");
  EXPECT_EQ(lowerLetters("×ß€"), "×ß€") << "no case: unchanged";
  EXPECT_TRUE(sameLettersIgnoringCase("TÉS", "tés"));
  EXPECT_FALSE(sameLettersIgnoringCase("TÉS", "TES"));
  // The special word's stars: one per lower-case letter, or all of them when there is none.
  EXPECT_EQ(ReadPuzzle::specialStarCells("ÉTS"), 3);
  EXPECT_EQ(ReadPuzzle::specialStarCells("Été"), 2);
  EXPECT_EQ(ReadPuzzle::specialStarCells("été"), 3);
  EXPECT_EQ(ReadPuzzle::specialStarCells("Grace"), 4);
}

}  // namespace
}  // namespace lantern
