// The real HTTP client against a loopback server started by each test.
#include "platform/net/curl_http.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/net/loopback_server.h"

namespace lantern {
namespace {

using nettest::LoopbackServer;
using nettest::Route;
using namespace std::chrono_literals;

// The answer is held back for 5 s, far beyond the 0.3 s time-out used below. Tests that give up
// earlier don't pay for the full delay, because the server's destructor wakes the waiting thread.
Route slowRoute() {
  Route r = Route::text(200, "late");
  r.delay = 5000ms;
  return r;
}

// With sendLength false the server leaves out Content-Length, so the client can't know the size up
// front and has to count bytes as they arrive.
Route bodyRoute(std::size_t size, bool sendLength) {
  Route r = Route::text(200, std::string(size, 'x'));
  r.sendLength = sendLength;
  return r;
}

// The header goes in without a line end because the server appends CRLF to each extra header
// itself.
Route redirectTo(const std::string& location) {
  Route r = Route::text(302, "");
  r.headers.push_back("Location: " + location);
  return r;
}

// Runs one GET to completion the way a frame loop would, only without frames to wait for.
HttpResponse fetch(CurlHttpClient& http, const std::string& url, HttpOptions options = {}) {
  HttpRequestId id = http.get(url, options);
  http.waitAll(10);
  return http.result(id);
}

TEST(CurlHttp, SuccessDeliversStatusAndBodyThroughResultAndCallback) {
  LoopbackServer server;
  server.route("/hello", Route::text(200, "hello world"));
  CurlHttpClient http;
  int calls = 0;
  HttpResponse seen;
  // The callback writes to locals by reference, so the request has to finish while they are still
  // alive; waitAll sees to that here.
  HttpRequestId id = http.get(server.url("/hello"), {}, [&](const HttpResponse& r) {
    ++calls;
    seen = r;
  });
  EXPECT_FALSE(http.result(id).done);  // nothing finishes before a poll
  http.waitAll(10);

  // The result stays readable by id after the callback has run, so polling code and callback code
  // see the same answer.
  HttpResponse r = http.result(id);
  EXPECT_TRUE(r.done);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello world");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen.body, "hello world");
  EXPECT_EQ(http.pendingCount(), 0u);
}

TEST(CurlHttp, NotFoundIsAFailureThatKeepsStatusAndBody) {
  LoopbackServer server;
  CurlHttpClient http;
  // No route is registered, so the server falls back to its own 404 with the body "no route". The
  // transfer itself works; it is the status that makes the client report a failure.
  HttpResponse r = fetch(http, server.url("/missing"));
  EXPECT_TRUE(r.done);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.body, "no route");
  EXPECT_EQ(r.error, "HTTP status 404");
}

TEST(CurlHttp, SlowServerFailsAtTheTimeOut) {
  LoopbackServer server;
  server.route("/slow", slowRoute());
  CurlHttpClient http;
  HttpOptions options;
  options.timeoutSeconds = 0.3;
  auto start = std::chrono::steady_clock::now();
  HttpResponse r = fetch(http, server.url("/slow"), options);
  auto waited = std::chrono::steady_clock::now() - start;

  EXPECT_TRUE(r.done);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.body, "");
  // The message repeats the limit that was asked for, and it is searched rather than compared
  // whole so that other wording around it may differ.
  EXPECT_NE(r.error.find("time-out after 0.3 s"), std::string::npos) << r.error;
  EXPECT_LT(waited, 3s);  // the time-out, not the server, ended it
}

// One body size against one limit. A limit of 0 means that the option is left alone and the
// client's default applies.
struct SizeCase {
  const char* name;
  std::size_t bodySize;
  std::size_t limit;
  bool sendLength;
  bool ok;
};

class CurlHttpBodyLimit : public ::testing::TestWithParam<SizeCase> {};

// The same error is expected whether the size was announced or only discovered while receiving, so
// callers need not tell the two apart.
TEST_P(CurlHttpBodyLimit, BodiesOverTheLimitFailWithAClearError) {
  const SizeCase& c = GetParam();
  LoopbackServer server;
  server.route("/body", bodyRoute(c.bodySize, c.sendLength));
  CurlHttpClient http;
  HttpOptions options;
  if (c.limit) options.maxBody = c.limit;
  HttpResponse r = fetch(http, server.url("/body"), options);

  ASSERT_TRUE(r.done);
  EXPECT_EQ(r.ok, c.ok) << r.error;
  if (c.ok) {
    EXPECT_EQ(r.body.size(), c.bodySize);
  } else {
    // Mirrors the client's default of 1 MiB: for the 2 MiB cases with limit 0 the message has to
    // name 1048576 bytes. Changing the default means changing this line and the table below.
    std::size_t limit = c.limit ? c.limit : 1024 * 1024;
    EXPECT_EQ(r.error,
              "response body larger than the limit of " + std::to_string(limit) + " bytes");
    // A body cut off at the limit is thrown away whole: of 5000 bytes against a limit of 1000, not
    // even the first 1000 are handed over.
    EXPECT_EQ(r.body, "");
  }
}

