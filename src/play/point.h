#pragma once
// A pair of ints with lexicographic order: the hint cursor walks the board with it (x = letter
// position, y = word index).
#include <cstddef>
#include <functional>

namespace lantern {

struct Point {
  int x = 0;
  int y = 0;

  constexpr Point() = default;
  constexpr Point(int x_, int y_) : x(x_), y(y_) {}

  constexpr bool operator==(const Point&) const = default;
  // x decides, y breaks ties.
  constexpr bool operator>(const Point& o) const { return x > o.x || (x == o.x && y > o.y); }
  constexpr bool operator<(const Point& o) const { return x < o.x || (x == o.x && y < o.y); }
};

}  // namespace lantern

template <>
struct std::hash<lantern::Point> {
  std::size_t operator()(const lantern::Point& p) const noexcept {
    return static_cast<std::size_t>(static_cast<unsigned>(p.x ^ p.y));
  }
};
