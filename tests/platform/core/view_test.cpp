/*
 * Tests the view tree: path lookup, sibling order, inherited activity, reparenting, destruction
 * and component lookup. Trees are built under the engine's root by createChild(), changed through
 * the view's own methods and read back at once. Destruction has two stages: destroy() takes the
 * object out of lookups and empties its handles straight away, while the final hooks and the
 * freeing come at the end of the next step().
 */
#include "platform/core/view.h"

#include <gtest/gtest.h>

#include "core_test_util.h"

namespace lantern {
namespace {

using testing::EngineTest;
using testing::Recorder;

class ViewTest : public EngineTest {
 protected:
  std::string childNames(const View& v) const {
    std::string out;
    for (const auto& c : v.children()) out += (out.empty() ? "" : ",") + c->name();
    return out;
  }
};

TEST_F(ViewTest, FindsByPathWithSpacesAndMissesCleanly) {
  View& panel = engine.root().createChild("day panl");
  View& day1 = panel.createChild("day1");
  panel.createChild("day1");  // a second view of the same name: the first one is found
  View& deep = day1.createChild("icon");
  deep.setActive(false);  // inactive views are still found
  // Paths are relative to the view asked and leave out its own name; the engine's find() starts at
  // the root.
  EXPECT_EQ(engine.root().find("day panl/day1"), &day1);
  EXPECT_EQ(engine.find("day panl/day1/icon"), &deep);
  EXPECT_EQ(panel.find("day1/icon"), &deep);
  EXPECT_EQ(engine.find("day panl/day2"), nullptr);
  EXPECT_EQ(engine.find("day panl/day1/icon/more"), nullptr);
  EXPECT_EQ(engine.find(""), nullptr);
  EXPECT_EQ(deep.path(), "day panl/day1/icon");
}

TEST_F(ViewTest, SiblingOrderFirstLastAndIndex) {
  View& root = engine.root();
  View& a = root.createChild("a");
  View& b = root.createChild("b");
  View& c = root.createChild("c");
  root.createChild("d");
  c.setAsFirstSibling();
  EXPECT_EQ(childNames(root), "c,a,b,d");
  c.setAsLastSibling();
  EXPECT_EQ(childNames(root), "a,b,d,c");
  // The index is the final place: a is taken out, leaving b,d,c, and put back at 2.
  a.setSiblingIndex(2);
  EXPECT_EQ(childNames(root), "b,d,a,c");
  EXPECT_EQ(a.siblingIndex(), 2);
  b.setSiblingIndex(99);  // clamped
  EXPECT_EQ(childNames(root), "d,a,c,b");
  b.setSiblingIndex(-5);
  EXPECT_EQ(childNames(root), "b,d,a,c");
  EXPECT_EQ(root.child(4), nullptr);
  EXPECT_EQ(root.child(0), &b);
}

TEST_F(ViewTest, ActiveInHierarchyFollowsEveryAncestor) {
  View& a = engine.root().createChild("a");
  View& b = a.createChild("b");
  View& c = b.createChild("c");
  b.setActive(false);
  EXPECT_TRUE(a.activeInHierarchy());
  EXPECT_FALSE(b.activeInHierarchy());
  EXPECT_FALSE(c.activeInHierarchy());
  EXPECT_TRUE(c.activeSelf());
  View& late = b.createChild("late");  // created under an inactive view
  EXPECT_FALSE(late.activeInHierarchy());
  c.setActive(false);
  // Each view keeps its own flag: c, switched off meanwhile, stays hidden, while late shows with
  // its parent.
  b.setActive(true);
  EXPECT_FALSE(c.activeInHierarchy());
  EXPECT_TRUE(late.activeInHierarchy());
  // Moving under an inactive parent hides, moving out shows again.
  View& hidden = engine.root().createChild("hidden");
  hidden.setActive(false);
  late.setParent(&hidden);
  EXPECT_FALSE(late.activeInHierarchy());
  late.setParent(nullptr);  // null: the root
  EXPECT_EQ(late.parent(), &engine.root());
  EXPECT_TRUE(late.activeInHierarchy());
}

TEST_F(ViewTest, RefusesToMoveUnderItselfOrItsDescendant) {
  View& a = engine.root().createChild("a");
  View& b = a.createChild("b");
  // Either move would make a cycle cut off from the root; the call leaves the tree as it was.
  a.setParent(&b);
  a.setParent(&a);
  EXPECT_EQ(a.parent(), &engine.root());
  EXPECT_EQ(b.parent(), &a);
}

TEST_F(ViewTest, DestroyedViewLeavesTheTreeAtOnceAndIsFreedAtFrameEnd) {
  View& panel = engine.root().createChild("panel");
  View& item = panel.createChild("item");
  item.addComponent<Recorder>("item", log);
  Weak<View> weakPanel(&panel);
  Weak<View> weakItem(&item);
  // Drops anything logged while the tree was set up, so the later checks see only what destroy()
  // causes.
  log.clear();
  panel.destroy();
  EXPECT_TRUE(panel.isDestroyed());
  EXPECT_TRUE(item.isDestroyed());
  EXPECT_FALSE(weakPanel);
  EXPECT_FALSE(weakItem);
  EXPECT_EQ(engine.find("panel"), nullptr);
  EXPECT_EQ(engine.root().childCount(), 0);
  EXPECT_EQ(takeLog(), "");  // the last hooks wait for the end of the frame
  step();
  EXPECT_EQ(takeLog(), "item.onDisable item.onDestroy");
  EXPECT_EQ(engine.componentCount(), 0u);
}

TEST_F(ViewTest, ComponentLookupsSkipInactiveAndDestroyed) {
  struct Marker : Component {
    explicit Marker(int v) : value(v) {}
    int value;
  };
  View& top = engine.root().createChild("top");
  View& left = top.createChild("left");
  View& right = top.createChild("right");
  View& off = left.createChild("off");
  off.addComponent<Marker>(1);
  right.addComponent<Marker>(2);
  Marker& onTop = top.addComponent<Marker>(3);
  off.setActive(false);
  EXPECT_EQ(top.getComponentInChildren<Marker>()->value, 3);  // self first
  onTop.destroy();
  // The destroyed marker is gone from lookups at once, without a frame in between.
  EXPECT_EQ(top.getComponent<Marker>(), nullptr);
  EXPECT_EQ(top.getComponentInChildren<Marker>()->value, 2);
  // Passing true includes inactive views; left's subtree is searched before right, so the marker
  // on off wins with 1.
  EXPECT_EQ(top.getComponentInChildren<Marker>(true)->value, 1);  // depth-first, sibling order
  EXPECT_EQ(top.getComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(top.getComponentsInChildren<Marker>(true).size(), 2u);
  // The upward search starts at the view itself and accepts it though it is inactive; from left it
  // could meet only the destroyed marker on top, hence null.
  EXPECT_EQ(off.getComponentInParent<Marker>()->value, 1);
  EXPECT_EQ(left.getComponentInParent<Marker>(), nullptr);
}

TEST_F(ViewTest, ComponentKnowsItsViewInItsConstructor) {
  struct Early : Component {
    // view() has to work before the constructor finishes, so the base part must already know its
    // view when this initialiser runs.
    Early() : seen(&view()) {}
    View* seen;
  };
  View& v = engine.root().createChild("v");
  EXPECT_EQ(v.addComponent<Early>().seen, &v);
  EXPECT_EQ(&v.getComponent<Early>()->engine(), &engine);
}

TEST_F(ViewTest, ClearScreenSparesPersistentRootChildren) {
  View& screen = engine.root().createChild("Start_0");
  View& keeper = engine.root().createChild("PreLoading");
  keeper.setPersistent(true);
  // Not marked persistent itself; it survives because the root child above it is kept.
  keeper.createChild("child");
  screen.createChild("panel");
  engine.clearScreen();
  step();
  EXPECT_EQ(engine.root().childCount(), 1);
  EXPECT_EQ(engine.find("PreLoading/child")->parent(), &keeper);
  EXPECT_EQ(engine.find("Start_0"), nullptr);
}

}  // namespace
}  // namespace lantern
