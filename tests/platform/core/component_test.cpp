/*
 * Pins down when and in what order the engine calls a component's hooks. Each test builds views
 * under the engine's root and attaches recorders that append "name.hook" to a shared log; step()
 * then runs a frame and takeLog() returns the entries since the last look and empties the log.
 * Within a frame the expected order is pending starts, updates, fixed steps, and last the hooks of
 * whatever was destroyed. Showing, hiding and enabling call their hooks at once, outside that
 * order. Actor lets a test change things from inside a hook, while the engine is still walking its
 * components.
 */
#include "platform/core/component.h"

#include <gtest/gtest.h>

#include <functional>

#include "core_test_util.h"

namespace lantern {
namespace {

using testing::EngineTest;
using testing::Recorder;

// A recorder that runs an extra action from one of its hooks.
class Actor : public Recorder {
 public:
  using Recorder::Recorder;
  std::function<void()> onUpdate;
  std::function<void()> onStart;
  std::function<void()> onDestroyed;
  void update() override {
    // The recorder logs first, so the hook's own entry stands before whatever the action causes.
    Recorder::update();
    if (auto f = onUpdate) f();  // a copy: the action may replace itself
  }
  void start() override {
    Recorder::start();
    if (auto f = onStart) f();  // a copy: the action may replace itself
  }
  void onDestroy() override {
    Recorder::onDestroy();
    // Runs while the engine is handling destroyed objects, which lets a test destroy more from
    // there.
    if (auto f = onDestroyed) f();  // a copy: the action may replace itself
  }
};

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, CreatedShownEveryFrameHiddenDestroyed) {
  View& v = engine.root().createChild("v");
  // Awake and onEnable have already run when this returns; only start waits for a frame.
  Recorder& r = v.addComponent<Recorder>("r", log);
  EXPECT_EQ(takeLog(), "r.awake r.onEnable");  // created on a shown view
  step();
  EXPECT_EQ(takeLog(), "r.start r.update");  // before its first frame, then every frame
  step();
  EXPECT_EQ(takeLog(), "r.update");
  v.setActive(false);
  EXPECT_EQ(takeLog(), "r.onDisable");
  step();
  EXPECT_EQ(takeLog(), "");  // hidden: no update
  v.setActive(true);
  EXPECT_EQ(takeLog(), "r.onEnable");  // awake and start never run twice
  step();
  EXPECT_EQ(takeLog(), "r.update");
  r.setEnabled(false);
  EXPECT_EQ(takeLog(), "r.onDisable");
  r.setEnabled(true);
  EXPECT_EQ(takeLog(), "r.onEnable");
  // Only marks the component: its last hooks come at the end of the next frame, which is why the
  // log is still empty here.
  r.destroy();
  EXPECT_EQ(takeLog(), "");
  step();
  EXPECT_EQ(takeLog(), "r.onDisable r.onDestroy");  // no update in the frame it was destroyed
}

TEST_F(LifecycleTest, InactiveViewDelaysAwakeUntilFirstShown) {
  View& v = engine.root().createChild("v");
  // Hidden before the component is added; on a shown view awake would run inside addComponent.
  v.setActive(false);
  v.addComponent<Recorder>("r", log);
  step();
  EXPECT_EQ(takeLog(), "");
  v.setActive(true);
  EXPECT_EQ(takeLog(), "r.awake r.onEnable");
  step();
  EXPECT_EQ(takeLog(), "r.start r.update");

  // Never shown: destroyed without a single hook.
  View& never = engine.root().createChild("never");
  never.setActive(false);
  never.addComponent<Recorder>("n", log);
  never.destroy();
  step();
  // The one entry is from "r", still on the first view. "n" never awoke, so it is owed no
  // onDestroy.
  EXPECT_EQ(takeLog(), "r.update");
}

TEST_F(LifecycleTest, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
  View& v = engine.root().createChild("v");
  // The view is hidden so that the component can be disabled before it awakes. Awake then depends
  // on the view being shown, while onEnable and start also need the component enabled.
  v.setActive(false);
  Recorder& r = v.addComponent<Recorder>("r", log);
  r.setEnabled(false);
  v.setActive(true);
  EXPECT_EQ(takeLog(), "r.awake");
  step();
  EXPECT_EQ(takeLog(), "");
  r.setEnabled(true);
  EXPECT_EQ(takeLog(), "r.onEnable");
  step();
  EXPECT_EQ(takeLog(), "r.start r.update");
}

TEST_F(LifecycleTest, ShowingVisitsParentsFirstAndComponentsInOrder) {
  View& top = engine.root().createChild("top");
  top.setActive(false);
  View& child = top.createChild("child");
  // Added before the parent's recorder on purpose: "t" still comes first below, so the order
  // follows the view tree and not the time of creation.
  child.addComponent<Recorder>("c1", log);
  top.addComponent<Recorder>("t", log);
  child.addComponent<Recorder>("c2", log);
  top.setActive(true);
  EXPECT_EQ(takeLog(), "t.awake t.onEnable c1.awake c1.onEnable c2.awake c2.onEnable");
  top.setActive(false);
  EXPECT_EQ(takeLog(), "t.onDisable c1.onDisable c2.onDisable");
}

TEST_F(LifecycleTest, AllStartsOfAFrameRunBeforeItsUpdatesInCreationOrder) {
  View& v = engine.root().createChild("v");
  v.addComponent<Recorder>("a", log);
  v.addComponent<Recorder>("b", log);
  // Drops the awake and onEnable entries, leaving just the frame.
  log.clear();
  step();
  EXPECT_EQ(takeLog(), "a.start b.start a.update b.update");
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateIsFirstUpdatedNextFrame) {
  View& v = engine.root().createChild("v");
  Actor& a = v.addComponent<Actor>("a", log);
  step();
  log.clear();
  a.onUpdate = [&] {
    // Clears itself to act only once; otherwise each later frame would add another recorder.
    a.onUpdate = nullptr;
    v.addComponent<Recorder>("late", log);
  };
  step();
  EXPECT_EQ(takeLog(), "a.update late.awake late.onEnable");
  step();
  // "late" starts ahead of a.update because all pending starts run before the first update of the
  // frame.
  EXPECT_EQ(takeLog(), "late.start a.update late.update");
}

TEST_F(LifecycleTest, ComponentsShownAgainUpdateInCreationOrderFromTheFrameTheyAreShown) {
  View& v = engine.root().createChild("v");
  Actor& a = v.addComponent<Actor>("a", log);
  Recorder& b = v.addComponent<Recorder>("b", log);
  Actor& c = v.addComponent<Actor>("c", log);
  Recorder& d = v.addComponent<Recorder>("d", log);
  // The casts give every element the type Recorder*; the list's type cannot be deduced from a mix
  // of Actor* and Recorder*.
  for (Recorder* r : {static_cast<Recorder*>(&a), &b, static_cast<Recorder*>(&c), &d}) {
    r->recordFixed = true;
  }
  step();
  log.clear();
  b.setEnabled(false);
  d.setEnabled(false);
  // A frame of 0.02 s holds one fixed step, so each enabled component logs one "fixed" after the
  // updates.
  step(0.02);
  EXPECT_EQ(takeLog(), "b.onDisable d.onDisable a.update c.update a.fixed c.fixed");
  // Shown during the walk: one already passed waits for the next frame, one still ahead is
  // updated in this one; one hidden and shown again before its turn keeps it.
  c.onUpdate = [&] {
    c.onUpdate = nullptr;
    b.setEnabled(true);
    d.setEnabled(true);
  };
  a.onUpdate = [&] {
    a.onUpdate = nullptr;
    c.setEnabled(false);
    c.setEnabled(true);
  };
  step(0.02);
  // The walk goes a, b, c, d. When c enables both, b's turn has passed and d's has not, so only d
  // is updated. The fixed step comes after the walk and includes b. No start appears, since all
  // four started in the first frame.
  EXPECT_EQ(takeLog(),
            "a.update c.onDisable c.onEnable c.update b.onEnable d.onEnable d.update "
            "a.fixed b.fixed c.fixed d.fixed");
  step(0.02);
  EXPECT_EQ(takeLog(), "a.update b.update c.update d.update a.fixed b.fixed c.fixed d.fixed");
  // Hidden in a fixed step and shown in the next frame's updates: back in its place.
  b.setEnabled(false);
  step(0.02);
  EXPECT_EQ(takeLog(), "b.onDisable a.update c.update d.update a.fixed c.fixed d.fixed");
  a.onUpdate = [&] {
    a.onUpdate = nullptr;
    // This time b is enabled from a, just before its turn, so it is updated in the same frame and
    // between a and c as before.
    b.setEnabled(true);
  };
  step(0.02);
  EXPECT_EQ(takeLog(),
            "a.update b.onEnable b.update c.update d.update a.fixed b.fixed c.fixed d.fixed");
}

TEST_F(LifecycleTest, DestroyedMidFrameStopsAtOnceAndEndsAtFrameEnd) {
  View& v = engine.root().createChild("v");
  Actor& a = v.addComponent<Actor>("a", log);
  Recorder& b = v.addComponent<Recorder>("b", log);
  Weak<Recorder> weakB(&b);
  step();
  log.clear();
  // Destroying b from a's update, with b's turn still to come, must cancel that turn.
  a.onUpdate = [&] {
    a.onUpdate = nullptr;
    b.destroy();
    // Weak handles read as empty from the moment of destroy(), although the object lives on until
    // the frame ends and its last hooks have run.
    EXPECT_FALSE(weakB);
    EXPECT_EQ(v.getComponent<Recorder>(), &a);  // b is no longer found
  };
  a.recordFixed = true;
  b.recordFixed = true;
  step(0.02);  // one fixed step: b, destroyed during the updates, takes no part in it
  EXPECT_EQ(takeLog(), "a.update a.fixed b.onDisable b.onDestroy");
  // After the frame b has also left the view's list.
  EXPECT_EQ(v.components().size(), 1u);
}

TEST_F(LifecycleTest, DestroyHooksThatDestroyMoreAreHandledInTheSameFrame) {
  View& first = engine.root().createChild("first");
  View& second = engine.root().createChild("second");
  Actor& a = first.addComponent<Actor>("a", log);
  second.addComponent<Recorder>("b", log);
  // Runs during the clean-up at the end of the frame, so that clean-up has to go on until nothing
  // newly destroyed is left.
  a.onDestroyed = [&] { second.destroy(); };
  step();
  log.clear();
  first.destroy();
  step();
  // "b" was still alive during the updates and so has one; "a" was destroyed before the frame and
  // has none.
  EXPECT_EQ(takeLog(), "b.update a.onDisable a.onDestroy b.onDisable b.onDestroy");
  EXPECT_EQ(engine.root().childCount(), 0);
}

TEST_F(LifecycleTest, DestroyingAViewGivesItsSubtreeItsLastHooksParentFirst) {
  View& panel = engine.root().createChild("panel");
  View& inner = panel.createChild("inner");
  // The inner recorder is added before the panel's, yet the panel's hooks come first: the order is
  // that of the tree.
  inner.addComponent<Recorder>("i", log);
  panel.addComponent<Recorder>("p", log);
  View& hidden = panel.createChild("hidden");
  hidden.addComponent<Recorder>("h", log);
  // Hidden only after its component awoke, which is what earns it an onDestroy later.
  hidden.setActive(false);
  log.clear();
  panel.destroy();
  step();
  // The hidden one had awoken: no onDisable (already disabled), but onDestroy.
  EXPECT_EQ(takeLog(), "p.onDisable p.onDestroy i.onDisable i.onDestroy h.onDestroy");
}

TEST_F(LifecycleTest, AppPauseAndFocusReachEveryAwokenComponent) {
  View& shown = engine.root().createChild("shown");
  shown.addComponent<Recorder>("s", log);
  View& hidden = engine.root().createChild("hidden");
  hidden.addComponent<Recorder>("h", log);
  // Being hidden does not matter here, only having awoken: "h" hears every change below, while
  // "n", never shown, hears none.
  hidden.setActive(false);
  View& neverShown = engine.root().createChild("never");
  neverShown.setActive(false);
  neverShown.addComponent<Recorder>("n", log);
  Recorder& gone = shown.addComponent<Recorder>("g", log);
  // No frame runs before the checks, so "g" is destroyed but not yet cleaned up, and must already
  // be left out.
  gone.destroy();
  bool heard = false;
  engine.onAppPause([&](bool paused) { heard = paused; });
  log.clear();
  engine.pauseApp(true);
  // Pause and focus changes are delivered inside the call, without waiting for a frame.
  EXPECT_EQ(takeLog(), "s.paused h.paused");
  EXPECT_TRUE(heard);
  EXPECT_TRUE(engine.appPaused());
  engine.focusApp(false);
  EXPECT_EQ(takeLog(), "s.unfocused h.unfocused");
  engine.pauseApp(false);
  EXPECT_EQ(takeLog(), "s.resumed h.resumed");
}

TEST_F(LifecycleTest, AwakeThatHidesItsViewGetsNoOnEnable) {
  struct Hider : Recorder {
    using Recorder::Recorder;
    void awake() override {
      Recorder::awake();
      // Hides the view while addComponent is still bringing the component up, so the engine has to
      // look at the view's state again after awake, before it calls onEnable.
      view().setActive(false);
    }
  };
  View& v = engine.root().createChild("v");
  v.addComponent<Hider>("h", log);
  EXPECT_EQ(takeLog(), "h.awake");
  step();
  // No start or update, as the view is hidden, and no onDisable at any point, as the component was
  // never enabled.
  EXPECT_EQ(takeLog(), "");
}

}  // namespace
}  // namespace lantern
