// When the engine wants its next frame (Engine::nextFrameDue), on the fake clock, and the pacer
// that turns that into waits of the window loop. Tweens and particles: tests/platform/gfx.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "core_test_util.h"
#include "platform/core/engine.h"
#include "platform/core/frame_pacer.h"

namespace lantern {
namespace {

using testing::EngineTest;

constexpr double kNever = FramePacer::kNever;

class FramesOnDemandTest : public EngineTest {
 protected:
  // Seconds from now until the next frame is due (0: at once, kNever: none).
  double dueIn() const {
    const double due = engine.nextFrameDue();
    return due == kNever ? kNever : std::max(0.0, due - engine.now());
  }
  // Runs frames `dt` apart for as long as the engine wants them; how many it ran (at most `cap`).
  int runUntilRest(double dt = 1.0 / 60, int cap = 1000) {
    int frames = 0;
    while (dueIn() < kNever && frames < cap) {
      clock.step(std::max(dt, dueIn()));
      engine.frame();
      ++frames;
    }
    return frames;
  }
};

class Idle : public Component {};

Routine waitSeconds(double s, bool* done) {
  co_await seconds(s);
  *done = true;
}

Routine waitUntil(const bool* flag, bool* done) {
  co_await until([flag] { return *flag; });
  *done = true;
}

Routine waitFrames(int n) {
  for (int i = 0; i < n; ++i) co_await nextFrame();
}

TEST_F(FramesOnDemandTest, AnEngineAtRestWantsNoFrameAndARequestAsksForExactlyOne) {
  step();
  EXPECT_EQ(dueIn(), kNever);
  // Asked between frames: the next frame; asked during one: the one after it.
  engine.requestFrame();
  EXPECT_EQ(dueIn(), 0);
  step();
  EXPECT_EQ(dueIn(), kNever);
  engine.addPhaseHook(Phase::Render, [this] {
    if (engine.frameCount() == 3) engine.requestFrame();
  });
  step();
  EXPECT_EQ(dueIn(), 0);
  step();
  EXPECT_EQ(dueIn(), kNever);
  // A later frame: a poll that looks again in 10 ms.
  engine.requestFrame(0.01);
  EXPECT_NEAR(dueIn(), 0.01, 1e-9);
  engine.requestFrame(0.5);  // the earlier request stands
  EXPECT_NEAR(dueIn(), 0.01, 1e-9);
}

TEST_F(FramesOnDemandTest, TimerCallsAndRoutineWaitsWakeTheLoopWhenTheyComeDue) {
  View& v = engine.root().createChild("v");
  Component& c = v.addComponent<Idle>();
  step();
  ASSERT_EQ(dueIn(), kNever);

  struct Case {
    const char* what;
    std::function<void()> begin;
    double firstDueIn;  // seconds after it began
  };
  bool done = false, flag = false;
  const Case cases[] = {
      {"timer call", [&] { c.invoke("t", 0.5, [&] { done = true; }); }, 0.5},
      {"repeating call", [&] { c.invokeRepeating("r", 0.25, 1.0, [&] { done = true; }); }, 0.25},
      {"seconds wait", [&] { c.startRoutine(waitSeconds(0.3, &done)); }, 0.3},
      {"until wait", [&] { c.startRoutine(waitUntil(&flag, &done)); }, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    done = flag = false;
    k.begin();
    EXPECT_NEAR(dueIn(), k.firstDueIn, 1e-9);
    if (k.firstDueIn > 0) {
      // Nothing before then; the frame at the due time does the work.
      clock.step(k.firstDueIn);
      EXPECT_EQ(dueIn(), 0);
      engine.frame();
    } else {
      // A condition is asked every frame until it holds.
      step(0.1);
      EXPECT_EQ(dueIn(), 0);
      flag = true;
      step(0.1);
    }
    EXPECT_TRUE(done);
    c.cancelInvoke();
    step();  // a routine that ended may have had a waiter: one more look
    EXPECT_EQ(dueIn(), kNever);
  }
}

TEST_F(FramesOnDemandTest, ARoutineWaitingForAnotherSleepsUntilThatOneEnds) {
  View& v = engine.root().createChild("v");
  Component& c = v.addComponent<Idle>();
  bool innerDone = false, outerDone = false;
  RoutineHandle inner = c.startRoutine(waitSeconds(1.0, &innerDone));
  auto outer = [](RoutineHandle h, bool* done) -> Routine {
    co_await h;
    *done = true;
  };
  c.startRoutine(outer(inner, &outerDone));
  step(0.1);
  EXPECT_NEAR(dueIn(), 0.9, 1e-9);  // the inner routine's wait, not every frame
  EXPECT_EQ(runUntilRest(), 2);     // the inner one ends, then the outer one sees it
  EXPECT_TRUE(innerDone);
  EXPECT_TRUE(outerDone);
}

TEST_F(FramesOnDemandTest, LeftoverWorkAndNextFrameWaitsKeepFramesComing) {
  step();
  View& v = engine.root().createChild("v");
  v.addComponent<Idle>();
  EXPECT_EQ(dueIn(), 0) << "a start() is pending";
  step();
  EXPECT_EQ(dueIn(), kNever);
  v.destroy();
  EXPECT_EQ(dueIn(), 0) << "a destroyed view waits to be freed";
  step();
  EXPECT_EQ(dueIn(), kNever);
  engine.startRoutine(waitFrames(3));
  EXPECT_EQ(runUntilRest(), 4);  // three waits, then the frame after the routine ended
}

TEST_F(FramesOnDemandTest, AWakeFromAnotherThreadCallsTheWakerAndAsksForAFrame) {
  step();
  std::atomic<int> woken{0};
  engine.setWaker([&] { ++woken; });
  std::thread worker([this] { engine.wake(); });
  worker.join();
  EXPECT_EQ(woken.load(), 1);
  EXPECT_EQ(dueIn(), 0);
  step();
  EXPECT_EQ(dueIn(), kNever);
  engine.setWaker(nullptr);
  engine.wake();  // without a waker it still marks the frame
  EXPECT_EQ(dueIn(), 0);
}

// Asks for a frame at its own low rate, as a breathing glow does.
class Breathing : public Component {
 public:
  void update() override { engine().requestAmbientFrame(1.0 / 15); }
};

// The window loop on the fake clock: waits as the loop says, runs the frame, reports whether its
// picture changed (`changes(frame index)`). Returns the frames run in `seconds`.
int runLoop(FakeClock& clock, Engine& engine, FrameLoop& loop, double seconds,
            const std::function<bool(int)>& changes) {
  const double end = engine.now() + seconds;
  int frames = 0;
  while (engine.now() < end) {
    const double now = engine.now();
    const double due = engine.nextFrameDue();
    const double wait = loop.waitBefore(now, due);
    if (wait == kNever) break;
    if (wait > 0) {
      clock.step(std::ceil(wait * 1000) / 1000);  // SDL waits in whole milliseconds
      continue;
    }
    loop.frameStarting(now, due);
    engine.frame();
    loop.frameEnded(changes(frames), engine.ambientFrame());
    ++frames;
    clock.step(0.0005);  // the frame's own time
  }
  return frames;
}

TEST_F(FramesOnDemandTest, TheLoopLooksAgainAfterANewPictureAFewTimesAtMost) {
  // Each row: after one frame the engine wanted, the picture keeps changing for `changing`
  // frames; the loop runs the frames that show it settle, and no more than the bound.
  struct Case {
    int changing;
    int frames;
  };
  const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {50, 1 + FrameLoop::kMaxSettleFrames}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.changing);
    FrameLoop loop;
    engine.requestFrame();
    EXPECT_EQ(runLoop(clock, engine, loop, 2, [&](int i) { return i < k.changing; }), k.frames);
    EXPECT_FALSE(loop.lookingAgain());
  }
}

TEST_F(FramesOnDemandTest, AnAmbientMovementKeepsItsOwnRateAfterAFrameTheEngineWanted) {
  engine.root().createChild("glow").addComponent<Breathing>();
  FrameLoop loop;
  const auto always = [](int) { return true; };  // the glow moves in every frame
  runLoop(clock, engine, loop, 1, always);
  // A click: one frame the engine wants, a few looks again, then the glow's 15 a second.
  for (int click = 0; click < 3; ++click) {
    engine.requestFrame();
    const int frames = runLoop(clock, engine, loop, 10.0 / 3, always);
    EXPECT_GE(frames, 48);
    EXPECT_LE(frames, 56) << "not the 200 of a loop that keeps looking again";
  }
}

TEST(FramePacer, OneFramePerRefreshWhateverThePresentDoes) {
  // Each row: the frames a loop would start when the engine wants one at every moment, with the
  // present taking `presentSeconds`; the rate must stay at the refresh rate.
  struct Case {
    const char* what;
    double hz;
    double presentSeconds;
  };
  const Case cases[] = {
      {"the present returns at once", 60, 0.0},
      {"the present waits for the refresh", 60, 1.0 / 60},
      {"a slow present", 60, 0.012},
      {"no rate reported", 0, 0.0},
      {"a 120 Hz display", 120, 0.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    FramePacer pacer(k.hz);
    const double period = k.hz > 0 ? 1.0 / k.hz : 1.0 / 60;
    EXPECT_DOUBLE_EQ(pacer.period(), period);
    double now = 10;
    int frames = 0;
    while (now < 11) {
      const double wait = pacer.waitBefore(now, now);
      if (wait > 0) {
        now += std::ceil(wait * 1000) / 1000;  // SDL waits in whole milliseconds
        continue;
      }
      pacer.frameStarted(now);
      ++frames;
      now += k.presentSeconds + 0.0002;
    }
    EXPECT_NEAR(frames, 1.0 / period, 2);
  }
}

TEST(FramePacer, WaitsForWhatIsDueAndStartsAfreshAfterARest) {
  FramePacer pacer(60);
  EXPECT_EQ(pacer.waitBefore(5, kNever), kNever);
  EXPECT_EQ(pacer.waitBefore(5, 5), 0);  // the first frame
  pacer.frameStarted(5);
  // Something due at once still waits for the next refresh...
  EXPECT_NEAR(pacer.waitBefore(5.001, 5.001), 1.0 / 60 - 0.001, 1e-9);
  // ...and something due later waits until it is due.
  EXPECT_NEAR(pacer.waitBefore(5.001, 5.5), 0.499, 1e-9);
  // After a rest the next frame does not wait, and the one after it is a refresh later.
  EXPECT_EQ(pacer.waitBefore(9, 9), 0);
  pacer.frameStarted(9);
  EXPECT_NEAR(pacer.waitBefore(9, 9), 1.0 / 60, 1e-9);
}

}  // namespace
}  // namespace lantern
