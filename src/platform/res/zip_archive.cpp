#include "platform/res/zip_archive.h"

#include <fmt/format.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>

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

// The traditional PKWARE cipher, read in one pass over a buffer. libzip decrypts it a byte at a
// time through its layered sources and a zlib call per byte, which made the 3 MB dictionary's
// unzipping take most of its start-up; this reads the stored (encrypted, compressed) bytes once,
// decrypts them in place and inflates them in one call.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}
constexpr std::array<std::uint32_t, 256> kCrc = makeCrcTable();

struct TraditionalKeys {
  std::uint32_t k0 = 0x12345678u, k1 = 0x23456789u, k2 = 0x34567890u;
  explicit TraditionalKeys(std::string_view password) {
    for (char c : password) update(static_cast<std::uint8_t>(c));
  }
  void update(std::uint8_t c) {
    k0 = kCrc[(k0 ^ c) & 0xFF] ^ (k0 >> 8);
    k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1;
    k2 = kCrc[(k2 ^ (k1 >> 24)) & 0xFF] ^ (k2 >> 8);
  }
  void decrypt(std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t t = (k2 | 2) & 0xFFFF;
      const auto plain =
          static_cast<std::uint8_t>(p[i] ^ static_cast<std::uint8_t>((t * (t ^ 1)) >> 8));
      update(plain);
      p[i] = plain;
    }
  }
};

constexpr std::size_t kEncryptionHeader = 12;

// An entry under the traditional cipher, stored or deflated: nullopt with *error set when it does
// not read; `handled` false when it is of another kind (libzip's own path reads it).
std::optional<std::string> readTraditional(zip_t* archive, std::size_t index, const zip_stat_t& st,
                                           const std::string& password, std::size_t archiveBytes,
                                           bool& handled, std::string* error) {
  handled = false;
  const bool known =
      (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method == ZIP_EM_TRAD_PKWARE &&
      (st.valid & ZIP_STAT_COMP_METHOD) &&
      (st.comp_method == ZIP_CM_DEFLATE || st.comp_method == ZIP_CM_STORE) &&
      (st.valid & ZIP_STAT_COMP_SIZE) && (st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_CRC);
  // A size beyond the archive itself (or beyond what inflating can reach) is a damaged header.
  if (!known || st.comp_size > archiveBytes || st.size > kMaxReserve) return std::nullopt;
  handled = true;
  zip_file_t* file = zip_fopen_index(archive, index, ZIP_FL_ENCRYPTED);
  if (!file) {
    setError(error, zip_strerror(archive));
    return std::nullopt;
  }
  std::vector<std::uint8_t> stored(static_cast<std::size_t>(st.comp_size));
  const zip_int64_t n = zip_fread(file, stored.data(), stored.size());
  const std::string readError = n < 0 ? zip_file_strerror(file) : "";
  zip_fclose(file);
  if (n < 0) {
    setError(error, readError);
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(n) != st.comp_size || stored.size() < kEncryptionHeader) {
    setError(error, fmt::format("entry \"{}\" is shorter than its header records", st.name));
    return std::nullopt;
  }
  TraditionalKeys keys(password);
  keys.decrypt(stored.data(), stored.size());
  const std::uint8_t* data = stored.data() + kEncryptionHeader;
  const std::size_t dataSize = stored.size() - kEncryptionHeader;
  // One byte more than recorded, so that content longer than its header says is noticed.
  std::string out(static_cast<std::size_t>(st.size) + 1, '\0');
  std::size_t produced = 0;
  if (st.comp_method == ZIP_CM_STORE) {
    produced = std::min(dataSize, out.size());
    std::copy_n(data, produced, out.data());
  } else {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
      setError(error, "the inflater could not start");
      return std::nullopt;
    }
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(dataSize);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    produced = z.total_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
      setError(error, fmt::format("entry \"{}\": wrong password or damaged data ({})", st.name,
                                  rc == Z_BUF_ERROR ? "longer than recorded" : "not deflate data"));
      return std::nullopt;
    }
  }
  if (produced != st.size) {
    setError(error, fmt::format("entry \"{}\" holds {} bytes, its header records {}", st.name,
                                produced, st.size));
    return std::nullopt;
  }
  out.resize(produced);
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())));
  if (crc != st.crc) {
    setError(error,
             fmt::format("entry \"{}\": wrong password or damaged data (checksum)", st.name));
    return std::nullopt;
  }
  return out;
}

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
  if (st.valid & ZIP_STAT_ENCRYPTION_METHOD && st.encryption_method == ZIP_EM_TRAD_PKWARE) {
    bool handled = false;
    auto text = readTraditional(impl_->archive, index, st, impl_->password, impl_->bytes.size(),
                                handled, error);
    if (handled) return text;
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
