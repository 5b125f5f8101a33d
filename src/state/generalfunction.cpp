#include "state/generalfunction.h"

#include "state/zip_compress.h"

namespace lantern {

std::string Generalfunction::readZipTxt(std::string_view path) {
  std::string text;
  if (!ZipCompress::UnzipFile(path, text)) return "";
  return text;
}

}  // namespace lantern
