/*
 * Runs HTTP GETs on one curl multi handle without blocking the caller. get() registers the request
 * with the base class, configures an easy handle and queues it; poll() drives the sockets, turns
 * ended transfers into responses and passes them to finishRequest(). A request that curl could not
 * take goes through a separate failure list, so its caller also hears back from poll() and never
 * from inside get(). An easy handle has to leave the multi handle before its Transfer is
 * destroyed, and removal, release and teardown keep that order.
 */
#include "platform/net/curl_http.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "build_config.h"

namespace lantern {

namespace {

// Curl holds raw pointers to this object and its errorBuffer, so it must keep its address while
// the handle lives. The map therefore owns it through a unique_ptr, and moving that pointer leaves
// the object in place.
struct Transfer {
  HttpRequestId id = kNoHttpRequest;
  CURL* easy = nullptr;
  std::string url;
  std::string body;
  std::size_t maxBody = 0;
  double timeoutSeconds = 0;
  bool overLimit = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }
};

}  // namespace

struct CurlHttpClient::Impl {
  CURLM* multi = nullptr;
  std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
  // Requests that failed before curl saw them; they finish at the next poll like any other.
  std::vector<std::pair<HttpRequestId, std::string>> earlyFailures;

  // Only detaches the handle; the Transfer destructor frees it afterwards.
  void remove(Transfer& t) {
    if (t.easy) curl_multi_remove_handle(multi, t.easy);
  }
};

namespace {

// Curl calls this for each piece of body. With a limit of 1000 and 900 bytes held, a piece of 200
// would make 1100, so nothing is appended and the transfer ends. This also covers bodies whose
// length was not announced.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  if (t->body.size() + n > t->maxBody) {
    t->overLimit = true;
    return 0;  // makes curl stop the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

std::string tooLarge(std::size_t limit) {
  return fmt::format("response body larger than the limit of {} bytes", limit);
}

// The answer of a finished transfer, in the words a log reader needs.
HttpResponse describe(Transfer& t, CURLcode code) {
  HttpResponse r;
  long status = 0;
  // Read before the error checks, so a transfer that broke after the headers still reports its
  // status, and finishRequest() counts the server as reached.
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  // Tested ahead of the general error branch, because a stop by writeBody() arrives as a plain
  // write error that would hide the real reason.
  if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = tooLarge(t.maxBody);
    return r;  // a cut-off body is no body
  }
  if (code == CURLE_OPERATION_TIMEDOUT) {
    r.error = fmt::format("time-out after {} s ({})", t.timeoutSeconds, t.errorBuffer);
    return r;
  }
  if (code != CURLE_OK) {
    // Curl does not fill the buffer for every error, so the generic text stands alone when it is
    // empty.
    r.error = t.errorBuffer[0] ? fmt::format("{}: {}", curl_easy_strerror(code), t.errorBuffer)
                               : std::string(curl_easy_strerror(code));
    return r;
  }
  r.body = std::move(t.body);
  r.ok = status >= 200 && status < 300;
  // The body was already moved into the response, so an error page such as a 404 stays readable
  // next to the error.
  if (!r.ok) r.error = fmt::format("HTTP status {}", status);
  return r;
}

// Addresses are logged without their query, which is where a key or an id would travel.
std::string withoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

// Global set-up must come before other curl use and happen once per process, however many clients
// are built.
void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHttpClient::CurlHttpClient() : impl_(std::make_unique<Impl>()) {
  initCurlOnce();
  impl_->multi = curl_multi_init();
}

