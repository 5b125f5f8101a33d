#pragma once
// A language the texts exist in, known by its name ("English"): the name of its folder under
// "Localization/" and of its picture collection under "Sprite/".
#include <string>
#include <utility>

namespace lantern {

class LanguageInfo {
 public:
  LanguageInfo() = default;
  explicit LanguageInfo(std::string name) : Name(std::move(name)) {}

  std::string Name;

  static const LanguageInfo English;

  // Two records name the same language when their names are equal.
  bool operator==(const LanguageInfo& other) const { return Name == other.Name; }
};

}  // namespace lantern
