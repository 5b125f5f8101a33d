#pragma once
// The value of one component field as read from a view template.
//
// A template is parsed (possibly on a worker thread) into typed values before any view exists, so
// every type error is found while parsing and instantiation only copies values into components.
// Colours, vectors and sprites stay plain data here; the field binding turns them into the engine's
// types when the component is filled.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

enum class FieldKind {
  Number,       // JSON number
  Int,          // JSON number with an integral value
  Bool,         // true / false
  String,       // JSON string
  Color,        // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with components in 0..1
  Vec2,         // [x, y]
  Vec3,         // [x, y] or [x, y, z]
  Sprite,       // resource path of a picture ("Sprite/ui/coin"), or null for none
  ViewRef,      // path of a view within the template ("" = the template's root), or null
  Enum,         // one name out of the field's list
  NumberList,   // [n, ...]
  StringList,   // ["a", ...]
  ViewRefList,  // ["path", ...]
  SpriteList,   // ["Sprite/...", ...]
};

// The word used in error texts ("expected number").
std::string_view fieldKindName(FieldKind kind);

struct FieldValue {
  FieldKind kind = FieldKind::Number;
  double number = 0;                  // Number, Int
  bool flag = false;                  // Bool
  bool isNull = false;                // Sprite / ViewRef given as null
  std::string text;                   // String, Sprite, ViewRef, Enum (the name)
  int enumValue = 0;                  // Enum: the value bound to the name
  std::array<float, 4> components{};  // Color (rgba), Vec2 (xy), Vec3 (xyz)
  std::vector<double> numbers;        // NumberList
  std::vector<std::string> texts;     // StringList, ViewRefList
};

}  // namespace lantern
