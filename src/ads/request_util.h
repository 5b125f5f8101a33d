#pragma once
// The small HTTP utility of the start-up and the ad policy: a request polled once per frame by a
// stepwise routine of its owner, with a time-out on the game's clock. Each routine calls its
// action exactly once, with true when the request completed with a 2xx answer, and then releases
// the request. A routine stopped with its owner calls nothing and still releases the request.
#include <functional>
#include <string>

#include "platform/core/routine.h"
#include "platform/net/http.h"

namespace lantern {

class Component;

class RequestUtil {
 public:
  // The time-out of DoHttpRequest, seconds.
  static constexpr double kTimeout = 4;

  // Polls the started request `request` every frame on `owner`; it fails after 4 s without an
  // answer or when the answer is an error. Logs "request end" before calling `action`, which may
  // read the answer (http.result(request)) while it runs.
  static RoutineHandle DoHttpRequest(Component& owner, HttpRequestId request,
                                     std::function<void(bool)> action);
  // Sends a GET for `url`, polls it every frame on `owner` and fails after `timeOut` seconds or
  // on an error answer.
  static RoutineHandle DoServerRequest(Component& owner, const std::string& url,
                                       const HttpOptions& options, std::function<void(bool)> action,
                                       double timeOut);
};

}  // namespace lantern
