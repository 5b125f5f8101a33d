// Timelines of sequences: where append, join, insert, waits and callbacks land, and how loops,
// completion and kills behave.
#include <gtest/gtest.h>

#include "anim_test_support.h"

namespace lantern {
namespace {

using testing_anim::Holder;
using Events = std::vector<std::string>;

class SequenceTiming : public testing_anim::TweenTest {
 protected:
  // A linear curve makes each expected value a plain fraction of the way, and the name logged at
  // the end shows the order in which items finish.
  Tween linear(Holder& h, float to, double duration, std::string name) {
    return floatTween(h, to, duration).setEase(Ease::Linear).onComplete(note(name));
  }
};

TEST_F(SequenceTiming, AppendPlaysItemsOneAfterAnotherThenTheCallbackThenCompletes) {
  Holder a, b;
  // A false start value: if b's start were read when the sequence is built, half-way to 1 would be
  // 0 and not the 0.5 expected below.
  b.value = -1;
  Sequence s = sequence()
                   .append(linear(a, 1, 1.0, "a"))
                   .append(linear(b, 1, 0.5, "b"))
                   .appendCallback(note("callback"))
                   .onComplete(note("sequence"));
  EXPECT_DOUBLE_EQ(s.duration(), 1.5);
  frame();
  EXPECT_EQ(a.value, 0);
  EXPECT_EQ(b.writes, 0);  // b's start is not read before the playhead reaches it
  step(0.5);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  // Changed before the playhead reaches b at 1.0, so this is the start its tween must pick up.
  b.value = 0;
  step(0.5);
  EXPECT_EQ(a.value, 1);
  EXPECT_EQ(b.value, 0);
  EXPECT_EQ(log_, Events{"a"});
  step(0.25);
  EXPECT_FLOAT_EQ(b.value, 0.5f);
  step(0.25);
  EXPECT_EQ(b.value, 1);
  // b, the callback and the sequence all end at 1.5 and are logged in that order within one frame.
  EXPECT_EQ(log_, (Events{"a", "b", "callback", "sequence"}));
  EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTiming, JoinInsertAndIntervalsPlaceItemsOnTheTimeline) {
  Holder a, b, c, d;
  Sequence s = sequence()
                   .append(linear(a, 1, 1.0, "a"))          // 0 .. 1
                   .join(linear(b, 1, 0.5, "b"))            // 0 .. 0.5, with a
                   .appendInterval(0.5)                     // wait 1 .. 1.5
                   .append(linear(c, 1, 1.0, "c"))          // 1.5 .. 2.5
                   .join(linear(d, 1, 0.5, "d"))            // 1.5 .. 2, with c
                   .insert(0.25, linear(a, 5, 0.25, "a2"))  // 0.25 .. 0.5, over a
                   .insertCallback(1.25, note("at 1.25"));
  EXPECT_DOUBLE_EQ(s.duration(), 2.5);
  frame();
  step(0.25);
  EXPECT_FLOAT_EQ(b.value, 0.5f);
  // At 0.375 the first tween of a alone would write 0.375. The inserted one read 0.25 as its start
  // and is half-way to 5, so 2.625 must win.
  step(0.125);
  EXPECT_FLOAT_EQ(a.value, 0.25f + (5 - 0.25f) * 0.5f);  // the later-starting item writes last
  step(0.125);
  // Both end at 0.5; b started earlier on the timeline and is logged first.
  EXPECT_EQ(log_, (Events{"b", "a2"}));
  step(0.75);
  EXPECT_EQ(log_, (Events{"b", "a2", "a", "at 1.25"}));
  EXPECT_EQ(c.writes, 0);
  // Playhead at 1.75: c is a quarter through its second, d half through its 0.5 s.
  step(0.5);
  EXPECT_FLOAT_EQ(c.value, 0.25f);
  EXPECT_FLOAT_EQ(d.value, 0.5f);
  step(0.25);
  EXPECT_EQ(log_, (Events{"b", "a2", "a", "at 1.25", "d"}));
  step(0.5);
  EXPECT_EQ(c.value, 1);
  EXPECT_EQ(log_, (Events{"b", "a2", "a", "at 1.25", "d", "c"}));
}

TEST_F(SequenceTiming, AFrameThatJumpsOverItemsRunsThemAllInTimelineOrder) {
  Holder a, b;
  sequence()
      .appendCallback(note("start"))
      .append(linear(a, 1, 0.2, "a"))
      .appendCallback(note("middle"))
      .append(linear(b, 1, 0.2, "b"))
      .appendCallback(note("end"))
      .onComplete(note("sequence"));
  frame();
  // A callback at time 0 runs in the first frame, before any time has passed.
  EXPECT_EQ(log_, Events{"start"});
  // The timeline lasts only 0.4 s, so this one frame has to run everything left. At 0.2 the end of
  // a comes before the callback appended after it.
  step(5.0);
  EXPECT_EQ(log_, (Events{"start", "a", "middle", "b", "end", "sequence"}));
  EXPECT_EQ(a.value, 1);
  EXPECT_EQ(b.value, 1);
}

TEST_F(SequenceTiming, RestartLoopsPutItemsBackAndRunCallbacksEachLoop) {
  Holder a, b;
  a.value = 0;
  b.value = 0;
  Sequence s = sequence()
                   .append(linear(a, 10, 1.0, "a"))
                   .append(linear(b, 10, 1.0, "b"))
                   .appendCallback(note("end"))
                   .setLoops(2, LoopType::Restart)
                   .onComplete(note("sequence"));
  frame();
  // One loop lasts 2 s, with a from 0 to 1 and b from 1 to 2, so at 1.5 b is half-way to 10.
  step(1.5);
  EXPECT_FLOAT_EQ(b.value, 5);
  step(1.0);  // 2.5: into the second loop
  EXPECT_FLOAT_EQ(a.value, 5);
  EXPECT_EQ(b.value, 0);  // put back at its start for the new loop
  EXPECT_EQ(log_, (Events{"a", "b", "end"}));
  // 4.0, the end of the second loop. The items and the callback are logged once per loop, the
  // sequence's own completion once in all.
  step(1.5);
  EXPECT_EQ(log_, (Events{"a", "b", "end", "a", "b", "end", "sequence"}));
  EXPECT_EQ(a.value, 10);
  EXPECT_EQ(b.value, 10);
  EXPECT_FALSE(s.isActive());
}

// The hint's highlight: grow over 0.3 s at 0, shrink over 0.3 s at 0.5, twice, back and forth.
TEST_F(SequenceTiming, YoyoLoopsPlayTheTimelineBackwards) {
  // The timeline is 0.8 s long and both legs take 1.6 s. The shrink starts from the 1.05 the grow
  // left, so its middle is (1.05 + 0.95) / 2 = 1.0. On the way back the playhead is 1.6 minus the
  // elapsed time: 0.95 s gives 0.65 and 1.3 s gives 0.3.
  Holder cell;
  cell.value = 1;
  int completions = 0;
  sequence()
      .insert(0, floatTween(cell, 1.05f, 0.3).setEase(Ease::Linear))
      .insert(0.5, floatTween(cell, 0.95f, 0.3).setEase(Ease::Linear))
      .setLoops(2, LoopType::Yoyo)
      .onComplete([&] { ++completions; });
  frame();
  step(0.3);
  EXPECT_FLOAT_EQ(cell.value, 1.05f);
  step(0.35);  // 0.65: half-way through the shrink
  EXPECT_FLOAT_EQ(cell.value, 1.0f);
  step(0.15);  // 0.8: end of the forward leg
  EXPECT_FLOAT_EQ(cell.value, 0.95f);
  step(0.15);  // playhead back at 0.65
  EXPECT_FLOAT_EQ(cell.value, 1.0f);
  step(0.35);  // playhead at 0.3: between the items, the grow's end holds
  EXPECT_FLOAT_EQ(cell.value, 1.05f);
  EXPECT_EQ(completions, 0);
  step(0.3);
  // Back at the playhead's start the cell has exactly the value it began with, not a rounded one.
  // Completion comes once, after both legs.
  EXPECT_EQ(cell.value, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTiming, EveryForwardLegOfAYoyoRunsItsCallbacksAgain) {
  // Three legs of 1 s: forward to 1.0, back to 2.0, forward to 3.0. The item's own completion
  // follows the same rule as the callbacks and is not logged on the way back.
  Holder a;
  sequence()
      .appendCallback(note("start"))
      .append(linear(a, 1, 1.0, "a"))
      .appendCallback(note("end"))
      .setLoops(3, LoopType::Yoyo);
  frame();
  step(1.0);
  EXPECT_EQ(log_, (Events{"start", "a", "end"}));
  step(0.5);  // the return leg runs no callbacks
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_EQ(log_, (Events{"start", "a", "end"}));
  step(0.5);  // 2.0 is already the third leg's start
  EXPECT_EQ(a.value, 0);
  EXPECT_EQ(log_, (Events{"start", "a", "end", "start"}));
  step(1.0);
  EXPECT_EQ(log_, (Events{"start", "a", "end", "start", "a", "end"}));
  EXPECT_EQ(a.value, 1);
}

TEST_F(SequenceTiming, RestartRewindsTheItemsAndReplaysTheCallbacks) {
  Holder a, b;
  // Starting from 1 shows that a restart returns the items to the starts they had read, and not to
  // zero.
  a.value = 1;
  b.value = 1;
  Sequence s = sequence()
                   .append(linear(a, 2, 1.0, "a"))
                   .appendCallback(note("middle"))
                   .append(linear(b, 2, 1.0, "b"));
  frame();
  step(1.5);
  EXPECT_FLOAT_EQ(b.value, 1.5f);
  s.restart();
  // The values are back as soon as restart() returns, with no frame in between.
  EXPECT_EQ(a.value, 1);
  EXPECT_EQ(b.value, 1);
  // The playhead counts from 0 again: a and the callback at 1.0 run a second time, and b is a
  // quarter of the way from 1 to 2.
  step(1.25);
  EXPECT_EQ(log_, (Events{"a", "middle", "a", "middle"}));
  EXPECT_FLOAT_EQ(b.value, 1.25f);
}

TEST_F(SequenceTiming, ACallbackThatKillsItsSequenceStopsTheRestOfTheFrame) {
  Holder a, b;
  // Declared before it is assigned because the callback refers to it; it has to outlive the frames
  // that run the callback.
  Sequence s;
  s = sequence()
          .append(linear(a, 1, 0.5, "a"))
          .appendCallback([&] {
            log_.push_back("kill");
            s.kill();
          })
          .append(linear(b, 1, 0.5, "b"))
          .onComplete(note("sequence"));
  frame();
  // The frame reaches past the whole 1 s timeline, yet the kill at 0.5 must keep b from being
  // written at all and the completion from running.
  step(2.0);
  EXPECT_EQ(log_, (Events{"a", "kill"}));
  EXPECT_EQ(b.writes, 0);
  EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTiming, ACallbackThatCompletesItsSequenceRunsTheRestOnce) {
  Holder a, b;
  Sequence s;
  s = sequence()
          .append(linear(a, 1, 0.5, "a"))
          .appendCallback([&] {
            log_.push_back("complete");
            // Called from inside the runner's update. The rest of the timeline runs at once, and
            // the outer frame, which would have put b at 0.2 of its way, must neither repeat nor
            // undo it.
            s.complete();
          })
          .append(linear(b, 1, 0.5, "b"))
          .onComplete(note("sequence"));
  frame();
  step(0.6);
  EXPECT_EQ(log_, (Events{"a", "complete", "b", "sequence"}));
  EXPECT_EQ(b.value, 1);
}

TEST_F(SequenceTiming, DelayHoldsTheWholeTimeline) {
  Holder a;
  sequence().appendCallback(note("first")).append(linear(a, 1, 1.0, "a")).setDelay(0.5);
  frame();
  step(0.25);
  EXPECT_TRUE(log_.empty());
  step(0.25);
  EXPECT_EQ(log_, Events{"first"});
  // 1.0 s after the first frame less the 0.5 s delay leaves the playhead at 0.5. The callback at
  // time 0 had to wait for the delay as well.
  step(0.5);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
}

TEST_F(SequenceTiming, CompleteRunsEverythingSkippedKillRunsNothing) {
  Holder a, b;
  Sequence s = sequence()
                   .append(linear(a, 1, 1.0, "a"))
                   .appendCallback(note("callback"))
                   .append(linear(b, 1, 1.0, "b"))
                   .setLoops(2)
                   .onComplete(note("sequence"));
  frame();
  step(0.5);
  // Only 0.5 s of the 4 s are played. complete() runs the rest of this loop and all of the second
  // before it returns, so the log holds both loops.
  s.complete();
  EXPECT_EQ(log_, (Events{"a", "callback", "b", "a", "callback", "b", "sequence"}));
  EXPECT_EQ(b.value, 1);

  log_.clear();
  // a stands at 1 after the completed sequence, so going to 0 it is at 0.5 when killed, and it has
  // to stay there.
  Sequence k = sequence().append(linear(a, 0, 1.0, "a")).appendCallback(note("callback"));
  frame();
  step(0.5);
  k.kill();
  step(1.0);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_TRUE(log_.empty());
  // Neither the killed sequence nor the items it held are left in the runner.
  EXPECT_EQ(runner_.activeCount(), 0);
}

TEST_F(SequenceTiming, PausedSequenceHoldsItsItems) {
  Holder a;
  Sequence s = sequence().append(linear(a, 1, 1.0, "a")).onPause(note("pause"));
  frame();
  step(0.25);
  s.pause();
  step(1.0);
  EXPECT_FLOAT_EQ(a.value, 0.25f);
  s.play();
  // The paused second does not count: 0.25 and 0.75 add up to the whole item.
  step(0.75);
  EXPECT_EQ(log_, (Events{"pause", "a"}));
}

TEST_F(SequenceTiming, ItemsBelongToTheSequence) {
  Holder a;
  // The handle is kept so that the test can try to control the item after the sequence has taken
  // it over. Had either kill worked, a would stop at 0.5 and not reach 1.
  Tween item = linear(a, 1, 1.0, "a");
  Sequence s = sequence().append(item);
  frame();
  step(0.5);
  item.kill();    // an item's own controls do nothing
  killTweens(a);  // nor do the per-target ones
  EXPECT_TRUE(item.isActive());
  step(0.5);
  EXPECT_EQ(a.value, 1);
  EXPECT_FALSE(s.isActive());
  EXPECT_FALSE(item.isActive());  // gone with its sequence
}

TEST_F(SequenceTiming, ASequenceTiedToATargetFollowsThePerTargetControlsAndDiesWithIt) {
  auto owner = std::make_unique<Holder>();
  Holder a;
  // The sequence is tied to owner while its item targets a, so pausing owner's tweens can stop a
  // only through the sequence.
  Sequence s = sequence().append(linear(a, 1, 1.0, "a")).setTarget(*owner).onComplete(note("s"));
  frame();
  step(0.25);
  pauseTweens(*owner);
  step(0.5);
  EXPECT_FLOAT_EQ(a.value, 0.25f);
  // Resumed before owner is destroyed, so that a staying at 0.25 is due to owner's death and not
  // to the pause. Dying this way runs no completion, as the empty log shows.
  playTweens(*owner);
  owner.reset();
  step(0.5);
  EXPECT_FALSE(s.isActive());
  EXPECT_FLOAT_EQ(a.value, 0.25f);
  EXPECT_TRUE(log_.empty());
}

TEST_F(SequenceTiming, AnItemWhoseTargetDiesGoesQuietAndTheRestPlaysOn) {
  auto gone = std::make_unique<Holder>();
  Holder a;
  int writes = 0;
  // The accessors never touch the target's memory, so a wrong call after its death is counted and
  // does not read a destroyed object.
  Tween doomed = tweenFloat(
      *gone, [] { return 0.0f; }, [&writes](float) { ++writes; }, 1, 1.0);
  sequence().append(doomed).append(linear(a, 1, 1.0, "a")).onComplete(note("sequence"));
  frame();
  gone.reset();
  // The first frame may already have written; only writes after the target's death count.
  writes = 0;
  step(2.0);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(a.value, 1);
  EXPECT_EQ(log_, (Events{"a", "sequence"}));
}

TEST_F(SequenceTiming, RestartSkipsAnItemWhoseTargetDied) {
  auto gone = std::make_unique<Holder>();
  int writes = 0;
  Sequence s = sequence().append(tweenFloat(
      *gone, [] { return 0.0f; }, [&writes](float) { ++writes; }, 1, 1.0));
  frame();
  step(0.5);
  gone.reset();
  writes = 0;
  // Both ways of writing to items outside a normal frame are tried: restart puts starts back,
  // complete jumps to the ends. Neither may call the setter of the dead target's item.
  s.restart();
  s.complete();
  EXPECT_EQ(writes, 0);
  EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTiming, SequencesNestAndRefuseBadItems) {
  Holder a, b;
  Sequence inner = sequence().append(linear(a, 1, 1.0, "a"));
  // The inner sequence takes its full second as one item: wait to 0.5, inner to 1.5, b to 2.0.
  Sequence outer = sequence().appendInterval(0.5).append(inner).append(linear(b, 1, 0.5, "b"));
  EXPECT_DOUBLE_EQ(outer.duration(), 2.0);
  // Each of the three is ignored, so the duration stays 2.0. Accepting a sequence as its own item
  // would make its length refer to itself.
  outer.append(outer).append(inner).append(Tween());  // itself, an item again, an empty handle
  EXPECT_DOUBLE_EQ(outer.duration(), 2.0);
  frame();
  // Playhead at 1.0, which is 0.5 inside the inner sequence.
  step(1.0);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  step(1.0);
  EXPECT_EQ(log_, (Events{"a", "b"}));
  EXPECT_FALSE(outer.isActive());
}

TEST_F(SequenceTiming, AForeverItemPlaysOnceInsideASequence) {
  Holder a;
  // Endless loops would leave the sequence without an end, so the item counts as a single pass of
  // 1 s.
  Sequence s = sequence().append(linear(a, 1, 1.0, "a").setLoops(-1));
  EXPECT_DOUBLE_EQ(s.duration(), 1.0);
  frame();
  step(1.0);
  EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTiming, EmptySequenceCompletesInItsFirstFrame) {
  // With nothing added the timeline has no length, so the first frame already reaches its end and
  // logs the completion without any time passing.
  Sequence s = sequence().onComplete(note("done"));
  frame();
  EXPECT_EQ(log_, Events{"done"});
  EXPECT_FALSE(s.isActive());
}

}  // namespace
}  // namespace lantern
