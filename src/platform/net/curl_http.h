#pragma once
// The real network: libcurl's multi interface, moved along by poll() once per frame, so no thread
// of our own and no frame ever waits on a socket.
//
// Each request gets its own time-out, body limit and TLS settings. Only http and https are
// allowed, for the first address and for redirects alike. Failures carry curl's own words plus
// what we know ("time-out after 2 s", "body larger than 1048576 bytes").
#include <memory>

#include "platform/net/http.h"

namespace lantern {

class CurlHttpClient : public HttpClientBase {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequestId get(const std::string& url, const HttpOptions& options = {},
                    HttpCallback onDone = {}) override;
  void poll() override;
  void release(HttpRequestId id) override;

  // For tools and tests that have nothing else to do: waits on the sockets (at most `seconds`)
  // and polls until every request has finished. Never call it from the frame loop.
  void waitAll(double seconds);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The backend the app uses: curl, or NullHttp when the network is switched off. Logs its choice.
std::unique_ptr<HttpClient> createHttpClient(bool networkEnabled);

}  // namespace lantern
