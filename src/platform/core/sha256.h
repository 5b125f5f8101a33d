#pragma once
// SHA-256 (FIPS 180-4), for checking that a file the game wrote comes back unchanged (the save
// export). Small and dependency-free; the tests hold it to the standard's test vectors.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lantern {

class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  // The digest of everything given so far; the object is spent afterwards.
  std::array<std::uint8_t, 32> finish();

  // Lower-case hex digest of `bytes`.
  static std::string hex(std::string_view bytes);

 private:
  void block(const std::uint8_t* p);

  std::array<std::uint32_t, 8> h_;
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;  // bytes
};

}  // namespace lantern
