#pragma once
// Device services of the desktop build. Pages open through SDL (the system browser); a support
// mail opens the mail app through a mailto: address, or through xdg-email when a screenshot is to
// be attached (mailto: cannot carry files); the screenshot and quitting are handed to whoever owns
// the renderer and the loop, through the handlers the app sets at start-up.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/device/device.h"

namespace lantern {

class SdlDeviceServices : public DeviceServices {
 public:
  // Writes the current frame to the given PNG file; true when written. Set by the renderer's owner.
  using CaptureHandler = std::function<bool(const std::filesystem::path&)>;
  // Hands an (already checked) address to the system. The default is SDL_OpenURL; a headless run
  // sets one that only logs.
  using UrlOpener = std::function<bool(const std::string&)>;

  // Relative screenshot paths land in `dataDir`. The mail helper is xdg-email when it is on $PATH.
  explicit SdlDeviceServices(std::filesystem::path dataDir);

  void setCaptureHandler(CaptureHandler handler) { capture_ = std::move(handler); }
  // Without a quit handler, quit() pushes SDL_QUIT onto SDL's event queue.
  void setQuitHandler(std::function<void()> handler) { quit_ = std::move(handler); }
  void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
  // The program that composes a mail with an attachment (xdg-email's arguments); empty: none.
  void setMailHelper(std::filesystem::path program) { mailHelper_ = std::move(program); }
  const std::filesystem::path& mailHelper() const { return mailHelper_; }

  // The country the desktop answers for the phone's network (--country, or the locale's).
  void setCountryCode(std::string code) { country_ = std::move(code); }
  std::string networkCountryCode() const override { return country_; }

  bool openUrl(const std::string& url) override;
  bool composeMail(const std::string& to, const std::string& subject, const std::string& body,
                   const std::filesystem::path& attachment) override;
  bool captureScreen(const std::filesystem::path& png) override;
  void quit() override;

 private:
  std::filesystem::path dataDir_;
  std::filesystem::path mailHelper_;
  CaptureHandler capture_;
  std::function<void()> quit_;
  UrlOpener opener_;
  std::string country_;
};

}  // namespace lantern
