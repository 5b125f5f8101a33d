/*
 * Exercises coroutine routines that run inside the engine's frames: when each kind of wait
 * resumes, what stops a routine, and when its coroutine frame is freed. On an active view a
 * routine runs up to its first wait inside startRoutine(), then goes on in the Timers phase of
 * later frames, after the timer calls of that phase. Tests advance frames with step() and compare
 * log entries; takeLog() returns the entries so far and empties the log. FrameGuard locals count
 * freed frames, which shows that a stopped routine is released rather than just left suspended.
 */
#include "platform/core/routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core_test_util.h"

namespace lantern {
namespace {

using testing::EngineTest;

// Counts how many routine frames have been freed: a local of the routine dies with its frame.
struct FrameGuard {
  // Points at a counter outside the coroutine frame, as it is written while the frame is being
  // destroyed.
  int* freed;
  ~FrameGuard() { ++*freed; }
};

// Frame 0 comes before the first frame, so a Where left at frame 0 means the routine has not
// resumed.
struct Where {
  std::uint64_t frame;
  Phase phase;
  bool operator==(const Where&) const = default;
};

class RoutineTest : public EngineTest {
 protected:
  Where here() const { return {engine.frameCount(), engine.currentPhase()}; }
  Component& owner() {
    if (!owner_) owner_ = &engine.root().createChild("owner").addComponent<Component>();
    return *owner_;
  }
  Component* owner_ = nullptr;
};

// The references and the pointer are only borrowed by the coroutine frame, so what they name must
// outlive the routine. A negative wait selects nextFrame().
Routine afterWait(Engine& e, double wait, Where* resumed) {
  if (wait < 0) {
    co_await nextFrame();
  } else {
    co_await seconds(wait);
  }
  *resumed = {e.frameCount(), e.currentPhase()};
}

struct TimingCase {
  const char* what;
  int startFrame;    // 0: before the first frame
  Phase startPhase;  // where in startFrame it is started
  double wait;       // seconds, or -1 for nextFrame()
  std::uint64_t resumeFrame;
};

// A timed wait resumes in the first later Timers phase at or past its due time. From the update of
// frame 2, at 0.2 s, a wait of 0.25 is due at 0.45 and resumes in frame 5. Update comes before
// Timers, so a zero wait from there still makes the same frame, while one from Timers or Render
// has to wait for frame 3.
TEST_F(RoutineTest, WaitsResumeInTheTimersPhaseOfTheRightFrame) {
  // Frames come every 0.1 s: frame k has time 0.1 * k.
  const TimingCase cases[] = {
      {"seconds from before the first frame", 0, Phase::Input, 0.3, 3},
      {"seconds from an update", 2, Phase::Update, 0.3, 5},
      {"zero seconds from an update: same frame", 2, Phase::Update, 0, 2},
      {"zero seconds from a timer call: next frame", 2, Phase::Timers, 0, 3},
      {"zero seconds from the render hook", 2, Phase::Render, 0, 3},
      {"a not quite whole wait rounds up to a frame", 2, Phase::Update, 0.25, 5},
      {"next frame from before the first frame", 0, Phase::Input, -1, 1},
      {"next frame from an update", 2, Phase::Update, -1, 3},
      {"next frame from a timer call", 2, Phase::Timers, -1, 3},
      {"next frame from the render hook", 2, Phase::Render, -1, 3},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakeClock clock;
    Engine e(clock);
    Component& comp = e.root().createChild("v").addComponent<Component>();
    Where resumed{0, Phase::Input};
    auto go = [&] { comp.startRoutine(afterWait(e, c.wait, &resumed)); };
    if (c.startFrame == 0) {
      go();
    } else if (c.startPhase == Phase::Timers) {
      comp.invoke("go", 0.1 * c.startFrame, go);
    } else {
      e.addPhaseHook(c.startPhase, [&] {
        if (e.frameCount() == static_cast<std::uint64_t>(c.startFrame)) go();
      });
    }
    // Stops at the first resumption; eight frames bound the loop if none comes, and exceed the
    // latest expected frame, 5.
    for (int i = 0; i < 8 && resumed.frame == 0; ++i) {
      clock.step(0.1);
      e.frame();
    }
    EXPECT_EQ(resumed.frame, c.resumeFrame);
    EXPECT_EQ(resumed.phase, Phase::Timers);
  }
}

Routine script(Engine& e, std::vector<std::string>& log) {
  log.push_back("one@" + std::to_string(e.frameCount()));
  co_await seconds(0.3);
  log.push_back("two@" + std::to_string(e.frameCount()));
  co_await nextFrame();
  log.push_back("three@" + std::to_string(e.frameCount()));
}

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
  RoutineHandle h = owner().startRoutine(script(engine, log));
  EXPECT_EQ(takeLog(), "one@0");
  EXPECT_TRUE(owner().isRoutineRunning(h));
  for (int i = 0; i < 4; ++i) step();
  EXPECT_EQ(takeLog(), "two@3 three@4");
  EXPECT_FALSE(owner().isRoutineRunning(h));
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

Routine waitFor(bool* flag, std::vector<std::string>& log) {
  co_await until([flag] { return *flag; });
  log.push_back("done");
}

TEST_F(RoutineTest, UntilChecksEachTimersPhaseAndSkipsWaitingWhenAlreadyTrue) {
  bool flag = true;
  owner().startRoutine(waitFor(&flag, log));
  EXPECT_EQ(takeLog(), "done");  // no wait at all
  flag = false;
  owner().startRoutine(waitFor(&flag, log));
  step();
  step();
  EXPECT_EQ(takeLog(), "");
  flag = true;
  step();
  EXPECT_EQ(takeLog(), "done");
}

// A condition that owns something (here a shared_ptr) is named before it is awaited; the shared
// count must come back to one, neither leaked nor released twice.
Routine waitOwning(std::shared_ptr<bool> flag, std::vector<std::string>& log) {
  auto raised = [flag] { return *flag; };
  co_await until(raised);
  log.push_back("done");
}

TEST_F(RoutineTest, NamedConditionOwningASharedPointerReleasesItOnce) {
  auto flag = std::make_shared<bool>(false);
  owner().startRoutine(waitOwning(flag, log));
  step();
  *flag = true;
  step();
  EXPECT_EQ(takeLog(), "done");
  // Only the test's own pointer is left: the routine's parameter, the capture in the named lambda
  // and any copy held for the wait are gone once the routine has ended.
  EXPECT_EQ(flag.use_count(), 1);
}

Routine inner(std::vector<std::string>& log, double wait) {
  log.push_back("i1");
  if (wait >= 0) co_await seconds(wait);
  log.push_back("i2");
}

Routine outer(Engine& e, std::vector<std::string>& log, double innerWait) {
  log.push_back("o1");
  // The inner body starts here at once, and the outer one continues in the same phase in which it
  // ends, or without any suspension if it never waited.
  co_await inner(log, innerWait);
  log.push_back("o2@" + std::to_string(e.frameCount()));
}

TEST_F(RoutineTest, AwaitedRoutineRunsAsPartOfTheOuterOne) {
  owner().startRoutine(outer(engine, log, 0.2));
  EXPECT_EQ(takeLog(), "o1 i1");
  step();
  EXPECT_EQ(takeLog(), "");
  step();
  EXPECT_EQ(takeLog(), "i2 o2@2");
  // An inner routine that never waits hands back at once.
  owner().startRoutine(outer(engine, log, -1));
  EXPECT_EQ(takeLog(), "o1 i1 i2 o2@2");
}

Routine waitForRoutine(Engine& e, RoutineHandle other, std::vector<std::string>& log) {
  co_await other;
  log.push_back("after@" + std::to_string(e.frameCount()));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsUntilThatRoutineEnds) {
  Where unused{};
  RoutineHandle first = owner().startRoutine(afterWait(engine, 0.3, &unused));
  owner().startRoutine(waitForRoutine(engine, first, log));
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(takeLog(), "after@3");  // the first one ended earlier in the same phase
  // A stopped routine counts as ended; a finished one does not make us wait at all.
  RoutineHandle second = owner().startRoutine(afterWait(engine, 5, &unused));
  owner().startRoutine(waitForRoutine(engine, second, log));
  owner().stopRoutine(second);
  // stopRoutine() ran between frames; the waiting routine notices in the next Timers phase, that
  // of frame 4.
  step();
  EXPECT_EQ(takeLog(), "after@4");
  // The handle of a finished routine stays usable: awaiting it doesn't suspend, so the entry is
  // logged inside startRoutine() with the frame count still 4.
  owner().startRoutine(waitForRoutine(engine, first, log));
  EXPECT_EQ(takeLog(), "after@4");
}

Routine guarded(int* freed, std::vector<std::string>& log) {
  FrameGuard guard{freed};
  co_await seconds(10);
  log.push_back("never");
}

Routine guardedOuter(int* freed, std::vector<std::string>& log) {
  FrameGuard guard{freed};
  co_await guarded(freed, log);
  log.push_back("never either");
}

TEST_F(RoutineTest, StopsAndFreesWhenHiddenDestroyedOrStopped) {
  struct Case {
    const char* what;
    std::function<void(Component&, RoutineHandle)> stop;
  };
  const Case cases[] = {
      {"view hidden", [](Component& c, RoutineHandle) { c.view().setActive(false); }},
      {"parent hidden", [](Component& c, RoutineHandle) { c.view().parent()->setActive(false); }},
      {"component destroyed", [](Component& c, RoutineHandle) { c.destroy(); }},
      {"view destroyed", [](Component& c, RoutineHandle) { c.view().destroy(); }},
      {"stopped by handle", [](Component& c, RoutineHandle h) { c.stopRoutine(h); }},
      {"all stopped", [](Component& c, RoutineHandle) { c.stopAllRoutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View& parent = engine.root().createChild("parent");
    Component& comp = parent.createChild("v").addComponent<Component>();
    int freed = 0;
    RoutineHandle h = comp.startRoutine(guardedOuter(&freed, log));
    step();
    c.stop(comp, h);
    EXPECT_EQ(freed, 2);  // both frames, at once
    EXPECT_FALSE(engine.isRoutineRunning(h));
    // Shows the stop is final: making the views active again revives nothing. The references still
    // hold in the destroy cases because destroyed objects are freed at the end of a frame, and
    // none has run since.
    parent.setActive(true);
    comp.view().setActive(true);
    for (int i = 0; i < 3; ++i) step(5);
    EXPECT_EQ(takeLog(), "");
    parent.destroy();
    step();
  }
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
  Where resumed{};
  owner().startRoutine(afterWait(engine, 0.1, &resumed));
  owner().setEnabled(false);
  step();
  EXPECT_EQ(resumed.frame, 1u);
}

Routine hidesItself(Component& c, int* freed, std::vector<std::string>& log) {
  FrameGuard guard{freed};
  co_await nextFrame();
  c.view().setActive(false);
  log.push_back("rest of the step runs");
  co_await nextFrame();
  log.push_back("never");
}

TEST_F(RoutineTest, StoppingTheRunningRoutineTakesEffectAtItsNextWait) {
  int freed = 0;
  owner().startRoutine(hidesItself(owner(), &freed, log));
  step();
  EXPECT_EQ(takeLog(), "rest of the step runs");
  // The frame was freed when the body reached its second wait, within the same step; it cannot be
  // freed while its own code is still running.
  EXPECT_EQ(freed, 1);
  owner().view().setActive(true);
  step();
  EXPECT_EQ(takeLog(), "");
}

Routine throws(int* freed) {
  FrameGuard guard{freed};
  co_await nextFrame();
  throw std::runtime_error("boom");
}

Routine awaitsThrower(int* freed, std::vector<std::string>& log) {
  co_await throws(freed);
  log.push_back("never");
}

// The exception passes through the await into awaitsThrower(), so neither body goes on, yet it
// doesn't escape step().
TEST_F(RoutineTest, ExceptionStopsTheWholeRoutine) {
  int freed = 0;
  RoutineHandle h = owner().startRoutine(awaitsThrower(&freed, log));
  step();
  EXPECT_EQ(freed, 1);
  EXPECT_FALSE(owner().isRoutineRunning(h));
  EXPECT_EQ(takeLog(), "");
}

TEST_F(RoutineTest, NotStartedOnAnInactiveView) {
  owner().view().setActive(false);
  RoutineHandle h = owner().startRoutine(script(engine, log));
  // An empty handle tells the caller that nothing started; not even the part before the first wait
  // ran.
  EXPECT_FALSE(h);
  EXPECT_EQ(takeLog(), "");
}

// tag is taken by value so that the string lives in the coroutine frame; the temporary made from
// the caller's const char* is gone before the wait ends.
Routine tagged(std::string tag, std::vector<std::string>& log) {
  co_await seconds(0.2);
  log.push_back(tag);
}

TEST_F(RoutineTest, DueRoutinesResumeInStartOrder) {
  for (const char* tag : {"a", "b", "c"}) owner().startRoutine(tagged(tag, log));
  // One long step makes all three due together, leaving start order to decide.
  step(0.3);
  EXPECT_EQ(takeLog(), "a b c");
}

TEST_F(RoutineTest, UnstartedRoutineIsFreedByItsOwnerObject) {
  int freed = 0;
  {
    Routine r = guarded(&freed, log);
    EXPECT_TRUE(r.valid());
  }
  // The body never ran, so no local existed; the frame itself is freed (sanitizer-checked).
  EXPECT_EQ(freed, 0);
  Routine moved = guarded(&freed, log);
  Routine target = std::move(moved);
  EXPECT_FALSE(moved.valid());
  EXPECT_TRUE(target.valid());
}

TEST_F(RoutineTest, EngineRoutinesWithoutOwnerAndTeardownFreesSuspendedOnes) {
  // Declared outside the engine's scope, as the guards still write to it during teardown.
  int freed = 0;
  {
    FakeClock c;
    Engine e(c);
    RoutineHandle h = e.startRoutine(guarded(&freed, log));
    e.root().createChild("v").addComponent<Component>().startRoutine(guarded(&freed, log));
    EXPECT_TRUE(e.isRoutineRunning(h));
    EXPECT_EQ(e.runningRoutineCount(), 2u);
  }
  EXPECT_EQ(freed, 2);
}

TEST_F(RoutineTest, ThrowingConditionStopsOnlyThatRoutine) {
  int freed = 0;
  bool ready = false;
  // The pointer is a parameter, not a capture: parameters are copied into the coroutine frame,
  // while captures live in the closure object, which dies at the end of this statement, before the
  // routine resumes.
  RoutineHandle bad = owner().startRoutine([](int* f) -> Routine {
    FrameGuard guard{f};
    int asked = 0;
    // False when first asked (so it waits), then it throws in the Timers phase.
    co_await until([&asked]() -> bool {
      if (asked++ > 0) throw std::runtime_error("bad condition");
      return false;
    });
  }(&freed));
  owner().startRoutine(waitFor(&ready, log));
  ready = true;
  step();
  EXPECT_FALSE(engine.isRoutineRunning(bad));
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(takeLog(), "done");
}

TEST_F(RoutineTest, ComponentDestroyedByATimerCallIsNotResumedLater) {
  Component& timerOwner = engine.root().createChild("timers").addComponent<Component>();
  Where resumed{};
  owner().startRoutine(afterWait(engine, 0.1, &resumed));
  // Due in the same frame as the routine's wait but scheduled after it, so the outcome rests on
  // timer calls running first, not on the order of creation.
  timerOwner.invoke("kill", 0.1, [this] { owner().destroy(); });
  step();  // timer calls come before routines in the same phase
  EXPECT_EQ(resumed.frame, 0u);
  EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

}  // namespace
}  // namespace lantern
