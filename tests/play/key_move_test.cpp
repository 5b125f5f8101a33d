// Keys travelling between slots: through the centre after a shuffle, and in from the centre at
// the start of a level.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "play/wheel_fixture.h"

namespace lantern {
namespace {

using testing_wheel::WheelTest;

class KeyMoveTest : public WheelTest {
 protected:
  // Positions of `key` after each of `n` frames.
  std::vector<Vec2> track(const KeyParent& key, int n) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
      frame();
      out.push_back(key.view().rect().localPosition().xy());
    }
    return out;
  }
  static bool passesNear(const std::vector<Vec2>& points, Vec2 p, float tolerance = 0.01f) {
    for (Vec2 q : points) {
      if (std::abs(q.x - p.x) <= tolerance && std::abs(q.y - p.y) <= tolerance) return true;
    }
    return false;
  }
};

TEST_F(KeyMoveTest, TheFirstPlacementIsImmediateAndShowsTheKey) {
  Kthemes& k = addKey("A", {250, 10});
  EXPECT_TRUE(k.hasvalue);
  EXPECT_TRUE(k.view().activeSelf());
  EXPECT_EQ(k.view().rect().localPosition().xy(), (Vec2{250, 10}));
  EXPECT_EQ(k.lastV, (Vec2{250, 10}));
  EXPECT_FALSE(k.shuffleflag);
}

TEST_F(KeyMoveTest, AShuffleMovesTheKeyThroughTheCentreAlongBothCurves) {
  const Vec2 p{250, 10}, s{0, 260};
  Kthemes& k = addKey("A", p);
  frames(6);  // the letter's tilt is over
  const float tilt = k.view().rect().localRotationZ();
  k.rectposition(s);
  EXPECT_TRUE(k.shuffleflag);
  EXPECT_EQ(k.lastV, s);

  const std::vector<Vec2> way = track(k, 30);
  // Out: control point (p.y + p.x / 2, p.y / 2 - p.x); at u = 0.5 the key is at
  // p / 4 + q / 2 + centre / 4 = (130, -120), reached in the third 0.05 s frame.
  EXPECT_NEAR(way[2].x, 130, 0.01);
  EXPECT_NEAR(way[2].y, -120, 0.01);
  EXPECT_TRUE(passesNear(way, {0, 0}, 0));
  // In: control point (s.y + s.x / 2, s.y / 2 - s.x) = (260, 130); halfway (130, 130).
  EXPECT_TRUE(passesNear(way, {130, 130}));
  // Arrived exactly, upright again after the two opposite turns, then tilted anew.
  EXPECT_EQ(k.view().rect().localPosition().xy(), s);
  EXPECT_FALSE(k.shuffleflag);
  EXPECT_FLOAT_EQ(k.view().rect().localScale().x, 1);
  const float a = k.view().rect().localRotationZ();
  EXPECT_GE(a, -10);
  EXPECT_LE(a, 9);
  EXPECT_EQ(a, std::round(a));
  (void)tilt;
}

TEST_F(KeyMoveTest, TheKeyShrinksAndPausesAtTheCentre) {
  Kthemes& k = addKey("A", {250, 10});
  frames(6);
  k.rectposition({-250, 10});
  // 0.3 s out, then 0.1 s at the centre at three quarters size.
  int framesAtCentre = 0;
  for (int i = 0; i < 16; ++i) {
    frame();
    if (k.view().rect().localPosition().xy() == Vec2{0, 0}) {
      ++framesAtCentre;
      EXPECT_NEAR(k.view().rect().localScale().x, 0.75f, 1e-4);
      EXPECT_TRUE(k.shuffleflag);
    }
  }
  EXPECT_GE(framesAtCentre, 2);
}

