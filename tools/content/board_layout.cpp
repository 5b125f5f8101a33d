/*
 * Puts the words in board order, tries each column count up to a cap set by the number of words,
 * and keeps the layout whose cells come out largest in the given area.
 */
#include "board_layout.h"

#include <algorithm>
#include <cmath>

namespace lantern::content {

void sortBoardOrder(std::vector<std::string>& words) {
  std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
}

BoardFit fitBoard(std::vector<std::string> words, float width, float height) {
  sortBoardOrder(words);
  const int n = static_cast<int>(words.size());
  BoardFit best;
  if (n == 0) return best;
  const int maxColumns = n < 5 ? 1 : (n == 5 ? 5 : 6);
  for (int c = 1; c <= maxColumns; ++c) {
    const int rows = (n + c - 1) / c;
    const float u = static_cast<float>(rows + 1) / 5.0f + static_cast<float>(rows);
    float w = 0.4f * static_cast<float>(c - 1);
    for (int k = 0; k < c; ++k) {
      // Words run down the columns in length order, so a column's last word is its longest: 7
      // words in 3 columns give 3 rows and last indexes 2, 5 and 6.
      const int last = std::min(k * rows + rows - 1, n - 1);
      const float len = static_cast<float>(words[static_cast<std::size_t>(last)].size());
      w += len + 0.1f * (len - 1.0f);
    }
    const float size = std::min(height / u, width / w);
    if (size > best.cellSize) best = {c, size};
  }
  best.cellSize = std::min(best.cellSize, height / 3.5f);
  return best;
}

}  // namespace lantern::content
