#include "platform/core/engine.h"

#include <gtest/gtest.h>

#include "core_test_util.h"

namespace lantern {
namespace {

using testing::EngineTest;
using testing::Recorder;

class EngineFrameTest : public EngineTest {};

class Idle : public Component {};

// Silences the hooks around a component's first frame, so that the log shows just the work of the
// phases.
class PhaseProbe : public Recorder {
 public:
  using Recorder::Recorder;
  void awake() override {}
  void onEnable() override {}
  void start() override {}
  void onDisable() override {}
};

// The coroutine keeps a reference to the log, so the vector must outlive the routine.
Routine noteNextFrame(std::vector<std::string>& log) {
  co_await nextFrame();
  log.push_back("routine");
}

// Only update() overridden: its fixedUpdate() is the default.
class UpdateOnly : public Recorder {
 public:
  using Recorder::Recorder;
  void fixedUpdate() override { Component::fixedUpdate(); }
};

TEST_F(EngineFrameTest, UpdatesGoOnlyToComponentsThatHaveThemInCreationOrderAndStopAtDestruction) {
  View& v = engine.root().createChild("v");
  auto& a = v.addComponent<Recorder>("a", log);
  a.recordFixed = true;
  v.addComponent<Idle>();  // no update() nor fixedUpdate()
  auto& b = v.addComponent<UpdateOnly>("b", log);
  auto& c = v.addComponent<Recorder>("c", log);
  c.recordFixed = true;
  step(0.02);
  takeLog();
  for (int frame = 0; frame < 3; ++frame) {
    step(0.02);  // one fixed step a frame
    EXPECT_EQ(takeLog(), "a.update b.update c.update a.fixed c.fixed");
  }
  // A component that goes away (and one that is only hidden) gets none; the rest keep their order.
  b.destroy();
  step(0.02);
  takeLog();
  c.setEnabled(false);
  step(0.02);
  EXPECT_EQ(takeLog(), "c.onDisable a.update a.fixed");
  c.setEnabled(true);
  step(0.02);
  EXPECT_EQ(takeLog(), "c.onEnable a.update c.update a.fixed c.fixed");
  // One made later comes after them.
  auto& d = v.addComponent<Recorder>("d", log);
  step(0.02);
  takeLog();
  step(0.02);
  EXPECT_EQ(takeLog(), "a.update c.update d.update a.fixed c.fixed");
  (void)d;
}

TEST_F(EngineFrameTest, PhasesRunInOrder) {
  // Indexed by the numeric value of Phase, so the names must stand in the order of its
  // enumerators.
  const char* names[] = {"Input", "Update", "Fixed", "Timers", "Tweens", "Destroy", "Render"};
  for (int p = 0; p < kPhaseCount; ++p) {
    engine.addPhaseHook(static_cast<Phase>(p), [this, name = names[p]] { log.push_back(name); });
  }
  View& v = engine.root().createChild("v");
  PhaseProbe& probe = v.addComponent<PhaseProbe>("comp", log);
  probe.recordFixed = true;
  // The delay equals the frame's length, so the call is due in this very frame; the same 0.02 s
  // also makes exactly one fixed step.
  probe.invoke("timer", 0.02, [this] { log.push_back("timer"); });
  probe.startRoutine(noteNextFrame(log));
  View& doomed = engine.root().createChild("doomed");
  doomed.addComponent<Recorder>("doomed", log);
  log.clear();
  doomed.destroy();
  step(0.02);
  // Each hook runs after its phase's own work, hence comp.update before Update. Timer calls go
  // before routines, and both belong to Timers.
  EXPECT_EQ(takeLog(),
            "Input comp.update Update comp.fixed Fixed timer routine Timers Tweens "
            "doomed.onDisable doomed.onDestroy Destroy Render");
}

TEST_F(EngineFrameTest, TimeDeltaAndFrameCount) {
  EXPECT_EQ(engine.frameCount(), 0u);
  EXPECT_EQ(engine.time(), 0);
  // Something moves in every frame, so each one is due at once.
  engine.addPhaseHook(Phase::Render, [this] { engine.requestFrame(); });
  step(0.25);
  step(0.5);
  EXPECT_EQ(engine.frameCount(), 2u);
  EXPECT_DOUBLE_EQ(engine.time(), 0.75);
  EXPECT_DOUBLE_EQ(engine.deltaTime(), 0.5);
  step(0);
  EXPECT_DOUBLE_EQ(engine.deltaTime(), 0);
}

TEST_F(EngineFrameTest, TheFrameAfterARestCountsAtMostOneRefreshOfMotion) {
  View& v = engine.root().createChild("v");
  Component& c = v.addComponent<Recorder>("c", log);
  step(0.1);
  step(5.0);  // nothing was due: the game rested for five seconds
  // The two values part here: time() takes in the whole rest, 0.1 + 5.0 = 5.1, while deltaTime()
  // is held down so that motion scaled by it does not jump.
  EXPECT_DOUBLE_EQ(engine.time(), 5.1);
  EXPECT_DOUBLE_EQ(engine.deltaTime(), Engine::kRestDeltaTime);
  // A timer due later is a rest too; its own time is kept.
  bool fired = false;
  c.invoke("t", 2.0, [&] { fired = true; });
  step(2.0);
  EXPECT_TRUE(fired);
  EXPECT_DOUBLE_EQ(engine.deltaTime(), Engine::kRestDeltaTime);
  // A frame asked for at once is no rest, however late it comes.
  engine.requestFrame();
  step(0.5);
  EXPECT_DOUBLE_EQ(engine.deltaTime(), 0.5);
}

TEST_F(EngineFrameTest, FixedStepsFollowTheClockExactlyWithCappedCatchUp) {
  struct Case {
    double frameTime;
    int frames;
    std::uint64_t steps;
  };
  // Steps are the total time divided by 0.02 s: 60 frames of 1/60 s make one second and so 50
  // steps, although no such frame is long enough for a whole one. The stall would need 50 but gets
  // 10.
  const Case cases[] = {
      {0.02, 50, 50},      // one per frame
      {1.0 / 60, 60, 50},  // 60 frames of a second: 50 steps
      {0.1, 10, 50},       // five per frame
      {0.005, 4, 1},       // four frames make one step
      {1.0, 1, 10},        // a stall: capped, not owed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameTime);
    // A fresh clock and engine for each row, so no remainder of a step carries over.
    FakeClock clock;
    Engine e(clock);
    std::uint64_t steps = 0;
    e.addPhaseHook(Phase::Fixed, [&] { ++steps; });
    for (int i = 0; i < c.frames; ++i) {
      clock.step(c.frameTime);
      e.frame();
    }
    EXPECT_EQ(steps, c.steps);
  }
  // After a stall the steps go on at the normal pace.
  FakeClock clock;
  Engine e(clock);
  int steps = 0;
  e.addPhaseHook(Phase::Fixed, [&] { ++steps; });
  clock.step(5);
  e.frame();
  clock.step(0.04);
  e.frame();
  // Five seconds would be 250 steps; the cap allows 10 and the rest is dropped. The next 0.04 s
  // adds 2, which makes 12.
  EXPECT_EQ(steps, Engine::kMaxFixedStepsPerFrame + 2);
}

TEST_F(EngineFrameTest, HooksCanBeRemovedAndNestedFramesAreIgnored) {
  int calls = 0;
  // Declared before the hook is added because the lambda reads it by reference, after the
  // assignment.
  SubscriptionId id = 0;
  id = engine.addPhaseHook(Phase::Render, [&] {
    ++calls;
    // The hook is still registered at this point, so a nested frame that really ran would call it
    // again without end.
    engine.frame();  // ignored
    engine.removePhaseHook(Phase::Render, id);
  });
  step();
  step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine.frameCount(), 2u);
}

TEST_F(EngineFrameTest, SeededRandomIsRepeatable) {
  engine.seed(42);
  std::vector<int> first;
  // The integer range leaves out its upper bound, so this draws 0 to 5; the float range below may
  // reach its own.
  for (int i = 0; i < 20; ++i) first.push_back(engine.randomRange(0, 6));
  engine.seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(engine.randomRange(0, 6), first[i]);
  for (int i = 0; i < 1000; ++i) {
    int r = engine.randomRange(-3, 4);
    EXPECT_GE(r, -3);
    EXPECT_LT(r, 4);
    float f = engine.randomRange(0.5f, 1.5f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.5f);
  }
  // An empty range gives its lower bound.
  EXPECT_EQ(engine.randomRange(5, 5), 5);
  // Other engines made the same way draw the same numbers.
  FakeClock c;
  Engine other(c);
  other.seed(42);
  // The first engine has drawn many numbers since its seeding, and this one is unaffected: each
  // engine has its own generator state.
  EXPECT_EQ(other.randomRange(0, 6), first[0]);
}

TEST_F(EngineFrameTest, ResetStaticsRunsEveryRegistration) {
  // Static, so the lambda can reach it without a capture.
  static int shared = 0;
  shared = 7;
  SubscriptionId id = Engine::onReset([] { shared = 0; });
  Engine::resetStatics();
  EXPECT_EQ(shared, 0);
  // Registrations belong to the class and not to an engine, so one left behind would outlive this
  // test.
  Engine::removeOnReset(id);
  shared = 3;
  Engine::resetStatics();
  EXPECT_EQ(shared, 3);
}

TEST_F(EngineFrameTest, TeardownGivesEveryComponentItsLastHooks) {
  {
    // The inner scope destroys the engine before its clock, while the fixture's log is still there
    // to receive the hooks.
    FakeClock c;
    Engine e(c);
    e.root().createChild("a").addComponent<Recorder>("a", log);
    e.root().addComponent<Recorder>("root", log);
    log.clear();
  }
  // Teardown reaches the child before the root's own component, whereas destroying a view goes
  // parent first. No frame ever ran, so the last hooks do not depend on start.
  EXPECT_EQ(takeLog(), "a.onDisable a.onDestroy root.onDisable root.onDestroy");
}

}  // namespace
}  // namespace lantern
