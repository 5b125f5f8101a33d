// Timing rules of single tweens under a fake frame clock.
#include <gtest/gtest.h>

#include "anim_test_support.h"

namespace lantern {
namespace {

using testing_anim::Holder;
using Events = std::vector<std::string>;

// Runs single tweens on a clock the tests move by hand, so a value or callback can be checked at
// an exact time. A typical test makes a tween, calls `frame()` so the start value is read and
// written, then calls `step()` with a number of seconds and checks the target. The `note()`
// callbacks add their names to the shared `log_`, which shows how often and in what order they
// ran, and `runner_.activeCount()` shows what is still running. A tween's time counts from the
// frame it was made in, and many expected values depend on that.
class TweenTiming : public testing_anim::TweenTest {};

TEST_F(TweenTiming, MadeFrameWritesTheStartThenProgressFollowsTheClock) {
  Holder h;
  h.value = 2;
  Tween t = floatTween(h, 10, 1.0).onUpdate(note("update"));
  frame();  // the Tweens phase of the frame it was made in
  EXPECT_EQ(h.value, 2);
  EXPECT_EQ(log_, Events{"update"});
  step(0.5);
  // OutQuad at half time gives 1 - (1 - 0.5)^2 = 0.75, so the value is 8 on the way from 2 to 10.
  EXPECT_FLOAT_EQ(h.value, 2 + 8 * 0.75f);  // default curve is OutQuad
  EXPECT_TRUE(t.isActive());
  step(0.5);
  EXPECT_EQ(h.value, 10);  // exactly the end value
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(runner_.activeCount(), 0);
}

TEST_F(TweenTiming, CompletesOnTheFirstFrameAtOrPastTheEndEvenWithSummedSteps) {
  Holder h;
  int completions = 0;
  floatTween(h, 1, 1.0).setEase(Ease::Linear).onComplete([&] { ++completions; });
  // There is no `frame()` before this loop: the first step already counts 0.1 s, so nine steps
  // reach 0.9.
  for (int i = 0; i < 9; ++i) step(0.1);
  EXPECT_EQ(completions, 0);
  EXPECT_NEAR(h.value, 0.9f, 1e-5f);
  step(0.1);  // the summed time is 0.9999999999999999
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(h.value, 1);
}

TEST_F(TweenTiming, DelayReadsTheStartValueWhenItEnds) {
  Holder h;
  floatTween(h, 10, 1.0).setDelay(0.5).setEase(Ease::Linear).onUpdate(note("update"));
  frame();
  step(0.25);
  EXPECT_EQ(h.writes, 0);
  EXPECT_TRUE(log_.empty());
  h.value = 4;  // something else moves the value during the delay
  step(0.25);
  // The start is read only now, on the frame that ends the delay, so the first write puts back the
  // 4 it found.
  EXPECT_EQ(h.value, 4);
  EXPECT_EQ(log_, Events{"update"});
  step(0.5);
  // Half way from 4 to 10. A start read when the tween was made would be 0 and give 5 here.
  EXPECT_FLOAT_EQ(h.value, 7);
  step(0.5);
  EXPECT_EQ(h.value, 10);
}

// One row of the loop table. `loops` is the number of passes, with -1 for no end, and `expected`
// is the value after a single jump to `at`.
struct LoopCase {
  LoopType type;
  int loops;
  Ease curve;
  double at;
  float expected;
  bool done;
};

class TweenLoops : public testing_anim::TweenTest,
                   public ::testing::WithParamInterface<LoopCase> {};

// A 1 s tween from 0 to 10, seen in one frame at `at` seconds after the frame it was made in.
TEST_P(TweenLoops, ValueAtTime) {
  const LoopCase& c = GetParam();
  Holder h;
  bool done = false;
  floatTween(h, 10, 1.0).setEase(c.curve).setLoops(c.loops, c.type).onComplete([&] {
    done = true;
  });
  frame();
  // The whole time passes in one frame, so a case such as 100.25 s crosses a hundred loops at once
  // and the tween has to work out where it lands.
  step(c.at);
  EXPECT_NEAR(h.value, c.expected, 1e-5f);
  EXPECT_EQ(done, c.done);
}

// Examples: Restart at 1.25 s is 0.25 s into the second loop, so 2.5. At 3.0 s the last loop holds
// its end value 10 instead of wrapping to 0, and 7.0 s gives the same. Forever Yoyo at 101.25 s
// has 101 loops behind it, so it is 0.25 s into a backwards one: 10 - 2.5 = 7.5.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenLoops,
    testing::Values(
        // Leftover time carries into the next loop.
        LoopCase{LoopType::Restart, 3, Ease::Linear, 1.25, 2.5f, false},
        LoopCase{LoopType::Restart, 3, Ease::Linear, 2.5, 5.0f, false},
        LoopCase{LoopType::Restart, 3, Ease::Linear, 2.999, 9.99f, false},
        LoopCase{LoopType::Restart, 3, Ease::Linear, 3.0, 10.0f, true},
        LoopCase{LoopType::Restart, 3, Ease::Linear, 7.0, 10.0f, true},
        // Odd loops run backwards; an even count ends at the start.
        LoopCase{LoopType::Yoyo, 2, Ease::Linear, 0.5, 5.0f, false},
        LoopCase{LoopType::Yoyo, 2, Ease::Linear, 1.25, 7.5f, false},
        LoopCase{LoopType::Yoyo, 2, Ease::Linear, 1.75, 2.5f, false},
        LoopCase{LoopType::Yoyo, 2, Ease::Linear, 2.0, 0.0f, true},
        LoopCase{LoopType::Yoyo, 3, Ease::Linear, 3.0, 10.0f, true},
        // The return leg mirrors the eased curve: 0.25 s into it equals 0.75 s into the first.
        LoopCase{LoopType::Yoyo, 2, Ease::OutQuad, 1.25, 9.375f, false},
        LoopCase{LoopType::Yoyo, -1, Ease::Linear, 100.25, 2.5f, false},
        LoopCase{LoopType::Yoyo, -1, Ease::Linear, 101.25, 7.5f, false},
        LoopCase{LoopType::Restart, -1, Ease::Linear, 50.5, 5.0f, false}));

TEST_F(TweenTiming, PauseStopsTheTweensClockAndPlayResumesIt) {
  Holder h;
  Tween t = floatTween(h, 10, 1.0).setEase(Ease::Linear).onPause(note("pause"));
  frame();
  step(0.25);
  t.pause();
  t.pause();  // already paused: no second onPause
  EXPECT_EQ(log_, Events{"pause"});
  EXPECT_FALSE(t.isPlaying());
  const int writes = h.writes;
  // If the paused clock still ran, 0.25 + 0.75 would end the tween here.
  step(0.75);
  EXPECT_EQ(h.writes, writes);
  EXPECT_FLOAT_EQ(h.value, 2.5f);
  t.play();
  // Played time is now 0.25 + 0.5 = 0.75 s, which gives 7.5. The paused 0.75 s is not counted.
  step(0.5);
  EXPECT_FLOAT_EQ(h.value, 7.5f);
  step(0.25);
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(h.value, 10);
}

TEST_F(TweenTiming, PausingDuringTheDelayHoldsTheDelay) {
  Holder h;
  Tween t = floatTween(h, 10, 1.0).setDelay(1.0).setEase(Ease::Linear);
  frame();
  step(0.5);
  t.pause();
  // Longer than what is left of the delay and the duration together (0.5 + 1.0), so a delay that
  // ran on while paused would finish the tween.
  step(2.0);
  t.play();
  step(0.5);  // delay over only now
  EXPECT_EQ(h.writes, 1);
  EXPECT_EQ(h.value, 0);
  step(0.5);
  EXPECT_FLOAT_EQ(h.value, 5);
}

TEST_F(TweenTiming, TheLastFrameWritesThenUpdatesThenCompletes) {
  Holder h;
  // Declared before the tween is made because the `onComplete` callback asks this handle whether
  // it is still active. The handle must already be inactive by then.
  Tween t;
  t = floatTween(h, 10, 0.5)
          .onUpdate([&] { log_.push_back("update " + std::to_string(static_cast<int>(h.value))); })
          .onComplete([&] { log_.push_back(t.isActive() ? "complete while active" : "complete"); });
  frame();
  step(0.5);
  // "update 10" shows that the value is written before `onUpdate` runs. The extra parentheses keep
  // the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(log_, (Events{"update 0", "update 10", "complete"}));
}

TEST_F(TweenTiming, OnCompleteMayStartTheNextTweenOnTheSameTarget) {
  Holder h;
  floatTween(h, 10, 1.0).setEase(Ease::Linear).onComplete([&] {
    floatTween(h, 0, 1.0).setEase(Ease::Linear);
  });
  frame();
  step(1.0);
  EXPECT_EQ(h.value, 10);
  step(0.5);  // the follower counts from the frame it was made in
  EXPECT_FLOAT_EQ(h.value, 5);
  step(0.5);
  EXPECT_EQ(h.value, 0);
  EXPECT_EQ(runner_.activeCount(), 0);
}

TEST_F(TweenTiming, TweenMadeAfterTheTweensPhaseStillCountsFromItsFrame) {
  Holder h;
  frame();                                       // Tweens phase of frame N
  floatTween(h, 10, 1.0).setEase(Ease::Linear);  // made later in frame N
  // This is the first Tweens phase that sees the tween, yet it already counts 0.25 s. A clock
  // started at first sight would still be at 0.
  step(0.25);
  EXPECT_FLOAT_EQ(h.value, 2.5f);
}

TEST_F(TweenTiming, CompleteJumpsToTheEndAndRunsCallbacks) {
  Holder h;
  Tween t =
      floatTween(h, 10, 1.0).setDelay(2).onUpdate(note("update")).onComplete(note("complete"));
  frame();
  h.value = 3;
  t.complete();  // still in its delay: the start is read, then the end written
  EXPECT_EQ(h.value, 10);
  EXPECT_EQ(log_, (Events{"update", "complete"}));
  EXPECT_FALSE(t.isActive());
  t.complete();
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(TweenTiming, CompletingFromItsOwnOnUpdateCompletesOnce) {
  Holder h;
  Tween t;
  int completions = 0;
  // `complete()` runs `onUpdate` itself, so this callback can be entered again from inside its own
  // call. `onComplete` must still run only once.
  t = floatTween(h, 10, 1.0).onUpdate([&] { t.complete(); }).onComplete([&] { ++completions; });
  frame();
  EXPECT_EQ(h.value, 10);
  EXPECT_EQ(completions, 1);
  completeAllTweens();
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, CompletingAnEvenYoyoEndsAtTheStart) {
  Holder h;
  h.value = 1;
  // Four passes go out, back, out and back, so completion lands on the start value 1. An odd count
  // would land on 10.
  Tween t = floatTween(h, 10, 1.0).setLoops(4, LoopType::Yoyo);
  frame();
  step(0.3);
  t.complete();
  EXPECT_EQ(h.value, 1);
}

TEST_F(TweenTiming, CompleteDoesNothingOnAForeverLoopButKillStopsIt) {
  Holder h;
  Tween t = floatTween(h, 10, 1.0).setLoops(-1).setEase(Ease::Linear).onComplete(note("complete"));
  frame();
  step(0.5);
  t.complete();
  EXPECT_TRUE(t.isActive());
  EXPECT_FLOAT_EQ(h.value, 5);
  // A forever loop has no end to jump to, so even a kill that asks for completion stops it without
  // `onComplete`.
  t.kill(true);
  EXPECT_FALSE(t.isActive());
  EXPECT_TRUE(log_.empty());
}

TEST_F(TweenTiming, KillLeavesTheValueAndSkipsOnComplete) {
  Holder h;
  Tween t = floatTween(h, 10, 1.0).setEase(Ease::Linear).onComplete(note("complete"));
  frame();
  step(0.5);
  t.kill();
  step(1.0);
  EXPECT_FLOAT_EQ(h.value, 5);
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(t.isActive());

  // This tween is killed before any frame has run it, so `kill(true)` alone has to bring the value
  // to 0.
  Tween u = floatTween(h, 0, 1.0).onComplete(note("complete"));
  u.kill(true);  // kill with completion: end value and onComplete
  EXPECT_EQ(h.value, 0);
  EXPECT_EQ(log_, Events{"complete"});
}

TEST_F(TweenTiming, RestartRewindsToTheStartIncludingTheDelay) {
  Holder h;
  h.value = 1;
  Tween t = floatTween(h, 11, 1.0).setDelay(0.5).setEase(Ease::Linear);
  frame();
  // The first 0.5 s goes to the delay and the rest of the same step to the tween: 1 + 10 * 0.5 =
  // 6.
  step(1.0);
  EXPECT_FLOAT_EQ(h.value, 6);
  // Paused first to show that `restart()` also sets the tween playing again.
  t.pause();
  t.restart();
  EXPECT_EQ(h.value, 1);  // rewound at once
  EXPECT_TRUE(t.isPlaying());
  step(0.5);
  EXPECT_EQ(h.value, 1);
  step(0.5);
  EXPECT_FLOAT_EQ(h.value, 6);
  step(0.5);
  EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTiming, DestroyedTargetKillsTheTweenWithoutCallbacks) {
  auto h = std::make_unique<Holder>();
  int writes = 0;
  // The getter and setter do not touch the holder, so a stray call after its death would show up
  // in `writes` instead of reading freed memory.
  Tween t = tweenFloat(
                *h, [] { return 0.0f; }, [&writes](float) { ++writes; }, 1, 1.0)
                .onUpdate(note("update"))
                .onComplete(note("complete"));
  frame();
  h.reset();
  EXPECT_FALSE(t.isActive());
  // The first frame has already written the start and logged an update. Both records are cleared
  // so that only later calls count.
  writes = 0;
  log_.clear();
  t.complete();  // must not call into the destroyed target
  step(2.0);
  EXPECT_EQ(writes, 0);
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(t.isActive());
  EXPECT_EQ(runner_.activeCount(), 0);
}

TEST_F(TweenTiming, PerTargetAndGlobalControls) {
  Holder a, b;
  Tween ta = floatTween(a, 10, 1.0).setEase(Ease::Linear).onComplete(note("a"));
  Tween tb = floatTween(b, 10, 1.0).setEase(Ease::Linear).onComplete(note("b"));
  frame();
  EXPECT_TRUE(isTweening(a));
  pauseTweens(a);
  step(0.5);
  EXPECT_EQ(a.value, 0);
  EXPECT_FLOAT_EQ(b.value, 5);
  playTweens(a);
  // `a` has played 0.25 s and stands at 2.5, while `b`, never paused, has played 0.75 s.
  step(0.25);
  EXPECT_FLOAT_EQ(a.value, 2.5f);
  completeTweens(a);
  EXPECT_EQ(a.value, 10);
  EXPECT_EQ(log_, Events{"a"});
  EXPECT_FALSE(isTweening(a));
  EXPECT_TRUE(isTweening(b));
  killTweens(b);
  EXPECT_FALSE(tb.isActive());
  EXPECT_EQ(log_, Events{"a"});

  floatTween(a, 0, 1.0);
  floatTween(b, 0, 1.0).setLoops(-1);
  // Paused before either new tween has had a frame, so the full second below leaves `a` at 10.
  pauseAllTweens();
  step(1.0);
  EXPECT_EQ(a.value, 10);
  playAllTweens();
  completeAllTweens();  // the forever loop stays
  EXPECT_EQ(a.value, 0);
  EXPECT_EQ(runner_.activeCount(), 1);
  killAllTweens();
  EXPECT_EQ(runner_.activeCount(), 0);
}

TEST_F(TweenTiming, KillingFromACallbackStopsTheOthersThatFrame) {
  Holder a, b;
  // Kills every tween while the runner is in the middle of a frame, so the runner must cope with
  // its tweens ending under it.
  floatTween(a, 10, 1.0).onUpdate([] { killAllTweens(); });
  Tween tb = floatTween(b, 10, 1.0);
  frame();
  step(0.5);
  EXPECT_FALSE(tb.isActive());
  EXPECT_EQ(b.value, 0);  // b had not started when a killed everything in frame N
  EXPECT_EQ(runner_.activeCount(), 0);
}

TEST_F(TweenTiming, IntTweensRoundAndRelativeTweensAddToTheStart) {
  Holder h;
  h.count = 0;
  tweenInt(
      h, [&] { return h.count; }, [&](int v) { h.count = v; }, 10, 1.0)
      .setEase(Ease::Linear);
  h.value = 5;
  // Relative, so 3 is added to the start: 5 + 3 = 8. It runs beside the int tween on the same
  // target, and neither disturbs the other.
  floatTween(h, 3, 1.0).setRelative().setEase(Ease::Linear);
  frame();
  // 10 * 0.24 = 2.4, which rounds to 2.
  step(0.24);
  EXPECT_EQ(h.count, 2);
  step(0.01);
  EXPECT_EQ(h.count, 3);  // 2.5 rounds up
  step(0.75);
  EXPECT_EQ(h.count, 10);
  EXPECT_EQ(h.value, 8);
}

TEST_F(TweenTiming, WaitCompletesAfterItsDuration) {
  Holder h;
  // A wait takes a target and a duration but no getter or setter; only its callbacks show that it
  // ran.
  tweenWait(h, 0.3).onComplete(note("done"));
  frame();
  step(0.2);
  EXPECT_TRUE(log_.empty());
  step(0.1);
  EXPECT_EQ(log_, Events{"done"});
}

TEST_F(TweenTiming, ZeroDurationCompletesInTheFrameItIsMadeIn) {
  Holder h;
  // Elapsed time and duration are both 0 on the first frame, so progress cannot come from simply
  // dividing one by the other.
  floatTween(h, 4, 0).onComplete(note("done"));
  frame();
  EXPECT_EQ(h.value, 4);
  EXPECT_EQ(log_, Events{"done"});
}

// Uses plain `TEST`, without the fixture, so that no runner exists. The `ASSERT_EQ` ends the test
// at once if one does.
TEST(TweenWithoutRunner, MakesAnInactiveHandleWhoseControlsDoNothing) {
  ASSERT_EQ(TweenRunner::current(), nullptr);
  Holder h;
  Tween t = tweenFloat(
      h, [] { return 0.0f; }, [&](float v) { h.value = v; }, 1, 1.0);
  t.setDelay(1).onComplete([] { FAIL(); });
  t.complete();
  t.kill();
  EXPECT_FALSE(t.isActive());
  EXPECT_FALSE(sequence().isActive());
}

}  // namespace
}  // namespace lantern
