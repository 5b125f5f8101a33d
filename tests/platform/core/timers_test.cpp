/*
 * Checks when named, component-owned calls fire and what cancels them. Tests schedule calls
 * through one component, advance frames with step(), and compare entries of the form tag@frame,
 * which note() adds to the shared log.
 */
#include "platform/core/timers.h"

#include <gtest/gtest.h>

#include "core_test_util.h"

namespace lantern {
namespace {

using testing::EngineTest;

class TimerTest : public EngineTest {
 protected:
  void SetUp() override { comp = &engine.root().createChild("v").addComponent<Component>(); }
  std::function<void()> note(std::string tag) {
    // Captures tag by value, because the call runs after note() has returned.
    return [this, tag] { log.push_back(tag + "@" + std::to_string(engine.frameCount())); };
  }
  Component* comp = nullptr;
};

TEST_F(TimerTest, DelayedCallFiresInTheFirstFrameAtOrPastItsTime) {
  comp->invoke("show", 0.3, note("show"));
  EXPECT_TRUE(comp->isInvoking("show"));
  EXPECT_FALSE(comp->isInvoking("hide"));
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(takeLog(), "show@3");
  EXPECT_FALSE(comp->isInvoking("show"));
  EXPECT_FALSE(comp->isInvoking());
}

TEST_F(TimerTest, ZeroDelayFiresThisFrameUnlessScheduledByATimerCall) {
  engine.addPhaseHook(Phase::Update, [&] {
    if (engine.frameCount() == 1) comp->invoke("fromUpdate", 0, note("fromUpdate"));
  });
  // outer fires in frame 2; a zero-delay call made during the Timers phase waits for the next one,
  // hence inner@3.
  comp->invoke("outer", 0.2, [&] { comp->invoke("inner", 0, note("inner")); });
  for (int i = 0; i < 4; ++i) step();
  EXPECT_EQ(takeLog(), "fromUpdate@1 inner@3");
}

TEST_F(TimerTest, RepeatingCallsKeepTheirRateAndFireAtMostOncePerFrame) {
  // Due at 0.2, 0.5 and 0.8 s, which are frames 2, 5 and 8.
  comp->invokeRepeating("tick", 0.2, 0.3, note("tick"));
  for (int i = 0; i < 9; ++i) step();
  EXPECT_EQ(takeLog(), "tick@2 tick@5 tick@8");
  comp->cancelInvoke("tick");
  // A rate faster than the frames: one call per frame, never a burst.
  comp->invokeRepeating("fast", 0, 0.05, note("fast"));
  step();
  step();
  EXPECT_EQ(takeLog(), "fast@10 fast@11");
}

TEST_F(TimerTest, CallsDueTogetherComeInDueOrder) {
  comp->invoke("late", 0.25, note("late"));
  comp->invoke("early", 0.2, note("early"));
  comp->invoke("tie", 0.2, note("tie"));
  // One long step makes all three due at once; equal times keep scheduling order.
  step(0.3);
  EXPECT_EQ(takeLog(), "early@1 tie@1 late@1");
}

TEST_F(TimerTest, CancelByNameOrAllAndFromInsideACall) {
  comp->invoke("a", 0.1, note("a"));
  comp->invoke("b", 0.1, note("b"));
  comp->invoke("c", 0.2, note("c"));
  comp->cancelInvoke("a");
  step();
  EXPECT_EQ(takeLog(), "b@1");
  comp->cancelInvoke();
  step();
  EXPECT_EQ(takeLog(), "");
  // Both are due in the same frame, so the cancel must also reach calls already due but not yet
  // run.
  comp->invoke("first", 0.1, [&] { comp->cancelInvoke("second"); });
  comp->invoke("second", 0.1, note("second"));
  step();
  EXPECT_EQ(takeLog(), "");
}

TEST_F(TimerTest, CallsDieWithTheComponentButNotWhenHiddenOrDisabled) {
  comp->invoke("hidden", 0.1, note("hidden"));
  comp->view().setActive(false);
  step();
  comp->view().setActive(true);
  comp->setEnabled(false);
  comp->invoke("disabled", 0.1, note("disabled"));
  step();
  EXPECT_EQ(takeLog(), "hidden@1 disabled@2");
  comp->invoke("dead", 0.1, note("dead"));
  comp->invokeRepeating("deadToo", 0, 0.1, note("deadToo"));
  comp->view().destroy();
  // Calls are dropped by destroy() itself; comp may still be read because no frame has ended
  // since, and destroyed objects are freed at frame end.
  EXPECT_FALSE(comp->isInvoking());
  EXPECT_EQ(engine.timers().size(), 0u);
  step();
  EXPECT_EQ(takeLog(), "");
}

}  // namespace
}  // namespace lantern
