#pragma once
// Writes the shipped content archives: one deflated entry, encrypted with the traditional PKWARE
// scheme. We write the bytes ourselves instead of going through libzip because libzip draws the
// 12-byte encryption header from the system's random source, and the assets must come out
// byte-identical from one run to the next. The header bytes here come from a seeded generator.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lantern::content {

// CRC-32 as zip records it (the zlib polynomial).
std::uint32_t crc32Of(std::string_view data);

// Raw deflate (no zlib wrapper), best compression; deterministic for the same input.
std::vector<std::uint8_t> deflateRaw(std::string_view data);

// The stream cipher of the traditional zip encryption, keyed by a password.
class ZipCrypto {
 public:
  explicit ZipCrypto(std::string_view password);
  std::uint8_t encrypt(std::uint8_t plain);
  std::uint8_t decrypt(std::uint8_t cipher);

 private:
  void update(std::uint8_t plain);
  std::uint8_t keystream() const;
  std::uint32_t k0_ = 0x12345678u, k1_ = 0x23456789u, k2_ = 0x34567890u;
};

// A complete archive holding `entryName` with `text`, encrypted under `password`. `seed` feeds the
// eleven free bytes of the encryption header; the twelfth is the CRC's high byte, which is what
// readers check the password against.
std::vector<std::uint8_t> makeEncryptedZip(std::string_view entryName, std::string_view text,
                                           std::string_view password, std::uint64_t seed);

}  // namespace lantern::content
