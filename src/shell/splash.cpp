/*
 * Gets the game its configuration at start-up and notes which source it came from. UpdateApp
 * either starts a request, whose end calls downloaded, or goes straight to settle. Whichever way
 * is taken, settle looks at NewCelue::single.config: when it is unset the local copies are tried,
 * otherwise an accepted download is saved for the next start. finish then marks the step done and
 * calls onFinished, whether or not a configuration was found.
 */
#include "shell/splash.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "ads/new_celue.h"
#include "ads/request_util.h"
#include "platform/net/http.h"
#include "platform/platform.h"
#include "platform/res/resources.h"

namespace lantern {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A missing or unopenable file gives nullopt and an empty file gives an empty string; settle
// treats both as no cache.
std::optional<std::string> readFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

bool writeFileAtomically(const fs::path& path, std::string_view text) {
  fs::path temp = path;
  // The process number keeps two running copies from writing the same temporary file, and staying
  // in the target's folder lets the rename replace the file in one step.
  temp += ".part" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushed before the check, so an error that shows only when the buffer is written out is
    // caught before the rename.
    out.flush();
    if (!out) {
      spdlog::warn("[Splash] cannot write {}", temp.string());
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    spdlog::warn("[Splash] cannot replace {}: {}", path.string(), ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

std::string Splash::configUrl(std::string_view base, std::string* why) {
  auto refuse = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return std::string();
  };
  if (base.empty()) return refuse("no configuration server is set");
  if (base.substr(0, 7) == "http://") {
    return refuse("the configuration server " + std::string(base) +
                  " is plain http; only https is used");
  }
  if (base.substr(0, 8) != "https://") {
    return refuse("the configuration server " + std::string(base) + " is not an https address");
  }
  std::string url(base);
  if (url.back() != '/') url += '/';
  return url + kConfigPath;
}

std::string Splash::bodyText(std::string_view body) {
  if (body.size() < kByteOrderMark.size()) return {};
  if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    body.remove_prefix(kByteOrderMark.size());
  }
  return std::string(body);
}

bool Splash::SetUpdateConfig(std::string_view json) {
  if (!NewCelue::single.SetUpdateConfig(json)) return false;
  isUpdateFinish = true;
  return true;
}

void Splash::UpdateApp() {
  updateStarted_ = true;
  std::string why;
  const std::string url = configUrl(source.baseUrl, &why);
  HttpClient* http = platform().http;
  if (url.empty() || !http) {
    // A refused address is warned about on each call; an empty one, or a missing HTTP service, is
    // logged once per process.
    if (!source.baseUrl.empty() && url.empty()) {
      spdlog::warn("[Splash] no download: {}; the cache or the shipped configuration is used", why);
    } else {
      static bool logged = false;
      if (!logged) {
        logged = true;
        spdlog::info("[Splash] no download ({}); the cache or the shipped configuration is used",
                     url.empty() ? why : "no HTTP service");
      }
    }
    settle({}, false);
    return;
  }
  HttpOptions options;
  options.timeoutSeconds = RequestUtil::kTimeout;
  options.maxBody = kMaxConfigBytes;
  options.verifyTls = true;
  options.caBundle = source.caBundle;
  options.httpsOnly = true;
  spdlog::info("[Splash] fetching the configuration from {}", url);
  const HttpRequestId id = http->get(url, options);
  RoutineHandle routine =
      RequestUtil::DoHttpRequest(*this, id, [this, id](bool ok) { downloaded(ok, id); });
  // An empty handle means downloaded will not be called, so the step is settled here; otherwise
  // initRoutine would wait for configStepDone without end.
  if (!routine) {
    spdlog::warn("[Splash] the download cannot run here (the start-up view is hidden)");
    settle({}, false);
  }
}

void Splash::downloaded(bool ok, unsigned long long request) {
  std::string text;
  if (ok) {
    const HttpResponse r = platform().http->result(request);
    text = bodyText(r.body);
    if (text.empty()) spdlog::warn("[Splash] the downloaded configuration is empty");
  }
  const bool accepted = !text.empty() && SetUpdateConfig(text);
  if (accepted) acceptedFrom = "download";
  settle(text, accepted);
}

void Splash::settle(const std::string& downloadedText, bool downloadAccepted) {
  const fs::path cache = cachePath();
  if (!NewCelue::single.config) {
    std::optional<std::string> text;
    // With no data folder cachePath would be a bare file name in the working directory, so no
    // cache is read.
    if (!source.dataDir.empty()) text = readFile(cache);
    if (text && !text->empty()) {
      // A cache written by an older build may still carry the mark.
      std::string_view body(*text);
      // substr stops at the end of a shorter text, so a cache of one or two bytes simply fails the
      // comparison.
      if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) body.remove_prefix(3);
      if (SetUpdateConfig(body)) {
        acceptedFrom = "cache";
      } else {
        spdlog::warn(
            "[Splash] the cached configuration {} is not one; the game starts without "
            "a configuration",
            cache.string());
      }
    } else {
      const Resources* resources = platform().resources;
      std::optional<std::string> shipped =
          resources ? resources->readText(NewCelue::kShippedConfig) : std::nullopt;
      if (!shipped) {
        spdlog::error("[Splash] the shipped configuration {} cannot be read",
                      NewCelue::kShippedConfig);
      } else if (SetUpdateConfig(*shipped)) {
        acceptedFrom = "shipped";
      }
    }
  } else if (downloadAccepted && !source.dataDir.empty()) {
    // The text has been through bodyText, so the cache is written without the mark. A failed write
    // costs only the cache: the configuration is already in use.
    if (writeFileAtomically(cache, downloadedText)) {
      spdlog::info("[Splash] configuration cached in {}", cache.string());
    }
  }
  finish();
}

void Splash::finish() {
  if (configStepDone) return;
  // The flags and the static copies, which outlast this component, are set before onFinished runs,
  // so the callback sees the step as over.
  configStepDone = true;
  lastStepDone = true;
  lastAcceptedFrom = acceptedFrom;
  spdlog::info("[Splash] configuration step done: {}",
               acceptedFrom.empty() ? "no configuration" : acceptedFrom);
  if (onFinished) onFinished();
}

}  // namespace lantern
