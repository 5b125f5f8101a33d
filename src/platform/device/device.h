#pragma once
// What the game asks of the phone it runs on: open a web page, write a support mail, take a
// screenshot, quit, and the few Android-only answers (country of the network, connectivity,
// whether another app is installed).
//
// Game code reaches it through `platform().device`. The window build uses SdlDeviceServices
// (sdl_device.h); tests use RecordingDeviceServices below, which only writes down what was asked.
// Off Android the answers are fixed: no country code (""), always connected, no package installed.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;

  // Opens a page in the system browser (or the mail app for mailto:). Only http, https and
  // mailto addresses are opened; anything else is refused and logged. True when handed over.
  virtual bool openUrl(const std::string& url) = 0;

  // Opens the mail composer addressed to `to`. `attachment` may be empty; where the platform cannot
  // attach files the mail is composed without it. True when a composer was asked to open.
  virtual bool composeMail(const std::string& to, const std::string& subject,
                           const std::string& body, const std::filesystem::path& attachment) = 0;

  // Writes the current frame as a PNG to `png`. True when the file was written.
  virtual bool captureScreen(const std::filesystem::path& png) = 0;

  // Asks the app to end after the current frame.
  virtual void quit() = 0;

  // ISO country code of the mobile network; "" where there is none (every desktop).
  virtual std::string networkCountryCode() const { return ""; }
  virtual bool isConnected() const { return true; }
  // Whether an app with this package name is installed; never on the desktop.
  virtual bool isPackageInstalled(const std::string& /*packageName*/) const { return false; }
};

// True for the schemes we are willing to hand to the system: http, https and mailto (any case).
bool isOpenableUrl(std::string_view url);

// Percent-encodes everything except the unreserved characters of RFC 3986 (A-Z a-z 0-9 - . _ ~),
// byte by byte, so UTF-8 text, spaces ("%20", never "+"), '&', '?' and newlines survive a mailto.
std::string percentEncode(std::string_view text);

// "mailto:TO" with the address percent-encoded except for '@', so a '?' or '&' in it cannot start
// a header of its own.
std::string mailtoAddress(std::string_view to);

// "mailto:TO?subject=...&body=..." with subject and body percent-encoded. The address keeps '@'.
std::string buildMailtoUrl(std::string_view to, std::string_view subject, std::string_view body);

// The desktop's stand-in for a phone's network country: the territory of the first locale set
// among LC_ALL, LC_MESSAGES and LANG ("en_US.UTF-8" -> "us"), lower case; "" when the first one
// set names none ("C", "POSIX", "en") or none is set. Null or empty values count as unset.
std::string countryFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// Test double: records every call in order and answers with settable values. openUrl answers with
// the same scheme rule as the real service, so a game test sees what the player would.
class RecordingDeviceServices : public DeviceServices {
 public:
  struct Mail {
    std::string to;
    std::string subject;
    std::string body;
    std::filesystem::path attachment;
  };

  bool openUrl(const std::string& url) override;
  bool composeMail(const std::string& to, const std::string& subject, const std::string& body,
                   const std::filesystem::path& attachment) override;
  bool captureScreen(const std::filesystem::path& png) override;
  void quit() override;
  std::string networkCountryCode() const override { return countryCode; }
  bool isConnected() const override { return connected; }
  bool isPackageInstalled(const std::string& packageName) const override {
    return installedPackages.count(packageName) > 0;
  }

  // What was asked, in order of arrival per kind.
  std::vector<std::string> openedUrls;
  std::vector<Mail> mails;
  std::vector<std::filesystem::path> captures;
  int quitCount = 0;
  // Every call as one line ("openUrl URL", "composeMail TO", "captureScreen PATH", "quit"), so a
  // test can check the order across kinds.
  std::vector<std::string> calls;

  // Answers a test may change.
  std::string countryCode;
  bool connected = true;
  std::set<std::string> installedPackages;
  // When true, captureScreen writes a small placeholder file at the path (so code that attaches the
  // screenshot finds a file), and answers captureSucceeds.
  bool writeCaptureFile = false;
  bool captureSucceeds = true;
  // When false, openUrl and composeMail answer false (no browser, no mail program).
  bool opensPages = true;
};

}  // namespace lantern
