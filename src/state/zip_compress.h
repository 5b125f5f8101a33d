#pragma once
// Opens the game's password-protected text assets: a zip archive with one entry, traditional
// PKWARE encryption under the asset password (a build setting). Each form yields false when the
// archive cannot be read, and logs why; on success backStr holds the entry's text.
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class ZipCompress {
 public:
  // The archive at a resource path ("English\en_level").
  static bool UnzipFile(std::string_view _filePathName, std::string& backStr);
  // The archive's bytes; nullptr yields false.
  static bool UnzipFile(const std::vector<std::uint8_t>* _fileBytes, std::string& backStr);
  // The archive as a stream, read from its start; nullptr yields false.
  static bool UnzipFile(std::istream* _inputStream, std::string& backStr);

  // The password every asset archive is encrypted with.
  static const char* password();
};

}  // namespace lantern
