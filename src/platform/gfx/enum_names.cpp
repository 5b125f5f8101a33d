/*
 * Turns template words into enum values and back. The simple enums each have one table whose index
 * is the enum's number: parsing searches it and nameOf indexes it, so both directions agree while
 * the table keeps the declaration order. Fill origins are looked up apart, since their number
 * depends on the fill method.
 */
#include "platform/gfx/enum_names.h"

#include <array>
#include <utility>

namespace lantern {

namespace {

// Order matters beyond the names: layoutText splits the anchor's number by 3 into row and column,
// so MiddleRight, at 5, is row 1, column 2.
constexpr std::array<std::string_view, 9> kAnchors = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr std::array<std::string_view, 3> kFillMethods = {"Horizontal", "Vertical", "Radial360"};
constexpr std::array<std::string_view, 2> kImageTypes = {"Simple", "Filled"};

// The index of the match becomes the enum value, so "Vertical" at index 1 gives
// FillMethod::Vertical.
template <class E, std::size_t N>
std::optional<E> find(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

}  // namespace

std::optional<TextAnchor> parseTextAnchor(std::string_view n) {
  return find<TextAnchor>(kAnchors, n);
}
std::optional<FillMethod> parseFillMethod(std::string_view n) {
  return find<FillMethod>(kFillMethods, n);
}
std::optional<ImageType> parseImageType(std::string_view n) {
  return find<ImageType>(kImageTypes, n);
}

std::optional<int> parseFillOrigin(FillMethod method, std::string_view name) {
  static constexpr std::pair<std::string_view, int> kStraight[] = {
      {"Left", 0}, {"Right", 1}, {"Bottom", 0}, {"Top", 1}};
  static constexpr std::pair<std::string_view, int> kRadial[] = {
      {"Bottom", 0}, {"Right", 1}, {"Top", 2}, {"Left", 3}};
  if (method == FillMethod::Radial360) {
    for (const auto& [n, v] : kRadial)
      if (n == name) return v;
  } else {
    for (const auto& [n, v] : kStraight) {
      // A word of the other axis is refused: "Top" gives nullopt for a horizontal fill, 1 for a
      // vertical one and 2 for a radial one.
      const bool fitsMethod = method == FillMethod::Horizontal ? (n == "Left" || n == "Right")
                                                               : (n == "Bottom" || n == "Top");
      if (fitsMethod && n == name) return v;
    }
  }
  return std::nullopt;
}

std::string_view nameOf(TextAnchor a) { return kAnchors[static_cast<std::size_t>(a)]; }
std::string_view nameOf(FillMethod m) { return kFillMethods[static_cast<std::size_t>(m)]; }
std::string_view nameOf(ImageType t) { return kImageTypes[static_cast<std::size_t>(t)]; }

}  // namespace lantern
