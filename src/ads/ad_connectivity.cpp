// The connectivity probe of the start-up: a page fetched over verified HTTPS, or without one, the
// HTTP client's own transfers.
#include "ads/ad.h"

#include <spdlog/spdlog.h>

#include "ads/request_util.h"
#include "analytics/flurry_manager.h"
#include "platform/core/engine.h"
#include "platform/net/http.h"
#include "platform/platform.h"

namespace lantern {

void AD::WaitPingDone() {
  auto report = [this](bool ok) {
    networkUseable = ok;
    FlurryManager::NetworkUseable(ok);
  };
  AdHost* h = host_.get();
  if (!h || !platform().http) {
    report(false);
    return;
  }
  if (pingUrl.empty()) {
    // No page of anyone else's is fetched: the HTTP client answers from its own transfers (the
    // configuration's download at start-up), once those under way have ended.
    h->startRoutine(networkFromClient(std::move(report)));
    return;
  }
  if (pingUrl.rfind("https://", 0) != 0) {
    spdlog::warn("[AD]: the connectivity probe needs an https address, not '{}'", pingUrl);
    report(false);
    return;
  }
  HttpOptions options;
  options.httpsOnly = true;
  options.verifyTls = true;
  options.caBundle = pingCaBundle;
  options.timeoutSeconds = kPingTimeout;
  options.maxBody = 256 * 1024;
  RequestUtil::DoServerRequest(*h, pingUrl, options, report, kPingTimeout);
}

Routine AD::networkFromClient(std::function<void(bool)> report) {
  AdHost* h = host_.get();
  const double start = h ? h->engine().time() : 0;
  while (h && platform().http && platform().http->pendingCount() > 0 &&
         h->engine().time() - start < kPingTimeout - 1e-9)
    co_await nextFrame();
  HttpClient* http = platform().http;
  report(http && http->networkUsable());
}

}  // namespace lantern
