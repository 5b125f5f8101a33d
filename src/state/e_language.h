#pragma once
// The languages the level content exists in. English is the only one; END_Count is the number of
// languages and sizes every per-language table (the keys of a SuffixStr, for one).
#include <string_view>
#include <type_traits>

namespace lantern {

enum E_Language { English = 0, END_Count = 1 };

// The enumeration name of a language ("English"): the prefix of the language-bound keys and the
// name of the language's folder in the resources. "" for a value that names no language.
constexpr std::string_view languageName(E_Language language) {
  switch (language) {
    case English:
      return "English";
    case END_Count:
      break;
  }
  return "";
}

// The underlying integer of an enumeration value.
struct ExtendEnum {
  template <class E>
  requires std::is_enum_v<E>
  static constexpr std::underlying_type_t<E> ToInt(E e) {
    return static_cast<std::underlying_type_t<E>>(e);
  }
};

}  // namespace lantern