// The limit is inclusive: exactly 1048576 bytes pass. The names become part of the test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurlHttpBodyLimit,
    ::testing::Values(SizeCase{"DefaultLimitWithLength", 2 * 1024 * 1024, 0, true, false},
                      SizeCase{"DefaultLimitWithoutLength", 2 * 1024 * 1024, 0, false, false},
                      SizeCase{"ExactlyTheDefaultLimit", 1024 * 1024, 0, false, true},
                      SizeCase{"SmallLimitWithLength", 5000, 1000, true, false},
                      SizeCase{"SmallLimitWithoutLength", 5000, 1000, false, false},
                      SizeCase{"OneByteUnder", 999, 1000, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurlHttp, ConnectionRefusedFailsWithoutStatus) {
  CurlHttpClient http;
  HttpResponse r = fetch(http, "http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/x");
  EXPECT_TRUE(r.done);
  EXPECT_FALSE(r.ok);
  // Status 0 tells a request that never got an HTTP answer from one that was answered with an
  // error status.
  EXPECT_EQ(r.status, 0);
  // Leaving out the first letter lets the search match "Connect" as well as "connect".
  EXPECT_NE(r.error.find("onnect"), std::string::npos) << r.error;  // "Couldn't connect..."
}

TEST(CurlHttp, OnlyWebSchemesAreFetchedEvenAfterARedirect) {
  LoopbackServer server;
  server.route("/to-file", redirectTo("file:///etc/passwd"));
  CurlHttpClient http;
  // The first URL asks for a file directly; the second starts as plain HTTP and is sent to the
  // file by a 302, so checking the scheme of the first URL alone would not be enough.
  for (std::string url : {std::string("file:///etc/passwd"), server.url("/to-file")}) {
    HttpResponse r = fetch(http, url);
    EXPECT_TRUE(r.done) << url;
    EXPECT_FALSE(r.ok) << url;
    // A Unix password file normally has a "root:" entry, so finding that text would mean that the
    // file had been read.
    EXPECT_EQ(r.body.find("root:"), std::string::npos) << url;
    EXPECT_NE(r.error, "") << url;
  }
}

TEST(CurlHttp, ReleasingARunningRequestStopsItAndItsCallback) {
  LoopbackServer server;
  server.route("/slow", slowRoute());
  server.route("/hello", Route::text(200, "hi"));
  CurlHttpClient http;
  bool slowCalled = false;
  HttpRequestId slow =
      http.get(server.url("/slow"), {}, [&](const HttpResponse&) { slowCalled = true; });
  // One poll gives the client a chance to begin the transfer, so that release has to stop work in
  // progress and not just drop a queued entry.
  http.poll();
  http.release(slow);
  // A second request still goes through on the same client.
  HttpRequestId hello = http.get(server.url("/hello"));
  http.waitAll(10);
  EXPECT_FALSE(slowCalled);
  // Asking for a released id is allowed and gives a response that is not done.
  EXPECT_FALSE(http.result(slow).done);
  EXPECT_EQ(http.result(hello).body, "hi");
  EXPECT_EQ(http.pendingCount(), 0u);
}

TEST(CurlHttp, ACallbackMayStartTheNextRequest) {
  LoopbackServer server;
  server.route("/a", Route::text(200, "first"));
  server.route("/b", Route::text(200, "second"));
  CurlHttpClient http;
  std::string got;
  // The inner get runs while the client is still delivering the first result, so the client must
  // cope with its set of requests growing during a callback.
  http.get(server.url("/a"), {}, [&](const HttpResponse& a) {
    got += a.body;
    http.get(server.url("/b"), {}, [&](const HttpResponse& b) { got += "+" + b.body; });
  });
  http.waitAll(10);
  // The second wait covers the request started inside the callback, whether or not the first wait
  // already included it.
  http.waitAll(10);
  EXPECT_EQ(got, "first+second");
}

}  // namespace
}  // namespace lantern
