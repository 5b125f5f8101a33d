#include "platform/res/zip_archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace lantern {
namespace {

namespace fs = std::filesystem;

class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zip_archive_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::uint8_t> archive(const std::vector<ZipEntryToWrite>& entries,
                                    std::string_view password) {
    fs::path file = dir_ / "a.zip";
    std::string error;
    EXPECT_TRUE(writeZipArchive(file, entries, password, &error)) << error;
    return bytesOf(file);
  }

  fs::path dir_;
};

TEST_F(ZipArchiveTest, ReadsBackEveryKindOfEntryUnderThePassword) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "ABCDEFG-BAD;CAB;DEAF\r\n";  // several read chunks
  struct Case {
    const char* name;
    std::string content;
    bool encrypt;
    bool deflate;
  } cases[] = {
      {"deflated.txt", "ACT-CAT;ACT", true, true},
      {"stored.txt", "stored \xE2\x9C\x9D text", true, false},
      {"plain.txt", "not encrypted", false, true},
      {"big.txt", big, true, true},
  };
  std::vector<ZipEntryToWrite> entries;
  for (const Case& c : cases) entries.push_back({c.name, c.content, c.encrypt, c.deflate});
  std::string error;
  auto zip = ZipArchive::open(archive(entries, "Pa55word!"), "Pa55word!", &error);
  ASSERT_TRUE(zip) << error;
  ASSERT_EQ(zip->entryCount(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto info = zip->entry(i);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, cases[i].name);
    EXPECT_EQ(info->size, cases[i].content.size());
    EXPECT_EQ(info->encrypted, cases[i].encrypt);
    auto text = zip->read(i, &error);
    ASSERT_TRUE(text) << cases[i].name << ": " << error;
    EXPECT_EQ(*text, cases[i].content) << cases[i].name;
  }
}

TEST_F(ZipArchiveTest, AWrongPasswordIsAnErrorNotGarbage) {
  // Several contents, so that a password check byte that happens to match still ends in an error
  // (bad data or checksum) rather than in wrong text.
  for (const char* content : {"ACT-CAT;ACT", "GRACE-RACE;CARE;ACRE", "x"}) {
    auto zip = ZipArchive::open(archive({{"level.txt", content}}, "right-one"), "wrong-one");
    ASSERT_TRUE(zip);
    std::string error;
    EXPECT_FALSE(zip->read(0, &error)) << content;
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(ZipArchiveTest, BytesThatAreNoArchiveDoNotOpen) {
  auto good = archive({{"level.txt", "ACT-CAT;ACT\nDOG-GOD;DOG\n"}}, "pw");
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  std::vector<std::uint8_t> damagedDirectory = good;
  // The central directory sits near the end; scribble over it.
  for (std::size_t i = damagedDirectory.size() - 40; i < damagedDirectory.size() - 25; ++i)
    damagedDirectory[i] ^= 0x5A;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"truncated", truncated},
      {"damaged directory", damagedDirectory},
  };
  for (const Case& c : cases) {
    std::string error;
    auto zip = ZipArchive::open(c.bytes, "pw", &error);
    if (zip) {
      // A damaged archive that still opens must fail on reading, never hand back wrong text.
      EXPECT_FALSE(zip->read(0, &error)) << c.what;
    }
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST_F(ZipArchiveTest, DamagedContentFailsOnRead) {
  auto bytes = archive(
      {{"level.txt", std::string(5000, 'A') + "-" + std::string(5000, 'B'), true, true}}, "pw");
  // Flip bytes in the middle of the compressed data (after the 30-byte local header + name).
  for (std::size_t i = 60; i < 70 && i < bytes.size(); ++i) bytes[i] ^= 0xFF;
  std::string error;
  auto zip = ZipArchive::open(bytes, "pw", &error);
  ASSERT_TRUE(zip) << error;
  EXPECT_FALSE(zip->read(0, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(ZipArchiveTest, AnEntryUnderAnUnknownEncryptionMethodIsRefused) {
  // The "strong encryption" flag in the central directory: a method libzip cannot decrypt (and,
  // asked to, leaks what it set up; the sanitizer build catches that).
  auto bytes = archive({{"level.txt", "ACT-CAT;ACT", true, false}}, "pw");
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::size_t central = text.find("PK\x01\x02");
  ASSERT_NE(central, std::string_view::npos);
  bytes[central + 8] |= 0x40;  // general purpose flags, bit 6
  std::string error;
  auto zip = ZipArchive::open(bytes, "pw", &error);
  ASSERT_TRUE(zip) << error;
  EXPECT_FALSE(zip->read(0, &error));
  EXPECT_NE(error.find("encrypted with an unknown method"), std::string::npos) << error;
}

}  // namespace
}  // namespace lantern
