// The request routines on a fake clock and scripted network: each calls its action exactly once,
// with the answer still readable inside it, and releases the request however it ends.
#include "ads/request_util.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/net/http.h"
#include "platform/platform.h"

namespace lantern {
namespace {

// The fixture points the global platform at its own engine and HTTP fake, so nothing happens
// between calls: a request only advances when a test runs frames.
class RequestUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::resetStatics();
    platform() = Platform{};
    platform().engine = &engine_;
    platform().http = &http_;
    // Replies are delivered by this hook during the Update phase. Without it a scripted reply
    // would stay queued however many frames run.
    engine_.addPhaseHook(Phase::Update, [this] { http_.poll(); });
    // The owner sits on its own child view, so a test can destroy it without touching the root.
    owner_ = &engine_.root().createChild("owner").addComponent<Component>();
  }
  void TearDown() override {
    Engine::resetStatics();
    platform() = Platform{};
  }
  // Moves the clock before drawing each frame, so frame k sees k * step seconds gone: frames(5)
  // ends at 0.5 s.
  void frames(int n, double step = 0.1) {
    for (int i = 0; i < n; ++i) {
      clock_.step(step);
      engine_.frame();
    }
  }

  FakeClock clock_;
  Engine engine_{clock_};
  FakeHttp http_;
  Component* owner_ = nullptr;
  std::vector<bool> calls_;
  std::string bodySeen_;
};

TEST_F(RequestUtilTest, AnAnswerCallsTheActionOnceWithTheBodyReadable) {
  http_.reply("https://cfg.example/a", "body");
  const HttpRequestId id = http_.get("https://cfg.example/a");
  // The id is captured by value so that the action can look up its own answer while the request is
  // still held.
  RequestUtil::DoHttpRequest(*owner_, id, [this, id](bool ok) {
    calls_.push_back(ok);
    bodySeen_ = http_.result(id).body;
  });
  frames(5);
  EXPECT_EQ(calls_, std::vector<bool>{true});
  EXPECT_EQ(bodySeen_, "body");
  EXPECT_FALSE(http_.result(id).done) << "released after the action";
}

TEST_F(RequestUtilTest, ErrorsAndSilenceFail) {
  const struct {
    const char* what;
    bool error;
    double step;
    int framesToFail;  // frames after which the action has run
  } cases[] = {
      {"an error answer", true, 0.1, 1},
      {"no answer within 4 s", false, 0.1, 40},
      {"no answer within 4 s, long frames", false, 1.5, 3},
  };
  for (const auto& c : cases) {
    calls_.clear();
    const std::string url = std::string("https://cfg.example/") + c.what;
    if (c.error) http_.fail(url, "refused");
    const HttpRequestId id = http_.get(url);
    RequestUtil::DoHttpRequest(*owner_, id, [this](bool ok) { calls_.push_back(ok); });
    // Stops one frame short. For the error case that is zero frames, which shows the action is not
    // called from inside DoHttpRequest. With 1.5 s frames two give 3.0 s, and the third, at 4.5 s,
    // is the first past 4 s.
    frames(c.framesToFail - 1, c.step);
    EXPECT_TRUE(calls_.empty()) << c.what;
    frames(1, c.step);
    EXPECT_EQ(calls_, std::vector<bool>{false}) << c.what;
    // Fifty more frames would expose a second call, from a late answer or a time-out that keeps
    // firing.
    frames(50, c.step);
    EXPECT_EQ(calls_.size(), 1u) << c.what;
    EXPECT_EQ(http_.pendingCount(), 0u) << c.what << ": the request is released";
  }
}

TEST_F(RequestUtilTest, ServerRequestSendsItselfWithItsOwnTimeOut) {
  // The last argument replaces the 4 s limit: at 0.1 s a frame, four frames reach 0.4 s and the
  // fifth reaches 0.5 s.
  RequestUtil::DoServerRequest(
      *owner_, "https://probe.example/", HttpOptions{}, [this](bool ok) { calls_.push_back(ok); },
      0.5);
  ASSERT_EQ(http_.requests.size(), 1u);
  EXPECT_EQ(http_.requests[0].url, "https://probe.example/");
  frames(4);
  EXPECT_TRUE(calls_.empty());
  frames(1);
  EXPECT_EQ(calls_, std::vector<bool>{false});
}

TEST_F(RequestUtilTest, AnOwnerDestroyedMidRequestCallsNothingAndReleasesIt) {
  const HttpRequestId id = http_.get("https://cfg.example/held");
  RequestUtil::DoHttpRequest(*owner_, id, [this](bool ok) { calls_.push_back(ok); });
  frames(2);
  EXPECT_EQ(http_.pendingCount(), 1u);
  // Only the view is destroyed; the next frame is what lets the routine notice and release the
  // request.
  owner_->view().destroy();
  frames(1);
  EXPECT_EQ(http_.pendingCount(), 0u);
  // Answers a request that has already been released, to show that a late reply finds no action
  // left to run.
  http_.complete(id, HttpResponse{true, true, 200, "late", ""});
  frames(3);
  EXPECT_TRUE(calls_.empty());
}

}  // namespace
}  // namespace lantern
