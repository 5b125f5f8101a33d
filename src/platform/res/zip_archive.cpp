#include "platform/res/zip_archive.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>

namespace lantern {

namespace {

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string describe(zip_error_t* err) {
  std::string text = zip_error_strerror(err);
  return text;
}

std::string describeCode(int code) {
  zip_error_t err;
  zip_error_init_with_code(&err, code);
  std::string text = zip_error_strerror(&err);
  zip_error_fini(&err);
  return text;
}

// Content is read in pieces and never trusted to be as large as the header claims: a damaged
// header must not turn into a huge allocation.
constexpr std::uint64_t kChunk = 64 * 1024;
constexpr std::uint64_t kMaxReserve = 64ull * 1024 * 1024;

}  // namespace

struct ZipArchive::Impl {
  std::vector<std::uint8_t> bytes;
  std::string password;
  zip_t* archive = nullptr;

  ~Impl() {
    if (archive) zip_discard(archive);
  }
};

ZipArchive::ZipArchive(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ZipArchive::~ZipArchive() = default;

std::unique_ptr<ZipArchive> ZipArchive::open(std::vector<std::uint8_t> bytes, std::string password,
                                             std::string* error) {
  // libzip reads an empty buffer as an empty archive; for us an empty asset is simply not a zip.
  if (bytes.empty()) {
    setError(error, describeCode(ZIP_ER_NOZIP));
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  impl->password = std::move(password);

  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* source = zip_source_buffer_create(impl->bytes.data(), impl->bytes.size(), 0, &err);
  if (!source) {
    setError(error, describe(&err));
    zip_error_fini(&err);
    return nullptr;
  }
  impl->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!impl->archive) {
    setError(error, describe(&err));
    zip_source_free(source);
    zip_error_fini(&err);
    return nullptr;
  }
  zip_error_fini(&err);
  return std::unique_ptr<ZipArchive>(new ZipArchive(std::move(impl)));
}

std::size_t ZipArchive::entryCount() const {
  zip_int64_t n = zip_get_num_entries(impl_->archive, 0);
  return n < 0 ? 0 : static_cast<std::size_t>(n);
}

std::optional<ZipArchive::EntryInfo> ZipArchive::entry(std::size_t index) const {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(impl_->archive, index, 0, &st) != 0) return std::nullopt;
  EntryInfo info;
  if ((st.valid & ZIP_STAT_NAME) && st.name) info.name = st.name;
  if (st.valid & ZIP_STAT_SIZE) info.size = st.size;
  if (st.valid & ZIP_STAT_ENCRYPTION_METHOD) info.encrypted = st.encryption_method != ZIP_EM_NONE;
  return info;
}

std::optional<std::string> ZipArchive::read(std::size_t index, std::string* error) const {
  auto info = entry(index);
  if (!info) {
    setError(error, zip_strerror(impl_->archive));
    return std::nullopt;
  }
  // An encryption method libzip has no decrypter for is refused here: libzip (1.7) would fail
  // too, but leak what it had set up for the entry, once per attempt.
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(impl_->archive, index, 0, &st) == 0 &&
      (st.valid & ZIP_STAT_ENCRYPTION_METHOD)) {
    switch (st.encryption_method) {
      case ZIP_EM_NONE:
      case ZIP_EM_TRAD_PKWARE:
      case ZIP_EM_AES_128:
      case ZIP_EM_AES_192:
      case ZIP_EM_AES_256:
        break;
      default:
        setError(error, fmt::format("entry \"{}\" is encrypted with an unknown method ({})",
                                    info->name, st.encryption_method));
        return std::nullopt;
    }
  }
  zip_file_t* file = zip_fopen_index_encrypted(impl_->archive, index, 0, impl_->password.c_str());
  if (!file) {
    setError(error, zip_strerror(impl_->archive));
    return std::nullopt;
  }
  std::string out;
  out.reserve(static_cast<std::size_t>(std::min(info->size, kMaxReserve)));
  std::string chunk(kChunk, '\0');
  bool failed = false;
  while (true) {
    zip_int64_t n = zip_fread(file, chunk.data(), chunk.size());
    if (n < 0) {
      setError(error, zip_file_strerror(file));
      failed = true;
      break;
    }
    if (n == 0) break;
    out.append(chunk.data(), static_cast<std::size_t>(n));
    if (out.size() > info->size) break;
  }
  zip_fclose(file);
  if (failed) return std::nullopt;
  if (out.size() != info->size) {
    setError(error, fmt::format("entry \"{}\" holds {} bytes, its header records {}", info->name,
                                out.size(), info->size));
    return std::nullopt;
  }
  return out;
}

bool writeZipArchive(const std::filesystem::path& file, const std::vector<ZipEntryToWrite>& entries,
                     std::string_view password, std::string* error) {
  int code = 0;
  zip_t* archive = zip_open(file.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) {
    setError(error, describeCode(code));
    return false;
  }
  const std::string pass(password);
  auto fail = [&]() {
    setError(error, zip_strerror(archive));
    zip_discard(archive);
    return false;
  };
  for (const ZipEntryToWrite& e : entries) {
    // The entries outlive zip_close, so libzip may read their content in place.
    zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
    if (!source) return fail();
    zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      return fail();
    }
    auto idx = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, idx, e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9) != 0)
      return fail();
    // No fixed time stamp: libzip 1.7 takes the traditional cipher's check byte from the source's
    // time, not from one set here, and the entry would no longer decrypt.
    if (e.encrypt && zip_file_set_encryption(archive, idx, ZIP_EM_TRAD_PKWARE, pass.c_str()) != 0)
      return fail();
  }
  if (zip_close(archive) != 0) return fail();
  return true;
}

}  // namespace lantern
