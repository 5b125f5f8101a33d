/*
 * Checks and builds the addresses handed to the system, derives a country from locale settings,
 * and implements the recording device for tests. Mail links are built in layers: buildMailtoUrl
 * encodes subject and body and leaves the address to mailtoAddress, and both rely on
 * percentEncode. The recorder notes a request before it works out the answer, so refused requests
 * appear in its lists too.
 */
#include "platform/device/device.h"

#include <cctype>
#include <fstream>

namespace lantern {

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `text` is lowered, so `prefix` must already be lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (lowerAscii(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
  // A scheme with nothing after it opens nothing useful; a control character could smuggle a
  // second line into whatever the system hands the address to.
  for (char c : url) {
    // Without the cast, bytes of UTF-8 text could be negative where char is signed and would count
    // as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
    if (startsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
  }
  return false;
}

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Unsigned, so that the shift below gives an index from 0 to 15. The byte 0xC3 becomes "%C3".
    auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xf]);
    }
  }
  return out;
}

std::string mailtoAddress(std::string_view to) {
  // Everything but the "@" is percent-encoded; the mail program must see that one as it is.
  std::string url = "mailto:";
  std::size_t start = 0;
  while (true) {
    std::size_t at = to.find('@', start);
    url += percentEncode(to.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) break;
    url += '@';
    start = at + 1;
  }
  return url;
}

std::string buildMailtoUrl(std::string_view to, std::string_view subject, std::string_view body) {
  return mailtoAddress(to) + "?subject=" + percentEncode(subject) + "&body=" + percentEncode(body);
}

bool RecordingDeviceServices::openUrl(const std::string& url) {
  openedUrls.push_back(url);
  calls.push_back("openUrl " + url);
  return opensPages && isOpenableUrl(url);
}

bool RecordingDeviceServices::composeMail(const std::string& to, const std::string& subject,
                                          const std::string& body,
                                          const std::filesystem::path& attachment) {
  mails.push_back(Mail{to, subject, body, attachment});
  calls.push_back("composeMail " + to);
  return opensPages;
}

bool RecordingDeviceServices::captureScreen(const std::filesystem::path& png) {
  captures.push_back(png);
  calls.push_back("captureScreen " + png.string());
  // With a file to write, the answer follows the stream, so a path that cannot be opened gives
  // false. A capture set to fail leaves no file.
  if (writeCaptureFile && captureSucceeds) {
    std::ofstream file(png, std::ios::binary);
    file << "\x89PNG\r\n\x1a\n";
    return static_cast<bool>(file);
  }
  return captureSucceeds;
}

void RecordingDeviceServices::quit() {
  ++quitCount;
  calls.push_back("quit");
}

std::string countryFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  const char* chosen = nullptr;
  // The first non-empty value decides, even if it names no territory: LC_ALL "C" with LANG
  // "en_US.UTF-8" gives "".
  for (const char* v : {lcAll, lcMessages, lang}) {
    if (v && *v) {
      chosen = v;
      break;
    }
  }
  if (!chosen) return {};
  std::string_view locale(chosen);
  const std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view territory = locale.substr(underscore + 1);
  // Cuts off the encoding or modifier: "de_DE@euro" leaves "DE". A numeric region such as "419"
  // fails the two-letter test below.
  territory = territory.substr(0, territory.find_first_of(".@"));
  if (territory.size() != 2 || !std::isalpha(static_cast<unsigned char>(territory[0])) ||
      !std::isalpha(static_cast<unsigned char>(territory[1]))) {
    return {};
  }
  std::string out;
  for (char c : territory) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace lantern
