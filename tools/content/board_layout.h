#pragma once
// The board's choice of columns and cell size, as the level screen computes it, so the generator
// never writes a level whose words would be drawn too small to read.

#include <string>
#include <vector>

namespace lantern::content {

// The reference board area (usable width and height in canvas units) and the smallest cell we
// still call readable on it: about 5 % of the canvas width.
inline constexpr float kBoardWidth = 900.0f;
inline constexpr float kBoardHeight = 500.0f;
inline constexpr float kMinReadableCell = 55.0f;

struct BoardFit {
  int columns = 0;
  float cellSize = 0.0f;
};

// Words in any order; they are put in board order (length, then alphabetical) first.
BoardFit fitBoard(std::vector<std::string> words, float width = kBoardWidth,
                  float height = kBoardHeight);

// Board order: shorter words first, equal lengths alphabetically.
void sortBoardOrder(std::vector<std::string>& words);

}  // namespace lantern::content
