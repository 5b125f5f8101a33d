/*
 * Writes small archives into the fixture's resource folder and reads them back through
 * ZipCompress::UnzipFile and Generalfunction::readZipTxt. The path, byte and stream forms must
 * agree on the text, and failures must return false and leave a log line.
 */
#include "state/zip_compress.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/store/log.h"
#include "state/generalfunction.h"
#include "state_test_support.h"

namespace lantern {
namespace {

using testing::StateTest;
using ZipCompressTest = StateTest;

TEST_F(ZipCompressTest, ReadsTheTextOfAnAssetOrLogsWhyNot) {
  writeAsset("English/good", "ACT-CAT;ACT\r\nDOG-GOD;DOG\r\n");
  writeAsset("English/otherpass", "ACT-CAT;ACT", "NotTheOne");
  writeRawAsset("English/notzip", "ACT-CAT;ACT\n");
  writeRawAsset("English/empty", "");
  struct Case {
    const char* path;
    bool ok;
    std::string text;
    std::vector<std::string> logged;
  } cases[] = {
      {"English\\good", true, "ACT-CAT;ACT\r\nDOG-GOD;DOG\r\n", {}},
      {"English/good", true, "ACT-CAT;ACT\r\nDOG-GOD;DOG\r\n", {}},
      {"English\\missing", false, "", {"[ZipUtility.UnzipFile]: English\\missing: "}},
      {"English\\notzip", false, "", {"[ZipUtility.UnzipFile]: English\\notzip: "}},
      {"English\\empty", false, "", {"[ZipUtility.UnzipFile]: English\\empty: "}},
      {"English\\otherpass",
       false,
       "",
       {"get file faild", "[ZipUtility.UnzipFile]: English\\otherpass: content.txt: "}},
      {"..\\Resources\\English\\good", false, "", {"[ZipUtility.UnzipFile]: "}},
      {"", false, "", {"[ZipUtility.UnzipFile]: "}},
  };
  // LogCapture is created anew for each case, so lines from an earlier failure cannot satisfy a
  // later one. Both slash styles reach the same archive, yet the path that climbs out of Resources
  // and back in is refused, although it would lead to the good file.
  for (const Case& c : cases) {
    LogCapture log;
    std::string text = "untouched";
    EXPECT_EQ(ZipCompress::UnzipFile(std::string_view(c.path), text), c.ok) << c.path;
    if (c.ok) {
      EXPECT_EQ(text, c.text) << c.path;
      EXPECT_TRUE(log.lines().empty()) << c.path;
    }
    // readZipTxt has no success flag: a failed read comes back as an empty string, which is why
    // the failing cases list empty text.
    EXPECT_EQ(Generalfunction::readZipTxt(c.path), c.text) << c.path;
    for (const std::string& line : c.logged) {
      EXPECT_TRUE(log.contains(line)) << c.path << ": " << line;
    }
    // The password is a setting, not something to spread through logs.
    EXPECT_FALSE(log.contains(ZipCompress::password())) << c.path;
  }
}

TEST_F(ZipCompressTest, BytesAndStreamFormsReadTheSameArchive) {
  writeAsset("English/good", "GRACE-RACE;CARE");
  std::ifstream in(dir_ / "Resources/English/good.zip", std::ios::binary);
  std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});

  std::string text;
  EXPECT_TRUE(ZipCompress::UnzipFile(&bytes, text));
  EXPECT_EQ(text, "GRACE-RACE;CARE");

  // A stream that has been read to its end is read again from its start.
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  // Draining the stream leaves its position at the end, so UnzipFile has to rewind before it can
  // find the archive.
  std::string skipped((std::istreambuf_iterator<char>(stream)), {});
  text.clear();
  EXPECT_TRUE(ZipCompress::UnzipFile(&stream, text));
  EXPECT_EQ(text, "GRACE-RACE;CARE");

  // A bare nullptr would fit both pointer overloads, so the casts pick one. A null source returns
  // false and leaves the output text as it was.
  text = "kept";
  EXPECT_FALSE(
      ZipCompress::UnzipFile(static_cast<const std::vector<std::uint8_t>*>(nullptr), text));
  EXPECT_FALSE(ZipCompress::UnzipFile(static_cast<std::istream*>(nullptr), text));
  EXPECT_EQ(text, "kept");

  LogCapture log;
  // The bytes begin with a zip entry signature but stop long before a complete archive, so a check
  // of the first bytes alone would not be enough.
  std::vector<std::uint8_t> junk = {'P', 'K', 3, 4, 0, 0};
  EXPECT_FALSE(ZipCompress::UnzipFile(&junk, text));
  EXPECT_TRUE(log.contains("[ZipUtility.UnzipFile]: "));
}

// The empty third entry does not wipe out the second one's text, and the three mark bytes before
// TWO-TWO are removed.
TEST_F(ZipCompressTest, TheLastEntryWithTextWinsAndAByteOrderMarkIsDropped) {
  std::filesystem::path file = dir_ / "Resources/English/multi.zip";
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(writeZipArchive(
      file, {{"first.txt", "ONE-ONE"}, {"second.txt", "\xEF\xBB\xBFTWO-TWO"}, {"empty.txt", ""}},
      ZipCompress::password()));
  EXPECT_EQ(Generalfunction::readZipTxt("English\\multi"), "TWO-TWO");
}

}  // namespace
}  // namespace lantern
