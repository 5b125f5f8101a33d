// The network twins game tests use: NullHttp (no network) and FakeHttp (scripted answers).
#include <gtest/gtest.h>

#include "platform/net/http.h"

namespace lantern {
namespace {

// Failing at a poll and not inside get keeps the timing of a real client: the caller has its id
// before any callback runs.
TEST(NullHttp, EveryRequestFailsAtTheNextPollNotBefore) {
  NullHttp http;
  int calls = 0;
  HttpResponse seen;
  HttpRequestId id = http.get("https://example.org/config.json", {}, [&](const HttpResponse& r) {
    ++calls;
    seen = r;
  });
  EXPECT_FALSE(http.result(id).done);
  EXPECT_EQ(http.pendingCount(), 1u);
  http.poll();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(seen.done);
  EXPECT_FALSE(seen.ok);
  // The wording of the error is left open; it only has to be there and be the same in the callback
  // and in the stored result.
  EXPECT_NE(seen.error, "");
  EXPECT_EQ(http.result(id).error, seen.error);
  EXPECT_EQ(http.requestedUrls, std::vector<std::string>{"https://example.org/config.json"});
  // Another poll must not deliver the finished request again.
  http.poll();
  EXPECT_EQ(calls, 1);
}

TEST(FakeHttp, ScriptedRepliesFinishAtTheNextPoll) {
  FakeHttp http;
  http.reply("https://cfg/ok", "{\"a\":1}");
  // An error status still carries a body but counts as a failure, with the same "HTTP status 404"
  // text that the real client gives.
  http.reply("https://cfg/gone", "nope", 404);
  // A scripted failure stands for a request that got no HTTP answer, hence status 0 and the given
  // error text.
  http.fail("https://cfg/down", "Couldn't connect to server");
  HttpRequestId ok = http.get("https://cfg/ok");
  HttpRequestId gone = http.get("https://cfg/gone");
  HttpRequestId down = http.get("https://cfg/down");
  http.poll();

  EXPECT_TRUE(http.result(ok).ok);
  EXPECT_EQ(http.result(ok).body, "{\"a\":1}");
  EXPECT_FALSE(http.result(gone).ok);
  EXPECT_EQ(http.result(gone).status, 404);
  EXPECT_EQ(http.result(gone).error, "HTTP status 404");
  EXPECT_TRUE(http.result(down).done);
  EXPECT_EQ(http.result(down).error, "Couldn't connect to server");
  EXPECT_EQ(http.result(down).status, 0);
}

TEST(FakeHttp, AnUnscriptedRequestWaitsUntilTheTestCompletesIt) {
  FakeHttp http;
  HttpOptions options;
  options.timeoutSeconds = 5;
  int calls = 0;
  HttpRequestId id = http.get("https://cfg/slow", options, [&](const HttpResponse&) { ++calls; });
  // Ten polls pass without a result: the fake records the time-out of 5 but doesn't act on it, so
  // a test of time-outs has to complete the request with a failure itself.
  for (int frame = 0; frame < 10; ++frame) http.poll();
  EXPECT_FALSE(http.result(id).done);
  ASSERT_EQ(http.requests.size(), 1u);
  EXPECT_EQ(http.requests[0].options.timeoutSeconds, 5);

  HttpResponse late;
  late.ok = true;
  late.status = 200;
  late.body = "late";
  // complete runs the callback at once, without a poll. It also marks the response as done, which
  // the test leaves unset in late.
  http.complete(id, late);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(http.result(id).done);
  EXPECT_EQ(http.result(id).body, "late");
  EXPECT_EQ(http.pendingCount(), 0u);
}

TEST(FakeHttp, FailUnknownFailsUnscriptedRequests) {
  FakeHttp http;
  http.failUnknown = true;
  HttpRequestId id = http.get("https://nowhere/");
  http.poll();
  EXPECT_TRUE(http.result(id).done);
  EXPECT_FALSE(http.result(id).ok);
  // The error names the URL, so a failing test shows which request had no script.
  EXPECT_NE(http.result(id).error.find("https://nowhere/"), std::string::npos);
}

TEST(FakeHttp, ReleasedRequestsNeverCallBack) {
  FakeHttp http;
  http.reply("https://cfg/ok", "x");
  bool called = false;
  HttpRequestId id = http.get("https://cfg/ok", {}, [&](const HttpResponse&) { called = true; });
  // The scripted answer is already known here, yet the release comes before the poll that would
  // deliver it, so the request vanishes without a result.
  http.release(id);
  http.poll();
  EXPECT_FALSE(called);
  EXPECT_FALSE(http.result(id).done);
  EXPECT_EQ(http.pendingCount(), 0u);
}

TEST(FakeHttp, ACallbackMayStartAnotherRequestDuringPoll) {
  FakeHttp http;
  http.reply("https://a", "A");
  http.reply("https://b", "B");
  std::string got;
  // The inner request has a scripted answer too, but a poll must not pick up requests added during
  // its own callbacks; otherwise got would be "AB" after one poll.
  http.get("https://a", {}, [&](const HttpResponse& a) {
    got += a.body;
    http.get("https://b", {}, [&](const HttpResponse& b) { got += b.body; });
  });
  http.poll();
  EXPECT_EQ(got, "A");  // the second request is a new request: it finishes next frame
  http.poll();
  EXPECT_EQ(got, "AB");
}

}  // namespace
}  // namespace lantern