// Requests still running are dropped without their callbacks. The multi handle goes last, after
// every easy handle has been detached and freed.
CurlHttpClient::~CurlHttpClient() {
  for (auto& [id, t] : impl_->transfers) impl_->remove(*t);
  impl_->transfers.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

HttpRequestId CurlHttpClient::get(const std::string& url, const HttpOptions& options,
                                  HttpCallback onDone) {
  HttpRequestId id = startRequest(std::move(onDone));
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->url = url;
  t->maxBody = options.maxBody;
  t->timeoutSeconds = options.timeoutSeconds;
  t->easy = curl_easy_init();
  // The id is already pending here, so returning without a failure entry would leave the request
  // unfinished forever.
  if (!impl_->multi || !t->easy) {
    impl_->earlyFailures.emplace_back(id, "could not start an HTTP transfer");
    return id;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  // Lets poll() get from a finished curl handle back to its Transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  // Keeps curl from using signals for its time-outs, which would affect the whole process.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  // Only the web: an address from a configuration must not make us read files or talk FTP.
  const char* protocols = options.httpsOnly ? "https" : "http,https";
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // A Content-Length over the limit fails before any byte of the body arrives.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBody));
  if (options.timeoutSeconds > 0) {
    auto ms = static_cast<long>(options.timeoutSeconds * 1000.0);
    // Curl reads 0 as no time-out, so 0.0004 s, which truncates to 0 ms, is raised to 1 ms.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms > 0 ? ms : 1L);
  }
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, options.verifyTls ? 1L : 0L);
  // Curl's value for a full host name check is 2, not 1.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, options.verifyTls ? 2L : 0L);
  if (!options.caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caBundle.c_str());
  curl_easy_setopt(e, CURLOPT_USERAGENT, "LanternLetters/" LANTERN_VERSION);

  // On failure the local Transfer frees its handle on return; only the id and the text live on.
  if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
    impl_->earlyFailures.emplace_back(id, "could not queue the HTTP transfer");
    return id;
  }
  impl_->transfers.emplace(id, std::move(t));
  return id;
}

void CurlHttpClient::poll() {
  // Answers are gathered here first, so no callback runs while the lists or curl's message queue
  // are being walked.
  std::vector<std::pair<HttpRequestId, HttpResponse>> done;
  for (auto& [id, error] : impl_->earlyFailures) {
    HttpResponse r;
    r.error = std::move(error);
    done.emplace_back(id, std::move(r));
  }
  impl_->earlyFailures.clear();

  if (impl_->multi && !impl_->transfers.empty()) {
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      CURLcode code = msg->data.result;  // read before the handle is removed
      if (!t) continue;
      // Must precede the removal below, since it reads the status from the handle and moves the
      // body out of the Transfer.
      HttpResponse r = describe(*t, code);
      if (!r.ok) spdlog::warn("[http] GET {} failed: {}", withoutQuery(t->url), r.error);
      HttpRequestId id = t->id;
      // The message from curl is no longer valid after this, and erasing the Transfer ends t,
      // which is why the id was copied first.
      impl_->remove(*t);
      impl_->transfers.erase(id);
      done.emplace_back(id, std::move(r));
    }
  }
  // Callbacks run last: they may start or release requests.
  for (auto& [id, r] : done) finishRequest(id, std::move(r));
}

// Works for a running, early-failed, finished or unknown id. If a callback releases an id that
// poll() has already gathered, finishRequest() finds it no longer pending and skips it.
void CurlHttpClient::release(HttpRequestId id) {
  auto it = impl_->transfers.find(id);
  if (it != impl_->transfers.end()) {
    impl_->remove(*it->second);
    impl_->transfers.erase(it);
  }
  std::erase_if(impl_->earlyFailures, [id](const auto& f) { return f.first == id; });
  forgetRequest(id);
}

void CurlHttpClient::waitAll(double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  poll();
  // The first poll has run even when seconds is 0. Each pass sleeps at most 20 ms on the sockets,
  // so the deadline is checked often; with no transfers left, only early failures remain to be
  // delivered and there is nothing to sleep on.
  while (pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    if (impl_->multi && !impl_->transfers.empty()) {
      curl_multi_poll(impl_->multi, nullptr, 0, 20, nullptr);
    }
    poll();
  }
}

std::unique_ptr<HttpClient> createHttpClient(bool networkEnabled) {
  if (!networkEnabled) {
    spdlog::info("[http] network switched off: requests fail at once");
    return std::make_unique<NullHttp>();
  }
  spdlog::info("[http] using libcurl {}", curl_version_info(CURLVERSION_NOW)->version);
  return std::make_unique<CurlHttpClient>();
}

}  // namespace lantern
