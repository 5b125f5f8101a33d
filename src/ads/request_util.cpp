/*
 * Waits for HTTP answers without blocking the game: a coroutine run by a component looks at the
 * request once a frame and reports the outcome as one bool. Both entry points feed the same loop;
 * one takes a request already started, the other sends it first. The loop owns the request's
 * release, so a callback must take what it needs from the answer before it returns.
 */
#include "ads/request_util.h"

#include <spdlog/spdlog.h>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/platform.h"

namespace lantern {
namespace {

// Releases the request however the routine ends (finished, stopped, or its owner destroyed).
struct Release {
  HttpRequestId id;
  ~Release() {
    if (HttpClient* http = platform().http) http->release(id);
  }
};

// Parameters are taken by value because the coroutine outlives the call that creates it; a
// reference to the caller's string could dangle after the first suspension.
Routine poll(Engine* engine, HttpRequestId id, std::function<void(bool)> action, double timeOut,
             std::string what) {
  Release release{id};
  HttpClient* http = platform().http;
  const double start = engine->time();
  bool ok = false;
  while (true) {
    const HttpResponse r = http ? http->result(id) : HttpResponse{};
    // Checked before the time-out, so an answer found on the very frame the time runs out still
    // counts.
    if (r.done) {
      ok = r.ok;
      if (!ok) spdlog::warn("[RequestUtil] {}: {}", what, r.error.empty() ? "failed" : r.error);
      break;
    }
    // Within a nanosecond, as every wait on the game clock: frame times add up with rounding.
    if (!http || engine->time() - start >= timeOut - 1e-9) {
      spdlog::warn("[RequestUtil] {}: no answer within {} s", what, timeOut);
      break;
    }
    co_await nextFrame();
  }
  spdlog::info("[RequestUtil] request end");
  if (action) action(ok);
}

}  // namespace

RoutineHandle RequestUtil::DoHttpRequest(Component& owner, HttpRequestId request,
                                         std::function<void(bool)> action) {
  return owner.startRoutine(poll(&owner.engine(), request, std::move(action), kTimeout,
                                 "request " + std::to_string(request)));
}

RoutineHandle RequestUtil::DoServerRequest(Component& owner, const std::string& url,
                                           const HttpOptions& options,
                                           std::function<void(bool)> action, double timeOut) {
  HttpClient* http = platform().http;
  if (!http) {
    spdlog::warn("[RequestUtil] {}: no HTTP service", url);
    // Here the callback runs before this function returns, so callers must be ready for that.
    if (action) action(false);
    return {};
  }
  const HttpRequestId id = http->get(url, options);
  return owner.startRoutine(poll(&owner.engine(), id, std::move(action), timeOut, url));
}

}  // namespace lantern
