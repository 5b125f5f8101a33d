#include "play/board_layout.h"

#include <algorithm>

namespace lantern {

int boardRows(int wordCount, int columns) {
  if (columns <= 0) return 0;
  return (wordCount + columns - 1) / columns;
}

float boardHeightUnit(int wordCount, int columns) {
  const float rows = static_cast<float>(boardRows(wordCount, columns));
  return (rows + 1) / 5 + rows;
}

float boardWidthUnit(const std::vector<int>& lengths, int columns) {
  const int n = static_cast<int>(lengths.size());
  const int rows = boardRows(n, columns);
  float width = 0;
  for (int k = 0; k < columns; ++k) {
    // A column's widest word is its last one, since shorter words come first. A candidate count
    // may run past the words; its phantom columns then repeat the longest word, which only makes
    // that count lose.
    const int last = std::min(k * rows + rows - 1, n - 1);
    const float len = static_cast<float>(lengths[last]);
    width += len + 0.1f * (len - 1);
  }
  return width + 0.4f * static_cast<float>(columns - 1);
}

ColumnChoice chooseColumns(const std::vector<int>& lengths, float panx, float pany) {
  const int n = static_cast<int>(lengths.size());
  ColumnChoice best;
  if (n == 0) return best;
  const int maxColumns = n < 5 ? 1 : n == 5 ? 5 : 6;
  float bestSize = -1;
  for (int c = 1; c <= maxColumns; ++c) {
    const float h = pany / boardHeightUnit(n, c);
    const float size = std::min(h, panx / boardWidthUnit(lengths, c));
    if (size > bestSize) {  // strictly: a tie keeps the smaller count
      bestSize = size;
      best = ColumnChoice{c, size, h};
    }
  }
  best.size = std::min(best.size, pany / 3.5f);
  return best;
}

std::vector<WordPlacement> placeWords(const std::vector<int>& lengths, const ColumnChoice& choice,
                                      float panx, float pany) {
  const int n = static_cast<int>(lengths.size());
  std::vector<WordPlacement> out(static_cast<std::size_t>(n));
  if (n == 0 || choice.count <= 0) return out;
  const float s = choice.size;
  const float h = choice.rowUnit;
  const int r = boardRows(n, choice.count);
  const float top = 0.7f * h + 60;
  if (choice.count == 1) {
    for (int i = 0; i < n; ++i) {
      const float len = static_cast<float>(lengths[i]);
      const float x = s / 2 + (panx - s * (len + (len - 1) / 10)) / 2 + 60;
      // Two words would hug the top with the row unit; they get a third of the height each.
      const float y = n == 2 ? -(pany / 3) * static_cast<float>(i + 1) - 60
                             : -1.2f * h * static_cast<float>(i) - top;
      out[i].first = Vec2{x, y};
    }
    return out;
  }
  float x = s / 2 + (panx - s * boardWidthUnit(lengths, choice.count)) / 2 + 60;
  for (int k = 0; k < choice.count; ++k) {
    const int begin = k * r;
    const int end = std::min(begin + r, n);
    if (begin >= end) break;
    for (int i = begin; i < end; ++i) {
      out[i].first = Vec2{x, -1.2f * h * static_cast<float>(i - begin) - top};
    }
    const float len = static_cast<float>(lengths[end - 1]);
    x += 0.3f * s + kCellPitch * s * len;
  }
  return out;
}

}  // namespace lantern