TEST_F(KeyMoveTest, AMovingKeyRefusesTouches) {
  Kthemes& k = addKey("A", {250, 10});
  Kthemes& other = addKey("B", {-250, 10});
  frames(6);
  other.panduan();
  k.rectposition({0, 260});
  frame();
  k.panduan();
  EXPECT_TRUE(KeyParent::keys.empty()) << "a refused touch clears the selection";
  EXPECT_EQ(soundCount(1), 1);
  frames(20);
  k.panduan();
  EXPECT_EQ(selection(), "A");
}

TEST_F(KeyMoveTest, ANewSlotDuringAMoveStartsOverFromTheLastTarget) {
  Kthemes& k = addKey("A", {250, 10});
  frames(6);
  k.rectposition({0, 260});
  frames(3);
  k.rectposition({-250, 10});
  EXPECT_EQ(k.view().rect().localPosition().xy(), (Vec2{0, 260}));
  frames(30);
  EXPECT_EQ(k.view().rect().localPosition().xy(), (Vec2{-250, 10}));
  EXPECT_FALSE(k.shuffleflag);
}

TEST_F(KeyMoveTest, EntryWaitsThenComesOutOfTheCentre) {
  const Vec2 s{0, 260};
  Kthemes& k = addKey("A", {0, 0});          // as the level sets its keys up: at the centre...
  k.view().rect().setLocalScale({0, 0, 0});  // ...unseen
  k.DoinitActor(s);
  EXPECT_EQ(k.lastV, s);
  frames(12);  // 0.6 s: still waiting
  EXPECT_EQ(k.view().rect().localPosition().xy(), (Vec2{0, 0}));
  EXPECT_FALSE(k.shuffleflag);
  const std::vector<Vec2> way = track(k, 20);
  // Control point (s.x / 2 - s.y, s.y / 2 + s.x) = (-260, 130): halfway (-130, 130).
  EXPECT_TRUE(passesNear(way, {-130, 130}));
  EXPECT_EQ(k.view().rect().localPosition().xy(), s);
  EXPECT_FALSE(k.shuffleflag);
  EXPECT_FLOAT_EQ(k.view().rect().localScale().x, 1);
}

TEST_F(KeyMoveTest, AfterTheTurnsTheTiltIsASmallTurnNotAnotherSpin) {
  // The entry's turns add up to a whole turn back and the shuffle's to none; either way the tilt
  // that follows starts from the key's upright angle, not from a full turn away.
  struct Case {
    const char* name;
    bool entry;
  };
  const Case cases[] = {{"entry", true}, {"shuffle", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kthemes& k = addKey(c.name, {250, 10});
    frames(6);
    if (c.entry) {
      k.DoinitActor({0, 260});
    } else {
      k.rectposition({0, 260});
    }
    while (!k.shuffleflag) frame();  // the entry waits before it sets off
    while (k.shuffleflag) frame();
    for (int i = 0; i < 6; ++i) {
      frame();
      EXPECT_LE(std::abs(k.view().rect().localRotationZ()), 10) << "frame " << i;
    }
  }
}

TEST_F(KeyMoveTest, EntryRestartsFromTheLastSlot) {
  Kthemes& k = addKey("A", {250, 10});
  k.DoinitActor({0, 260});
  frames(15);  // moving now
  k.DoinitActor({-250, 10});
  EXPECT_EQ(k.view().rect().localPosition().xy(), (Vec2{0, 260}));
  EXPECT_FALSE(k.shuffleflag);  // waiting again
  frames(30);
  EXPECT_EQ(k.view().rect().localPosition().xy(), (Vec2{-250, 10}));
}

TEST_F(KeyMoveTest, AKeyHiddenMidMoveIsNotLeftRefusingTouches) {
  // Back to the pool in the middle of a shuffle, then dealt to the next level without a move.
  Kthemes& k = addKey("A", {250, 10});
  frames(6);
  k.rectposition({0, 260});
  frame();
  k.hasvalue = false;
  k.view().setActive(false);
  frame();
  k.rectposition({-250, 10});
  EXPECT_FALSE(k.shuffleflag);
  k.panduan();
  EXPECT_EQ(selection(), "A");
}

}  // namespace
}  // namespace lantern
