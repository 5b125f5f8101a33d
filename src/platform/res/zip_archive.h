#pragma once
// Reading (and, for tests, writing) zip archives whose entries are encrypted with the traditional
// PKWARE method under one password.
//
// The level, Bible and dictionary assets ship as such archives. The game code never sees libzip:
// it hands the archive's bytes and the password to ZipArchive and gets back the entries' names,
// sizes and texts, or an error text it can log.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class ZipArchive {
 public:
  struct EntryInfo {
    std::string name;
    std::uint64_t size = 0;  // uncompressed size recorded in the archive
    bool encrypted = false;
  };

  // Opens an archive held in memory; the bytes are kept for the archive's lifetime. Returns nullptr
  // and sets *error (when given) if the bytes are not a readable zip archive.
  static std::unique_ptr<ZipArchive> open(std::vector<std::uint8_t> bytes, std::string password,
                                          std::string* error = nullptr);

  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  std::size_t entryCount() const;
  std::optional<EntryInfo> entry(std::size_t index) const;

  // The whole uncompressed content of an entry. nullopt and *error set on a wrong password, corrupt
  // data, a checksum mismatch, or content shorter or longer than the recorded size.
  std::optional<std::string> read(std::size_t index, std::string* error = nullptr) const;

 private:
  struct Impl;
  explicit ZipArchive(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// One entry of an archive to write.
struct ZipEntryToWrite {
  std::string name;
  std::string content;
  bool encrypt = true;  // traditional PKWARE under the archive's password
  bool deflate = true;  // else stored
};

// Writes an archive to `file` (replacing it). Returns false and sets *error on failure. Used by
// tests that need fixture archives; the shipped assets come from the content tool's own writer,
// whose output is byte-identical from run to run (libzip's encryption header is random).
bool writeZipArchive(const std::filesystem::path& file, const std::vector<ZipEntryToWrite>& entries,
                     std::string_view password, std::string* error = nullptr);

}  // namespace lantern
