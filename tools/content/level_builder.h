#pragma once
// Chooses the levels: their letters, board words, bonus words and special words, with the
// difficulty rising smoothly from three letters and two words to seven letters and a full board.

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

// One stretch of levels with the same number of letters.
struct Stage {
  int letters;
  int first, last;         // level indices, inclusive
  int minWords, maxWords;  // board words at the start and the end of the stage
  int boardMaxSize;        // SCOWL size limit of its board words
  int minWordLength;       // shortest board word
};

const std::vector<Stage>& stages();

// Throws std::runtime_error when the pool cannot fill every level.
std::vector<Level> buildLevels(const WordPool& pool, std::uint64_t seed);

// The number of stars a special word's spelling gives, by the game's rule: its lower-case
// characters, or all of them when it has none.
int starCount(const std::string& special);

// Spells `word` so that it gives `stars` stars (2 … length).
std::string spellSpecial(const std::string& upperWord, int stars);

// The sorted upper-case letters of a word, the identity of a letter set.
std::string letterKey(std::string word);

}  // namespace lantern::content
