#pragma once
// Helpers shared by the game's readers and screens (general function). For now the one every
// content reader uses: the text of a zipped asset.
#include <string>
#include <string_view>

namespace lantern {

class Generalfunction {
 public:
  // The text of the archive at a resource path, or "" when it cannot be read (the cause is logged).
  // *readable, when given, tells an unreadable archive from one whose text is empty.
  static std::string readZipTxt(std::string_view path, bool* readable = nullptr);
};

}  // namespace lantern
