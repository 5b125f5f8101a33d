#include "state/generalfunction.h"

#include "state/zip_compress.h"

namespace lantern {

std::string Generalfunction::readZipTxt(std::string_view path, bool* readable) {
  std::string text;
  bool ok = ZipCompress::UnzipFile(path, text);
  if (readable) *readable = ok;
  if (!ok) return "";
  return text;
}

}  // namespace lantern
