#pragma once
// A seeded generator with our own shuffle and ranges: the standard distributions may differ
// between library versions, and the assets must not.

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace lantern::content {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : engine_(seed) {}
  // Uniform in [0, n) for n > 0 (the tiny modulo bias does not matter here).
  std::uint64_t below(std::uint64_t n) { return engine_() % n; }
  int between(int lo, int hi) {
    return lo + static_cast<int>(below(static_cast<std::uint64_t>(hi - lo + 1)));
  }
  double unit() { return static_cast<double>(engine_() >> 11) / 9007199254740992.0; }
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[below(i)]);
  }
  std::uint64_t next() { return engine_(); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace lantern::content
