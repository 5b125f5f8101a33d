#pragma once
// The pure rules behind the two hints, kept apart from the screen so they can be tested and
// timed on their own: which cell the next hint reveals, what a hint costs, and which letter the
// letter hint picks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/point.h"

namespace lantern {

class WordParent;

// The next cell a hint reveals, column by column: the first empty letter of every word before
// any second letter. `cursor` (x letter position, y word index) is where the last search ended;
// the search goes on from there for letter positions below `keyCount`, and moves the cursor's
// word back to 0 at every revealed cell it passes, so the next column starts from the top again.
// `state(word, letter)` is the cell's Vtype (0 empty). Returns the cell as (letter, word) and
// leaves the cursor there, or none (every cell is revealed) with the cursor where it ended.
template <class CellState>
std::optional<Point> nextHintCell(const std::vector<int>& wordLengths, int keyCount, Point& cursor,
                                  CellState&& state) {
  const int words = static_cast<int>(wordLengths.size());
  for (int i = cursor.x; i < keyCount; ++i) {
    for (int j = cursor.y; j < words; ++j) {
      if (wordLengths[static_cast<std::size_t>(j)] < i + 1) continue;
      if (state(j, i) == 0) {
        cursor = Point(i, j);
        return cursor;
      }
      cursor.y = 0;
    }
    cursor.x = i + 1;
  }
  return std::nullopt;
}

// The same over the board's cells (a missing cell counts as revealed: nothing to show there).
std::optional<Point> nextHintCell(const std::vector<std::vector<WordParent*>>& cells, int keyCount,
                                  Point& cursor);

// A hint's price with the discount: 70 % of it, truncated. Shown and charged alike, so the
// label never promises a coin the hint does not take.
int discountedHintPrice(int price);
// The discount holds: "HintState" is saved and the level in play is the frontier level.
bool hintDiscountApplies();
// What the hint costs now.
int hintPriceNow();

// The letters of the wheel that occur once in it, in order of first occurrence, followed by the
// repeated letters (once each) when `haspair` is true.
std::string keyletter(std::string_view wheel, bool haspair);
// How often `letter` occurs over all the answer words.
int getKeyNumdic(char letter, const std::vector<std::string>& words);
// The letters the letter hint picks among: the single letters of the wheel that occur in some
// answer word, with the largest count over the words when the wheel has a repeated letter, else
// with the second-largest (equal counts counted separately). Empty when no single letter occurs
// in any answer word.
std::string letterHintCandidates(std::string_view wheel, const std::vector<std::string>& words);

}  // namespace lantern
