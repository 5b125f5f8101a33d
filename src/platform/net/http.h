#pragma once
// HTTP GET for the game: the remote configuration at start-up and the connectivity probe.
//
// Requests never block the frame. `get` queues a request and returns its id at once; the app calls
// `poll()` once per frame on the main thread, which moves transfers along and finishes the ones
// that are done. A finished request's answer is read with `result(id)` and, if a callback was
// given, handed to it from inside `poll()` (so callbacks always run on the main thread).
//
// Backends: CurlHttpClient (curl_http.h) for the real network, NullHttp for builds and tests that
// must not touch it, FakeHttp for game tests that script the answers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

using HttpRequestId = std::uint64_t;
inline constexpr HttpRequestId kNoHttpRequest = 0;

struct HttpOptions {
  double timeoutSeconds = 30;         // the whole transfer, connection included
  std::size_t maxBody = 1024 * 1024;  // a longer body fails the request
  bool verifyTls = true;              // peer certificate and host name
  std::string caBundle;               // empty: the system's default CA bundle
  bool httpsOnly = false;             // refuse plain http, redirects included
};

struct HttpResponse {
  bool done = false;  // false while the request is still running (or the id is unknown)
  bool ok = false;    // the transfer completed and the status is 2xx
  long status = 0;    // the HTTP status; 0 when no answer arrived
  std::string body;   // the bytes received (also kept for a non-2xx status)
  std::string error;  // why the request failed; empty when ok
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts a GET. The callback, if any, runs once from a later poll().
  virtual HttpRequestId get(const std::string& url, const HttpOptions& options = {},
                            HttpCallback onDone = {}) = 0;
  // Moves every transfer along without waiting; call once per frame.
  virtual void poll() = 0;
  // The answer so far; `done` is false while running. Unknown or released ids read as not done.
  virtual HttpResponse result(HttpRequestId id) const = 0;
  // Stops a running request (its callback never runs) or forgets a finished one.
  virtual void release(HttpRequestId id) = 0;
  // Requests started and not yet finished.
  virtual std::size_t pendingCount() const = 0;
  // Whether the network answers, as far as this client has seen: the last transfer that ended got
  // an answer from its server (any status), or it failed before any (no route, no name, time-out).
  // Before any transfer has ended: whether this backend has a network at all.
  virtual bool networkUsable() const = 0;
};

// The shared bookkeeping of the backends: ids, finished answers, callbacks.
class HttpClientBase : public HttpClient {
 public:
  HttpResponse result(HttpRequestId id) const override;
  std::size_t pendingCount() const override { return pending_.size(); }
  bool networkUsable() const override { return lastReached_.value_or(hasNetwork()); }

 protected:
  // The backend's answer before any transfer has ended.
  virtual bool hasNetwork() const { return true; }
  HttpRequestId startRequest(HttpCallback onDone);
  // Stores the answer and runs the callback. Returns false when the id was released meanwhile.
  bool finishRequest(HttpRequestId id, HttpResponse response);
  bool isPending(HttpRequestId id) const { return pending_.count(id) > 0; }
  void forgetRequest(HttpRequestId id);

 private:
  HttpRequestId nextId_ = 1;
  std::map<HttpRequestId, HttpCallback> pending_;
  std::map<HttpRequestId, HttpResponse> finished_;
  std::optional<bool> lastReached_;
};

// No network: every request fails at the next poll with a clear error.
class NullHttp : public HttpClientBase {
 public:
  HttpRequestId get(const std::string& url, const HttpOptions& options = {},
                    HttpCallback onDone = {}) override;
  void poll() override;
  void release(HttpRequestId id) override;

  // Every URL asked for, in order.
  std::vector<std::string> requestedUrls;

 protected:
  bool hasNetwork() const override { return false; }

 private:
  std::vector<HttpRequestId> toFail_;
};

// Scripted network for game tests. Replies are set per URL; a request for a URL with a reply
// finishes at the next poll, one without stays pending until the test calls complete() (so a test
// can hold an answer back across frames), unless failUnknown is set.
class FakeHttp : public HttpClientBase {
 public:
  struct Request {
    HttpRequestId id;
    std::string url;
    HttpOptions options;
  };

  HttpRequestId get(const std::string& url, const HttpOptions& options = {},
                    HttpCallback onDone = {}) override;
  void poll() override;
  void release(HttpRequestId id) override;

  // Answers later requests for `url` with a 2xx body.
  void reply(const std::string& url, std::string body, long status = 200);
  // Answers later requests for `url` with a transfer failure.
  void fail(const std::string& url, std::string error);
  // Finishes a pending request now with the given answer (done is set for you).
  void complete(HttpRequestId id, HttpResponse response);

  std::vector<Request> requests;  // every request, in order
  bool failUnknown = false;       // requests without a reply fail at the next poll

 private:
  std::map<std::string, HttpResponse> replies_;
  std::vector<HttpRequestId> due_;
  std::map<HttpRequestId, std::string> urls_;
};

}  // namespace lantern
