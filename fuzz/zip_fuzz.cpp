// The zipped text assets: any bytes as an archive, opened with the asset password, every entry
// listed and read, then through the reader the game uses for its level, Bible and word files.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/res/zip_archive.h"
#include "state/zip_compress.h"

using namespace lantern;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  std::string error;
  if (auto archive = ZipArchive::open(bytes, ZipCompress::password(), &error)) {
    for (std::size_t i = 0; i < archive->entryCount() && i < 64; ++i) {
      archive->entry(i);
      archive->read(i, &error);
    }
  }
  std::string text;
  ZipCompress::UnzipFile(&bytes, text);
  return 0;
}
