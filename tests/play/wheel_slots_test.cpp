// Wheel slots on their circle, the shuffle that deals them out, and the hint cursor's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "play/point.h"
#include "state/generalfunction.h"

namespace lantern {
namespace {

// Checks the slot layout three ways: the exact order when no engine is set, the same set of places
// when one is, and the full range of orders under a fixed seed. The wheel tests start from an
// empty Platform and put a local engine in it only when they want a shuffle, since InitPosition
// deals from that engine. The case table lists unshuffled slots, so shuffled wheels are compared
// through sorted(). The Point test stands apart and needs no engine.
const float kSin120 = std::sin(2 * kPi / 3);

struct SlotCase {
  int num;
  float radius;
  std::vector<Vec2> expected;  // before the shuffle, slot order
};

class WheelSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::resetStatics();
    platform() = Platform{};
  }
  void TearDown() override { platform() = Platform{}; }

  // The size check returns from this helper before a short list could be indexed past its end; the
  // calling test itself carries on.
  static void expectSlots(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3) << "slot " << i;
      EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3) << "slot " << i;
    }
  }
  // The slots as a sorted list, so a shuffled wheel compares with its unshuffled slots.
  static std::vector<Vec2> sorted(std::vector<Vec2> v) {
    // Rounding to three decimals lets the lists be compared exactly: 216.50635 becomes 216.506. It
    // also stops tiny errors in x from deciding the order of slots that share x = 0.
    for (Vec2& p : v) p = {std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000};
    std::sort(v.begin(), v.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return v;
  }
};

// For three slots of radius 250 the second lies 120 degrees on: x = 250 * 0.866 = 216.5 and y = 10
// + 250 * (-0.5) = -115.
const std::vector<SlotCase> kSlotCases = {
    // Odd counts start at the top, even counts at the left; slots go clockwise, 10 units up.
    {3, 250, {{0, 260}, {250 * kSin120, -115}, {-250 * kSin120, -115}}},
    {4, 250, {{-250, 10}, {0, 260}, {250, 10}, {0, -240}}},
    {2, 100, {{-100, 10}, {100, 10}}},
    {1, 250, {{0, 260}}},
};

TEST_F(WheelSlotsTest, SlotsSitOnTheCircleInClockwiseOrderWithoutAShuffle) {
  // No engine: nothing to draw the shuffle from, so the slots keep the order they were made in.
  for (const SlotCase& c : kSlotCases) {
    SCOPED_TRACE(c.num);
    Generalfunction g;
    g.InitPosition(c.num, c.radius);
    EXPECT_EQ(g.vnum, c.num);
    expectSlots(g.position, c.expected);
  }
}

TEST_F(WheelSlotsTest, AShuffledWheelHoldsTheSameSlots) {
  FakeClock clock;
  Engine engine(clock);
  platform().engine = &engine;
  for (const SlotCase& c : kSlotCases) {
    SCOPED_TRACE(c.num);
    Generalfunction g;
    g.InitPosition(c.num, c.radius);
    EXPECT_EQ(sorted(g.position), sorted(c.expected));
  }
  // Seven slots have no table entry, so only their distance from the centre (0, 10) is checked,
  // not their spacing.
  Generalfunction seven;
  seven.InitPosition(7, 250);
  ASSERT_EQ(seven.position.size(), 7u);
  for (Vec2 p : seven.position) EXPECT_NEAR(std::hypot(p.x, p.y - 10), 250, 1e-3);
}

TEST_F(WheelSlotsTest, ShuffleDealsEveryOrderAndRepeatsUnderTheSameSeed) {
  FakeClock clock;
  Engine engine(clock);
  platform().engine = &engine;
  engine.seed(7);
  Generalfunction g;
  g.InitPosition(3, 250);
  // This order is already shuffled once; it serves only to number the slots, so each later order
  // becomes a list of indices such as 2, 0, 1.
  const std::vector<Vec2> base = g.position;
  std::vector<std::vector<Vec2>> orders;
  std::set<std::vector<int>> seen;
  for (int i = 0; i < 200; ++i) {
    g.suiji();
    orders.push_back(g.position);
    std::vector<int> order;
    for (Vec2 p : g.position) {
      order.push_back(static_cast<int>(std::find(base.begin(), base.end(), p) - base.begin()));
    }
    seen.insert(order);
  }
  EXPECT_EQ(seen.size(), 6u) << "every order of three slots comes up";

  // InitPosition draws from the generator too, so the replay seeds first and repeats the same
  // calls, or the two sequences would drift apart.
  engine.seed(7);
  Generalfunction again;
  again.InitPosition(3, 250);
  for (const auto& expected : orders) {
    again.suiji();
    EXPECT_EQ(again.position, expected);
  }
}

TEST_F(WheelSlotsTest, ARadiusOfZeroKeepsTheCircleOfTheSameCount) {
  FakeClock clock;
  Engine engine(clock);
  platform().engine = &engine;
  Generalfunction g;
  g.InitPosition(4, 250);
  g.InitPosition(4, 0);  // only reshuffles
  // Index 1 is the four-slot case, so this line depends on the order of the table.
  EXPECT_EQ(sorted(g.position), sorted(kSlotCases[1].expected));
  g.InitPosition(2, 0);  // a new count is computed, on a circle of radius 0
  // With radius 0 both slots fall on the centre, which keeps its offset of 10.
  expectSlots(sorted(g.position), {{0, 10}, {0, 10}});
  EXPECT_EQ(g.vnum, 2);
}

TEST(PointTest, OrdersByXThenYAndHashesXorY) {
  struct Case {
    Point a, b;
    bool less, greater, equal;
  };
  const Case cases[] = {
      {{1, 5}, {2, 0}, true, false, false}, {{2, 0}, {1, 5}, false, true, false},
      {{3, 1}, {3, 2}, true, false, false}, {{3, 2}, {3, 1}, false, true, false},
      {{4, 4}, {4, 4}, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a.x << "," << c.a.y << " vs " << c.b.x << "," << c.b.y);
    EXPECT_EQ(c.a < c.b, c.less);
    EXPECT_EQ(c.a > c.b, c.greater);
    EXPECT_EQ(c.a == c.b, c.equal);
  }
  EXPECT_EQ(std::hash<Point>{}(Point{6, 3}), static_cast<std::size_t>(6 ^ 3));
  // {1, 0} and {0, 1} share the hash 1 but stay apart by equality; the repeated {1, 0} is dropped,
  // leaving three of four.
  std::unordered_set<Point> cursors{{0, 0}, {1, 0}, {0, 1}, {1, 0}};
  EXPECT_EQ(cursors.size(), 3u);
}

}  // namespace
}  // namespace lantern
