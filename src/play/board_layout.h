#pragma once
// The board's arithmetic, apart from any view: how many columns a level's words take, how large
// the cells are, and where each word's first cell goes. Generalfunction::initValue applies it to
// the cells; the benchmark and the tests call it directly.
//
// Inputs are the word lengths in board order (shortest first, Generalfunction::cipaixu) and the
// usable board area panx x pany. Positions are those of the cells' rectangles inside the board
// panel: x to the right from its left edge, y downward negative from its top edge.
#include <vector>

#include "platform/core/math.h"

namespace lantern {

struct ColumnChoice {
  int count = 0;      // columns; 0 when there are no words
  float size = 0;     // cell size, capped at pany / 3.5
  float rowUnit = 0;  // h = pany / u(count): the height one row would take, gaps included
};

// rows(c) = ceil(n / c).
int boardRows(int wordCount, int columns);
// u(c): rows plus a 0.2-row gap between rows and at both ends.
float boardHeightUnit(int wordCount, int columns);
// w(c): the widest word of each column in cells with 0.1-cell gaps, columns 0.4 cells apart.
float boardWidthUnit(const std::vector<int>& lengths, int columns);
// The first column count with the strictly largest cell size among the candidates.
ColumnChoice chooseColumns(const std::vector<int>& lengths, float panx, float pany);

// Where one word's first cell goes.
struct WordPlacement {
  Vec2 first;
};
// One entry per word in board order.
std::vector<WordPlacement> placeWords(const std::vector<int>& lengths, const ColumnChoice& choice,
                                      float panx, float pany);

// The gap factor between neighbouring cells of a word: cell i sits i * size * 1.1 from the first.
inline constexpr float kCellPitch = 1.1f;

}  // namespace lantern
