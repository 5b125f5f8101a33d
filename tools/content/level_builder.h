#pragma once
// Chooses the levels: their letters, board words, bonus words and special words. The wheel grows
// quickly at first (a four-letter wheel within the first levels, seven letters within the first
// few hundred) while an easier wheel comes back every few levels, and the board grows with it.

#include <cstdint>
#include <string>
#include <vector>

namespace lantern::content {

struct WordPool;

inline constexpr int kLevelCount = 2360;

struct Level {
  std::string letters;             // upper case, wheel order
  std::vector<std::string> board;  // upper case, board order
  std::vector<std::string> bonus;  // upper case, alphabetical; empty = no bonus line
  std::string special;             // as written in the special file; empty = none
};

// A stretch of levels from `first` on whose wheels have `letters` letters, except every
// `period`-th level (the last of each run of `period`), which has one letter fewer. Period 0: no
// easier levels in between.
struct WheelBand {
  int first;
  int letters;
  int period;
};

const std::vector<WheelBand>& wheelBands();

// The number of wheel letters of level `index` (zero-based).
int wheelLetters(int index);

// The latest level (zero-based) whose wheel may first have `letters` letters; -1 for three.
int rampDeadline(int letters);

// Board words of a level with `letters` letters at `index`: they rise over the levels that wheel
// size is used on, and a smaller wheel never holds more words than a larger one at the same level.
int targetWords(int letters, int index);

// The SCOWL size limit of the board words of level `index`: the first levels use everyday words.
int boardSizeLimit(int index);

// Throws std::runtime_error when the pool cannot fill every level.
std::vector<Level> buildLevels(const WordPool& pool, std::uint64_t seed);

// The bonus words of a level: every pool word the letters spell at the length of some board word,
// other than the board words, alphabetical and upper case. `spellable` is lower case.
std::vector<std::string> bonusWords(const std::vector<std::string>& spellable,
                                    const std::vector<std::string>& board);

// The number of stars a special word's spelling gives, by the game's rule: its lower-case
// characters, or all of them when it has none.
int starCount(const std::string& special);

// Spells `word` so that it gives `stars` stars (2 … length).
std::string spellSpecial(const std::string& upperWord, int stars);

// The sorted upper-case letters of a word, the identity of a letter set.
std::string letterKey(std::string word);

}  // namespace lantern::content
