/*
 * Verifies the encrypted zip writer from its parts to the finished archive: the checksum, the
 * cipher, and then whole archives read back by the program's own reader and by the unzip tool. Two
 * independent readers show that the format is right and not merely consistent with itself.
 */
#include "zip_writer.h"

#include <gtest/gtest.h>

#include "test_paths.h"
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "asset_reader.h"

namespace lantern::content {
namespace {

using testing::inputsMissing;

// Must not contain a single quote, because the unzip test puts it between single quotes in a shell
// command.
const std::string kPassword = "Lant3rn#9";

std::string sampleText() {
  std::string text;
  // Mixes CRLF and LF line ends, so a newline conversion anywhere on the way would change the
  // text. The result is 12,890 bytes.
  for (int i = 0; i < 500; ++i) text += "CAT-AT;ACT;CAT\r\nLEVEL " + std::to_string(i) + "\n";
  return text;
}

TEST(ZipWriter, Crc32MatchesKnownValue) {
  // The standard check value of CRC-32.
  EXPECT_EQ(crc32Of("123456789"), 0xcbf43926u);
  EXPECT_EQ(crc32Of(""), 0u);
}

TEST(ZipWriter, CipherRoundTrips) {
  // Two objects are needed because the cipher's keys move on with each plain byte; both sides
  // start from the password and must handle the bytes in the same order.
  ZipCrypto enc(kPassword), dec(kPassword);
  const std::string msg = "In the beginning";
  std::string back;
  for (char c : msg)
    back += static_cast<char>(dec.decrypt(enc.encrypt(static_cast<std::uint8_t>(c))));
  EXPECT_EQ(back, msg);
}

TEST(ZipWriter, LibzipReadsTheEntryWithThePassword) {
  const std::string text = sampleText();
  auto zip = makeEncryptedZip("en_level.txt", text, kPassword, 7);
  std::string error;
  auto read = readArchive(zip, kPassword, error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->entryNames.size(), 1u);
  EXPECT_EQ(read->entryNames[0], "en_level.txt");
  EXPECT_EQ(read->text, text);
}

TEST(ZipWriter, WrongPasswordIsRefused) {
  // The fixed seed gives the same archive each run, so the outcome cannot vary by chance.
  auto zip = makeEncryptedZip("a.txt", sampleText(), kPassword, 7);
  std::string error;
  EXPECT_FALSE(readArchive(zip, "wrongpass", error));
  EXPECT_FALSE(error.empty());
}

TEST(ZipWriter, SameInputAndSeedGiveTheSameBytes) {
  const std::string text = sampleText();
  // Nothing that changes between calls, such as the clock, may reach the bytes; the seed alone
  // makes the second pair differ.
  EXPECT_EQ(makeEncryptedZip("a.txt", text, kPassword, 11),
            makeEncryptedZip("a.txt", text, kPassword, 11));
  EXPECT_NE(makeEncryptedZip("a.txt", text, kPassword, 11),
            makeEncryptedZip("a.txt", text, kPassword, 12));
}

TEST(ZipWriter, InfoZipUnzipAcceptsTheArchive) {
  if (std::system("command -v unzip >/dev/null 2>&1") != 0) GTEST_SKIP() << inputsMissing("unzip not installed");
  const std::string text = sampleText();
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("lantern_zip_writer_test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path zipPath = dir / "t.zip";
  {
    // The enclosing block closes the stream, so the archive is fully on disk before unzip opens
    // it.
    auto zip = makeEncryptedZip("t.txt", text, kPassword, 3);
    std::ofstream out(zipPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
  }
  fs::path outPath = dir / "out.txt";
  // Fixed arguments only: the paths are our own temporary files.
  std::string cmd = "unzip -p -P '" + kPassword + "' '" + zipPath.string() + "' > '" +
                    outPath.string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(outPath, std::ios::binary);
  // `istreambuf_iterator` copies raw characters, so spaces and line ends survive for the
  // comparison.
  std::string back((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(back, text);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lantern::content
