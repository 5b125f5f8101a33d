// Mail addresses, the URL rule and the recording double that game tests use.
#include "platform/device/device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

namespace lantern {
namespace {

// The fields point at string literals, which live for the whole program, so the copies that Google
// Test keeps of each case stay valid.
struct EncodeCase {
  const char* text;
  const char* encoded;
};

// Google Test finds this operator through the namespace of EncodeCase and uses it to name the case
// in its output. Without it a failing case would be shown as the raw bytes of two pointers.
std::ostream& operator<<(std::ostream& out, const EncodeCase& c) {
  return out << '"' << c.text << '"';
}

class PercentEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncode, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(percentEncode(GetParam().text), GetParam().encoded);
}

// The encoding works on bytes, not on characters: é is the two bytes C3 A9 and so becomes two
// escapes, with upper-case hex digits. A percent sign must itself become %25, or "100%" followed
// by two digits would decode as something else.
INSTANTIATE_TEST_SUITE_P(
    Table, PercentEncode,
    ::testing::Values(EncodeCase{"", ""},
                      EncodeCase{"Lantern-Letters_1.0~", "Lantern-Letters_1.0~"},
                      EncodeCase{"two words", "two%20words"},  // never '+', which mail apps keep
                      EncodeCase{"a&b=c", "a%26b%3Dc"},        // cannot start another header
                      EncodeCase{"why?", "why%3F"}, EncodeCase{"100%", "100%25"},
                      EncodeCase{"line one\nline two\r\n", "line%20one%0Aline%20two%0D%0A"},
                      EncodeCase{"caf\xc3\xa9", "caf%C3%A9"},   // é, UTF-8 bytes
                      EncodeCase{"\xe2\x9c\x9d", "%E2%9C%9D"},  // ✝
                      EncodeCase{"#/:@+", "%23%2F%3A%40%2B"}));

// The address follows a looser rule than the subject and body: each '@' stays, even the second one
// in the last check, while '?' and '=' become %3F and %3D. The only bare '?' and '&' in the full
// URL are therefore the ones that separate its parts.
TEST(MailtoUrl, EncodesSubjectBodyAndAddressButKeepsTheAt) {
  EXPECT_EQ(buildMailtoUrl("help@lantern.example", "Feedback (v1.0)", "Level 12?\nThanks & bye"),
            "mailto:help@lantern.example?subject=Feedback%20%28v1.0%29"
            "&body=Level%2012%3F%0AThanks%20%26%20bye");
  // A crafted address cannot add a header such as a blind copy.
  EXPECT_EQ(mailtoAddress("a@b.c?bcc=evil@x.y"), "mailto:a@b.c%3Fbcc%3Devil@x.y");
}

struct UrlCase {
  const char* url;
  bool openable;
};

std::ostream& operator<<(std::ostream& out, const UrlCase& c) { return out << '"' << c.url << '"'; }

class OpenableUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenableUrl, OnlyWebAndMailSchemes) {
  EXPECT_EQ(isOpenableUrl(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenableUrl,
    ::testing::Values(UrlCase{"https://play.example/store?id=1", true},
                      UrlCase{"http://example.org", true}, UrlCase{"HTTPS://EXAMPLE.ORG", true},
                      UrlCase{"mailto:help@lantern.example?subject=x", true},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"market://details?id=x", false}, UrlCase{"/usr/bin/xterm", false},
                      UrlCase{"--help", false}, UrlCase{"", false}, UrlCase{"https://", false},
                      UrlCase{" https://example.org", false},
                      UrlCase{"https://example.org\nfile:///etc/passwd", false}));

TEST(RecordingDeviceServices, RecordsEveryCallInOrderAndAnswersLikeADesktop) {
  RecordingDeviceServices device;
  EXPECT_EQ(device.networkCountryCode(), "");
  EXPECT_TRUE(device.isConnected());
  EXPECT_FALSE(device.isPackageInstalled("com.facebook.katana"));

  EXPECT_TRUE(device.openUrl("https://example.org/privacy"));
  EXPECT_FALSE(device.openUrl("file:///etc/passwd"));  // refused like the real service...
  EXPECT_TRUE(device.captureScreen("ContentImg.png"));
  EXPECT_TRUE(device.composeMail("help@x.y", "Hi", "Body", "ContentImg.png"));
  device.quit();

  // ...but still recorded, so a test sees what the game asked for.
  EXPECT_EQ(device.openedUrls,
            (std::vector<std::string>{"https://example.org/privacy", "file:///etc/passwd"}));
  // The checks below index the first mail, so a wrong count has to end the test here instead of
  // reading past the end of the vector.
  ASSERT_EQ(device.mails.size(), 1u);
  EXPECT_EQ(device.mails[0].to, "help@x.y");
  EXPECT_EQ(device.mails[0].subject, "Hi");
  EXPECT_EQ(device.mails[0].body, "Body");
  EXPECT_EQ(device.mails[0].attachment, "ContentImg.png");
  EXPECT_EQ(device.captures, std::vector<std::filesystem::path>{"ContentImg.png"});
  EXPECT_EQ(device.quitCount, 1);
  // The separate lists cannot show how calls of different kinds interleave; this one log can. An
  // entry holds the call's name and its first argument, so a mail appears with its recipient only,
  // and the rest has to be read from the mails list.
  EXPECT_EQ(device.calls, (std::vector<std::string>{
                              "openUrl https://example.org/privacy", "openUrl file:///etc/passwd",
                              "captureScreen ContentImg.png", "composeMail help@x.y", "quit"}));
}

TEST(RecordingDeviceServices, AnswersAreSettable) {
  RecordingDeviceServices device;
  device.countryCode = "BR";
  device.connected = false;
  device.installedPackages.insert("com.whatsapp");
  // Only the answer is switched to failure here; no capture handler or renderer is involved.
  device.captureSucceeds = false;
  EXPECT_EQ(device.networkCountryCode(), "BR");
  EXPECT_FALSE(device.isConnected());
  EXPECT_TRUE(device.isPackageInstalled("com.whatsapp"));
  EXPECT_FALSE(device.isPackageInstalled("com.other"));
  EXPECT_FALSE(device.captureScreen("shot.png"));
}

TEST(RecordingDeviceServices, CanWriteAPlaceholderScreenshot) {
  auto file = std::filesystem::temp_directory_path() / "lantern-recording-capture.png";
  // A picture left by an earlier run that stopped half-way would make the later existence check
  // pass even if nothing was written.
  std::filesystem::remove(file);
  RecordingDeviceServices device;
  device.writeCaptureFile = true;
  EXPECT_TRUE(device.captureScreen(file));
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  std::filesystem::remove(file);
}

// A null pointer stands for a variable that is not set and "" for one that is set but empty; both
// are passed over. The first of the remaining values decides alone, so "C" gives no country
// although en_US follows it. The territory is the part after '_' and before '.' or '@', in lower
// case: "de_AT@euro" gives "at". It must have two letters, which rules out "en_USA".
TEST(DesktopCountry, TheFirstLocaleSetNamesTheTerritory) {
  const struct {
    const char *all, *messages, *lang, *country;
  } cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", "us"},
      {"", "", "de_AT@euro", "at"},
      {"fr_CA.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", "ca"},  // LC_ALL wins
      {nullptr, "pt_BR", "en_US.UTF-8", "br"},
      {"C", nullptr, "en_US.UTF-8", ""},  // the first one set names no territory
      {nullptr, nullptr, "POSIX", ""},
      {nullptr, nullptr, "en", ""},
      {nullptr, nullptr, "en_USA.UTF-8", ""},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countryFromLocale(c.all, c.messages, c.lang), c.country)
        << (c.lang ? c.lang : "(null)");
  }
}

}  // namespace
}  // namespace lantern
