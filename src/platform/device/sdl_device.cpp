/*
 * Carries out the device requests of the desktop build: opening addresses, composing mails, saving
 * screenshots and quitting. Web pages and mails without an attachment both pass through openUrl,
 * where the scheme is checked before the opener sees the address. A mail with an attachment goes
 * to the helper program first and falls back to that same route. Screenshots and quitting depend
 * on handlers set from outside: without a capture handler the screenshot fails, while quitting has
 * a fallback of its own.
 */
#include "platform/device/sdl_device.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <vector>

#include "platform/device/process.h"

namespace lantern {

namespace {

bool sdlOpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    spdlog::warn("[device] could not open {}: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

// The scheme alone, for log lines about refused addresses (the rest may be anything).
std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos || colon > 16) return "(none)";
  return url.substr(0, colon);
}

}  // namespace

SdlDeviceServices::SdlDeviceServices(std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)), mailHelper_(findProgram("xdg-email")), opener_(sdlOpenUrl) {}

bool SdlDeviceServices::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    spdlog::warn("[device] refused to open an address with scheme {}: only http, https, mailto",
                 schemeOf(url));
    return false;
  }
  // Setting an empty opener turns opening off: even an accepted address then answers false.
  return opener_ ? opener_(url) : false;
}

bool SdlDeviceServices::composeMail(const std::string& to, const std::string& subject,
                                    const std::string& body,
                                    const std::filesystem::path& attachment) {
  std::error_code ec;
  bool hasAttachment = !attachment.empty();
  // The error_code form reports a missing or unreadable file as false, so the mail is still
  // composed, without it.
  bool attachable = hasAttachment && std::filesystem::is_regular_file(attachment, ec);
  if (attachable && !mailHelper_.empty()) {
    // An absolute path never starts with '-', so it cannot be read as an option; the address
    // goes as a mailto: address for the same reason.
    std::filesystem::path file = std::filesystem::absolute(attachment, ec);
    std::vector<std::string> args = {"--utf8", "--subject", subject,       "--body",
                                     body,     "--attach",  file.string(), mailtoAddress(to)};
    // True means the helper was executed, not that a mail was composed or sent; a later failure
    // inside it does not reach the fallback below.
    if (launchDetached(mailHelper_, args)) return true;
    spdlog::warn("[device] mail helper failed; composing the mail without its attachment");
  } else if (hasAttachment) {
    spdlog::info("[device] {}; composing the mail without the attachment",
                 attachable ? "no way to attach files here (xdg-email not found)"
                            : "attachment " + attachment.string() + " does not exist");
  }
  return openUrl(buildMailtoUrl(to, subject, body));
}

bool SdlDeviceServices::captureScreen(const std::filesystem::path& png) {
  // Compared part by part, so "shots/../a.png" is refused but "a..b.png" passes. The check covers
  // absolute paths too and comes before the join, so a relative path cannot climb out of the data
  // folder this way.
  for (const auto& part : png) {
    if (part == "..") {
      spdlog::warn("[device] refused screenshot path with '..': {}", png.string());
      return false;
    }
  }
  std::filesystem::path target = png.is_absolute() ? png : dataDir_ / png;
  if (!capture_) {
    spdlog::warn("[device] no renderer can take a screenshot; {} not written", target.string());
    return false;
  }
  std::error_code ec;
  // A failure here is not reported by itself; it shows up when the capture handler cannot write
  // the file.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  if (!capture_(target)) {
    spdlog::warn("[device] screenshot {} could not be written", target.string());
    return false;
  }
  return true;
}

void SdlDeviceServices::quit() {
  if (quit_) {
    quit_();
    return;
  }
  SDL_Event event{};
  event.type = SDL_QUIT;
  // Only a negative result is an error; 0 means an event filter dropped the event.
  if (SDL_PushEvent(&event) < 0)
    spdlog::warn("[device] could not ask SDL to quit: {}", SDL_GetError());
}

}  // namespace lantern
