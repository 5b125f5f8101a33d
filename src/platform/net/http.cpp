/*
 * Keeps the request records shared by the backends and implements the two that use no network. An
 * id moves from pending to finished in finishRequest(), and forgetRequest() drops it from both.
 * The backends queue ids in get() and settle them in poll(), so a caller has its id before the
 * callback runs.
 */
#include "platform/net/http.h"

#include <algorithm>
#include <utility>

namespace lantern {

namespace {

HttpResponse failure(std::string error) {
  HttpResponse r;
  r.done = true;
  r.error = std::move(error);
  return r;
}

}  // namespace

HttpResponse HttpClientBase::result(HttpRequestId id) const {
  auto it = finished_.find(id);
  return it == finished_.end() ? HttpResponse{} : it->second;
}

HttpRequestId HttpClientBase::startRequest(HttpCallback onDone) {
  // Ids count up from 1, so 0 stays free to mean no request.
  HttpRequestId id = nextId_++;
  pending_.emplace(id, std::move(onDone));
  return id;
}

bool HttpClientBase::finishRequest(HttpRequestId id, HttpResponse response) {
  auto it = pending_.find(id);
  // Released or already finished: the late answer is dropped and no callback runs twice.
  if (it == pending_.end()) return false;
  HttpCallback callback = std::move(it->second);
  pending_.erase(it);
  response.done = true;
  // A 404 counts as reached; a failure with status 0 does not.
  lastReached_ = response.status > 0;
  auto& stored = finished_[id] = std::move(response);
  // The callback may start or release requests; nothing here is touched after it returns.
  if (callback) {
    // The callback may release this very id, which would destroy the stored answer while it is
    // still being read.
    HttpResponse copy = stored;
    callback(copy);
  }
  return true;
}

void HttpClientBase::forgetRequest(HttpRequestId id) {
  pending_.erase(id);
  finished_.erase(id);
}

// ---- NullHttp ----

HttpRequestId NullHttp::get(const std::string& url, const HttpOptions&, HttpCallback onDone) {
  requestedUrls.push_back(url);
  HttpRequestId id = startRequest(std::move(onDone));
  toFail_.push_back(id);
  return id;
}

void NullHttp::poll() {
  std::vector<HttpRequestId> due;
  // Swapped out first, so a request started by a callback waits for the next poll instead of
  // growing the list being walked.
  due.swap(toFail_);
  for (HttpRequestId id : due) finishRequest(id, failure("no network: HTTP is switched off"));
}

void NullHttp::release(HttpRequestId id) {
  forgetRequest(id);
  std::erase(toFail_, id);
}

// ---- FakeHttp ----

HttpRequestId FakeHttp::get(const std::string& url, const HttpOptions& options,
                            HttpCallback onDone) {
  HttpRequestId id = startRequest(std::move(onDone));
  requests.push_back(Request{id, url, options});
  urls_[id] = url;
  // Decided now: a reply scripted after this call does not wake a request that is already waiting.
  if (replies_.count(url) || failUnknown) due_.push_back(id);
  return id;
}

void FakeHttp::poll() {
  std::vector<HttpRequestId> due;
  due.swap(due_);
  for (HttpRequestId id : due) {
    auto url = urls_.find(id);
    // An earlier callback in this batch released or completed it.
    if (url == urls_.end()) continue;
    // Looked up at delivery, so a reply replaced since get() is the one handed over.
    auto reply = replies_.find(url->second);
    HttpResponse r =
        reply != replies_.end() ? reply->second : failure("no reply scripted for " + url->second);
    urls_.erase(url);
    finishRequest(id, std::move(r));
  }
}

void FakeHttp::release(HttpRequestId id) {
  forgetRequest(id);
  urls_.erase(id);
  std::erase(due_, id);
}

void FakeHttp::reply(const std::string& url, std::string body, long status) {
  HttpResponse r;
  r.done = true;
  r.status = status;
  r.ok = status >= 200 && status < 300;
  r.body = std::move(body);
  if (!r.ok) r.error = "HTTP status " + std::to_string(status);
  replies_[url] = std::move(r);
}

void FakeHttp::fail(const std::string& url, std::string error) {
  replies_[url] = failure(std::move(error));
}

void FakeHttp::complete(HttpRequestId id, HttpResponse response) {
  // Taken off both lists first, so a later poll() does not answer it again.
  urls_.erase(id);
  std::erase(due_, id);
  finishRequest(id, std::move(response));
}

}  // namespace lantern
