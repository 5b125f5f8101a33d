#include "state/zip_compress.h"

#include <spdlog/spdlog.h>

#include <iterator>

#include "build_config.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/res/zip_archive.h"

namespace lantern {

namespace {

// Every entry with a name, in order; the text of the last one read wins. Sets *error on failure.
bool unzipBytes(std::vector<std::uint8_t> bytes, std::string& backStr, std::string* error) {
  auto archive = ZipArchive::open(std::move(bytes), ZipCompress::password(), error);
  if (!archive) return false;
  for (std::size_t i = 0; i < archive->entryCount(); ++i) {
    auto info = archive->entry(i);
    if (!info || info->name.empty()) continue;
    auto text = archive->read(i, error);
    if (!text) {
      spdlog::error("get file faild");
      *error = info->name + ": " + *error;
      return false;
    }
    if (text->empty()) continue;
    // A byte-order mark is not part of the first record (it would end up in its letters).
    if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    backStr = std::move(*text);
  }
  return true;
}

}  // namespace

const char* ZipCompress::password() { return LANTERN_ASSET_PASSWORD; }

bool ZipCompress::UnzipFile(std::string_view _filePathName, std::string& backStr) {
  std::string error;
  if (_filePathName.empty()) {
    error = "no resource path given";
  } else if (const Resources* resources = platform().resources; !resources) {
    error = "no resources are set up";
  } else if (auto bytes = resources->readBytes(_filePathName); !bytes) {
    error = "resource not found";
  } else if (unzipBytes(std::move(*bytes), backStr, &error)) {
    return true;
  }
  spdlog::error("[ZipUtility.UnzipFile]: {}: {}", _filePathName, error);
  return false;
}

bool ZipCompress::UnzipFile(const std::vector<std::uint8_t>* _fileBytes, std::string& backStr) {
  if (!_fileBytes) return false;
  std::string error;
  if (unzipBytes(*_fileBytes, backStr, &error)) return true;
  spdlog::error("[ZipUtility.UnzipFile]: {}", error);
  return false;
}

bool ZipCompress::UnzipFile(std::istream* _inputStream, std::string& backStr) {
  if (!_inputStream) return false;
  _inputStream->clear();
  _inputStream->seekg(0);
  _inputStream->clear();  // a stream that cannot seek is read from where it stands
  std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(*_inputStream), {});
  std::string error;
  if (unzipBytes(std::move(bytes), backStr, &error)) return true;
  spdlog::error("[ZipUtility.UnzipFile]: {}", error);
  return false;
}

}  // namespace lantern
