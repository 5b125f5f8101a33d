/*
 * Builds a one-entry zip archive in memory, byte by byte. makeEncryptedZip takes the CRC of the
 * plain text, deflates the text, runs a 12-byte header and the deflated bytes through one
 * ZipCrypto object, and sets the result between the local header and the central directory. The
 * cipher's keys move on with each plain byte, so bytes must be encrypted in exactly the order they
 * are stored. The CRC step serves both the checksum and the cipher's key schedule.
 */
#include "zip_writer.h"

#include <zlib.h>

#include <random>
#include <stdexcept>

namespace lantern::content {

namespace {

// Every entry carries the same modification time, 2024-01-01 00:00:00, so the bytes never depend
// on the clock.
constexpr std::uint16_t kDosTime = 0;
// DOS date layout: years since 1980 from bit 9 up, month in bits 5 to 8, day in the low five bits.
// Here 44, 1 and 1 give 0x5821.
constexpr std::uint16_t kDosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;
constexpr std::uint16_t kVersionNeeded = 20;
constexpr std::uint16_t kFlagEncrypted = 1;
constexpr std::uint16_t kMethodDeflate = 8;

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

// Zip numbers are little-endian, so the low half goes first: 0x04034b50 is stored as 50 4b 03 04,
// the bytes "PK" 3 4.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

void putBytes(std::vector<std::uint8_t>& out, std::string_view s) {
  out.insert(out.end(), s.begin(), s.end());
}

// Does the eight shift-and-xor steps for one byte value in advance, so that crcStep needs a single
// lookup per byte.
std::uint32_t crcTableEntry(std::uint32_t n) {
  std::uint32_t c = n;
  for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
  return c;
}

const std::uint32_t* crcTable() {
  static const auto table = [] {
    std::vector<std::uint32_t> t(256);
    for (std::uint32_t n = 0; n < 256; ++n) t[n] = crcTableEntry(n);
    return t;
  }();
  return table.data();
}

// The bare step, without the inversions crc32Of adds at both ends, because the cipher's keys use
// the CRC uninverted.
std::uint32_t crcStep(std::uint32_t crc, std::uint8_t b) {
  return crcTable()[(crc ^ b) & 0xff] ^ (crc >> 8);
}

}  // namespace

std::uint32_t crc32Of(std::string_view data) {
  std::uint32_t c = 0xffffffffu;
  for (char ch : data) c = crcStep(c, static_cast<std::uint8_t>(ch));
  return c ^ 0xffffffffu;
}

std::vector<std::uint8_t> deflateRaw(std::string_view data) {
  z_stream zs{};
  // Negative window bits ask zlib for a raw stream with a 32 KB window; a zip entry holds no zlib
  // header or checksum.
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib: deflateInit2 failed");
  }
  // deflateBound covers the worst case for a single call, so one Z_FINISH must end the stream, and
  // any other result is an error.
  std::vector<std::uint8_t> out(deflateBound(&zs, static_cast<uLong>(data.size())) + 16);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  // Released before the result is checked, so the throw below does not leak zlib's state.
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("zlib: deflate did not finish");
  out.resize(zs.total_out);
  return out;
}

ZipCrypto::ZipCrypto(std::string_view password) {
  for (char c : password) update(static_cast<std::uint8_t>(c));
}

// The order matters: k1_ takes the low byte of the new k0_, and k2_ the top byte of the new k1_.
// Encrypting and decrypting both feed in the plain byte, which keeps their keys in step.
void ZipCrypto::update(std::uint8_t plain) {
  k0_ = crcStep(k0_, plain);
  k1_ = (k1_ + (k0_ & 0xff)) * 134775813u + 1u;
  k2_ = crcStep(k2_, static_cast<std::uint8_t>(k1_ >> 24));
}

// Reads k2_ without advancing it, so callers take this byte before update. With k2_ at its initial
// 0x34567890, t is 0x7892 and the result 0xab.
std::uint8_t ZipCrypto::keystream() const {
  // 32 bits wide: a 16-bit value would be promoted to int, and the product overflows int.
  std::uint32_t t = (k2_ & 0xffff) | 2;
  return static_cast<std::uint8_t>((t * (t ^ 1)) >> 8);
}

std::uint8_t ZipCrypto::encrypt(std::uint8_t plain) {
  std::uint8_t c = plain ^ keystream();
  update(plain);
  return c;
}

std::uint8_t ZipCrypto::decrypt(std::uint8_t cipher) {
  std::uint8_t p = cipher ^ keystream();
  update(p);
  return p;
}

std::vector<std::uint8_t> makeEncryptedZip(std::string_view entryName, std::string_view text,
                                           std::string_view password, std::uint64_t seed) {
  const std::uint32_t crc = crc32Of(text);
  const std::vector<std::uint8_t> packed = deflateRaw(text);

  std::vector<std::uint8_t> payload;
  payload.reserve(packed.size() + 12);
  ZipCrypto cipher(password);
  std::mt19937_64 rng(seed);
  // The standard fixes the output of mt19937_64, so a seed gives the same header on every
  // platform. Each draw gives its low byte.
  for (int i = 0; i < 11; ++i) payload.push_back(cipher.encrypt(static_cast<std::uint8_t>(rng())));
  payload.push_back(cipher.encrypt(static_cast<std::uint8_t>(crc >> 24)));
  for (std::uint8_t b : packed) payload.push_back(cipher.encrypt(b));

  const auto nameLen = static_cast<std::uint32_t>(entryName.size());
  // Counts the 12 header bytes too: 100 deflated bytes are recorded as 112.
  const auto compSize = static_cast<std::uint32_t>(payload.size());
  const auto rawSize = static_cast<std::uint32_t>(text.size());

  std::vector<std::uint8_t> out;
  // Local file header.
  put32(out, 0x04034b50u);
  put16(out, kVersionNeeded);
  put16(out, kFlagEncrypted);
  put16(out, kMethodDeflate);
  put16(out, kDosTime);
  put16(out, kDosDate);
  put32(out, crc);
  put32(out, compSize);
  put32(out, rawSize);
  put16(out, nameLen);
  put16(out, 0);
  putBytes(out, entryName);
  out.insert(out.end(), payload.begin(), payload.end());

  // Central directory, one record.
  const auto cdOffset = static_cast<std::uint32_t>(out.size());
  // Repeats the values of the local header; the two must agree, as readers may use either.
  put32(out, 0x02014b50u);
  put16(out, kVersionNeeded);  // made by: MS-DOS attributes, zip 2.0
  put16(out, kVersionNeeded);
  put16(out, kFlagEncrypted);
  put16(out, kMethodDeflate);
  put16(out, kDosTime);
  put16(out, kDosDate);
  put32(out, crc);
  put32(out, compSize);
  put32(out, rawSize);
  put16(out, nameLen);
  put16(out, 0);  // extra
  put16(out, 0);  // comment
  put16(out, 0);  // disk
  put16(out, 0);  // internal attributes
  put32(out, 0);  // external attributes
  put32(out, 0);  // local header offset
  putBytes(out, entryName);
  // Taken after the name is appended: 46 fixed bytes plus the name, so 54 for an eight-letter
  // name.
  const auto cdSize = static_cast<std::uint32_t>(out.size()) - cdOffset;

  // End of central directory.
  put32(out, 0x06054b50u);
  put16(out, 0);
  put16(out, 0);
  put16(out, 1);
  put16(out, 1);
  put32(out, cdSize);
  put32(out, cdOffset);
  put16(out, 0);
  return out;
}

}  // namespace lantern::content
