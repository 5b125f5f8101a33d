// The browser build's network: the browser's own fetch (through emscripten's fetch API), which
// verifies TLS itself. Answers arrive from the browser's event loop between frames; they are kept
// and handed over in poll(), like the desktop's.
#include <emscripten/fetch.h>
#include <spdlog/spdlog.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/net/http.h"

namespace lantern {

namespace {

// An accepted request lives in running_ until arrived() turns it into an answer in done_; a
// refused one goes straight to done_. poll() then passes the answers to the base class, which
// stores them and runs the callbacks.
class FetchHttpClient : public HttpClientBase {
 public:
  ~FetchHttpClient() override {
    for (auto& [id, running] : running_) {
      // Cleared before the close, because closing an unfinished fetch can call onerror, and
      // arrived() must then leave running_ alone while this loop walks it.
      running->owner = nullptr;
      emscripten_fetch_close(running->fetch);
    }
  }

  HttpRequestId get(const std::string& url, const HttpOptions& options, HttpCallback onDone) override {
    const HttpRequestId id = startRequest(std::move(onDone));
    const bool https = url.rfind("https://", 0) == 0;
    const bool http = url.rfind("http://", 0) == 0;
    // The refusal is queued rather than finished here, so the caller has its id before the
    // callback runs from poll().
    if (!https && !(http && !options.httpsOnly)) {
      done_.push_back({id, failed(http ? "plain http is refused for this request"
                                        : "only http and https addresses are fetched")});
      return id;
    }
    auto running = std::make_unique<Running>();
    running->owner = this;
    running->id = id;
    running->maxBody = options.maxBody;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Seconds become whole milliseconds, 2.5 giving 2500; a negative time-out is raised to 0
    // before the unsigned cast.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0.0, options.timeoutSeconds) * 1000);
    attr.userData = running.get();
    attr.onsuccess = &FetchHttpClient::arrived;
    attr.onerror = &FetchHttpClient::arrived;
    running->fetch = emscripten_fetch(&attr, url.c_str());
    running_[id] = std::move(running);
    return id;
  }

  void poll() override {
    std::vector<std::pair<HttpRequestId, HttpResponse>> done;
    // Callbacks may call get() or release(), which change done_; swapping it out keeps this loop's
    // list intact, and answers queued meanwhile wait for the next poll().
    done.swap(done_);
    for (auto& [id, response] : done) finishRequest(id, std::move(response));
  }

  // Covers a request in any state: still running, answered but waiting in done_, or already
  // finished in the base class. The record is erased only after the close, since arrived() may
  // still read it through userData.
  void release(HttpRequestId id) override {
    auto it = running_.find(id);
    if (it != running_.end()) {
      it->second->owner = nullptr;
      emscripten_fetch_close(it->second->fetch);
      running_.erase(it);
    }
    for (auto d = done_.begin(); d != done_.end();) {
      d = d->first == id ? done_.erase(d) : d + 1;
    }
    forgetRequest(id);
  }

 private:
  // Owned by running_ and held by the fetch as a plain pointer in userData, so it has to outlive
  // the fetch.
  struct Running {
    FetchHttpClient* owner = nullptr;
    HttpRequestId id = kNoHttpRequest;
    std::size_t maxBody = 0;
    emscripten_fetch_t* fetch = nullptr;
  };

  static HttpResponse failed(std::string why) {
    HttpResponse r;
    r.done = true;
    r.error = std::move(why);
    return r;
  }

  // Serves success and failure alike; the status tells them apart.
  static void arrived(emscripten_fetch_t* fetch) {
    auto* running = static_cast<Running*>(fetch->userData);
    FetchHttpClient* self = running ? running->owner : nullptr;
    if (!self) return;  // released or the client is gone; closed there
    HttpResponse r;
    r.done = true;
    r.status = fetch->status;
    // A body of exactly maxBody bytes still passes. failed() builds a fresh response, so the
    // status has to be set again after it.
    if (fetch->numBytes > running->maxBody) {
      r = failed("body larger than " + std::to_string(running->maxBody) + " bytes");
      r.status = fetch->status;
    } else {
      // Copied because closing the fetch below frees its data. A 404 keeps its body too, with ok
      // false and the error "HTTP status 404".
      r.body.assign(fetch->data ? fetch->data : "", static_cast<std::size_t>(fetch->numBytes));
      r.ok = fetch->status >= 200 && fetch->status < 300;
      if (!r.ok) {
        r.error = fetch->status == 0 ? "no answer (offline, refused or timed out)"
                                     : "HTTP status " + std::to_string(fetch->status);
      }
    }
    // Taken out first, as the erase below destroys the record that holds it.
    const HttpRequestId id = running->id;
    self->done_.push_back({id, std::move(r)});
    emscripten_fetch_close(fetch);
    self->running_.erase(id);  // frees `running`
  }

  std::map<HttpRequestId, std::unique_ptr<Running>> running_;
  std::vector<std::pair<HttpRequestId, HttpResponse>> done_;
};

}  // namespace

// Switched off, callers still get a working client: NullHttp fails each request at the next poll,
// so they need no separate path.
std::unique_ptr<HttpClient> createHttpClient(bool networkEnabled) {
  if (!networkEnabled) {
    spdlog::info("[Http]: the network is switched off");
    return std::make_unique<NullHttp>();
  }
  spdlog::info("[Http]: the browser's fetch");
  return std::make_unique<FetchHttpClient>();
}

}  // namespace lantern
