// Touching the wheel: which touches select, back-track or are refused, and what the path and the
// preview show meanwhile.
#include <gtest/gtest.h>

#include <cmath>

#include "play/tishi.h"
#include "play/wheel_fixture.h"
#include "shell/tanchuang.h"

namespace lantern {
namespace {

using testing_wheel::WheelTest;

class KeyTouchTest : public WheelTest {
 protected:
  void SetUp() override {
    WheelTest::SetUp();
    fourKeys();
    frame();
  }
  // A finger down on the first key of `letters`, then sliding over the others, one frame each.
  void swipe(const std::string& letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const Vec2 p = at(key(letters[i]));
      if (i == 0) {
        input_.pointerDown(p);
      } else {
        input_.pointerMove(p + Vec2{40, 0});  // off-centre: still on the key
        frame();
        input_.pointerMove(p);
      }
      frame();
    }
  }
  Kthemes& key(char letter) { return *keys_[static_cast<std::size_t>(letter - 'A')]; }
};

TEST_F(KeyTouchTest, SlidingBackOntoTheKeyBeforeTheLastTakesTheLastAway) {
  struct Case {
    const char* swipe;
    const char* selected;
    int keySounds;  // every touch that got past the refusals, repeats included
  };
  const Case cases[] = {
      {"ABCB", "AB", 4},                       // back onto B: C leaves
      {"ABCA", "ABC", 4},                      // A is not the key before the last: nothing changes
      {"ABA", "A", 3},     {"ABCBA", "A", 5},  // back-tracking twice
      {"ABCBC", "ABC", 5},                     // and forward again
      {"ABCD", "ABCD", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swipe);
    PlaySound::Psound.played.clear();
    swipe(c.swipe);
    EXPECT_EQ(selection(), c.selected);
    EXPECT_EQ(soundCount(1), c.keySounds);
    // The path holds the selected keys, then the finger.
    const auto& anchors = path_->anchorPointsList;
    ASSERT_EQ(anchors.size(), selection().size() + 1);
    for (std::size_t i = 0; i < KeyParent::keys.size(); ++i) {
      EXPECT_EQ(anchors[i], Vec3(KeyParent::keys[i]->view().rect().localPosition().xy(), -10));
    }
    EXPECT_EQ(xText_->str, std::optional<std::string>(c.selected));
    // Let go far from the wheel; the level core clears the selection.
    input_.pointerUp({0, -900});
    frame();
    EXPECT_TRUE(KeyParent::keys.empty());
    EXPECT_TRUE(path_->anchorPointsList.empty());
    frames(20);  // the rejected word's shake ends
  }
}

TEST_F(KeyTouchTest, ReenteringASelectedKeyPlaysTheSoundButChangesNothing) {
  key('A').panduan();
  KeyParent::press = true;
  key('B').panduan();
  key('B').panduan();
  EXPECT_EQ(selection(), "AB");
  EXPECT_EQ(soundCount(1), 3);
}

TEST_F(KeyTouchTest, SelectedKeysAreTintedAndEnlargedReleasedKeysRestored) {
  key('A').panduan();
  key('B').panduan();
  EXPECT_EQ(key('B').btn->color(), Kthemes::kPressedTint);
  EXPECT_FLOAT_EQ(key('B').view().rect().localScale().x, 1.05f);
  key('A').panduan();  // back-track: B is released
  EXPECT_EQ(key('B').btn->color(), Color::white());
  EXPECT_FLOAT_EQ(key('B').view().rect().localScale().x, 1.0f);
  EXPECT_EQ(selection(), "A");
}

TEST_F(KeyTouchTest, ClearReleasesEveryKeyButThePreviewKeepsTheWholeWord) {
  swipe("DCB");
  ASSERT_EQ(selection(), "DCB");
  key('A').clear();
  EXPECT_TRUE(KeyParent::keys.empty());
  EXPECT_TRUE(path_->anchorPointsList.empty());
  EXPECT_TRUE(path_->curvePoints().empty());
  EXPECT_EQ(xText_->str, std::optional<std::string>("DCB"));
  for (Kthemes* k : keys_) EXPECT_EQ(k->btn->color(), Color::white());
}

TEST_F(KeyTouchTest, RefusedTouchesClearTheSelectionWithoutASound) {
  struct Case {
    const char* name;
    bool mask, bonusPanel, moving, tutorialKey;
    bool accepted;
  };
  const Case cases[] = {
      {"nothing in the way", false, false, false, false, true},
      {"a panel's mask is shown", true, false, false, false, false},
      {"the bonus panel is open", false, true, false, false, false},
      {"the key is moving", false, false, true, false, false},
      {"mask shown, swipe tutorial key", true, false, false, true, true},
      {"bonus panel, swipe tutorial key", false, true, false, true, true},
      {"moving tutorial key", false, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    key('A').clear();
    key('A').panduan();  // A selected before the refusal comes into play
    PlaySound::Psound.played.clear();
    mask_->setActive(c.mask);
    ShareClass::Epanlf = c.bonusPanel;
    key('B').shuffleflag = c.moving;
    key('B').huacflag = c.tutorialKey;
    key('B').panduan();
    EXPECT_EQ(selection(), c.accepted ? "AB" : "");
    EXPECT_EQ(soundCount(1), c.accepted ? 1 : 0);
    mask_->setActive(false);
    ShareClass::Epanlf = false;
    key('B').shuffleflag = false;
    key('B').huacflag = false;
  }
}

TEST_F(KeyTouchTest, TheKeyToolIgnoresKeysWithoutCount) {
  KeyParent::buykey = true;
  key('A').NuminG(0);
  key('B').NuminG(2);
  key('A').panduan();
  EXPECT_EQ(selection(), "");
  EXPECT_EQ(soundCount(1), 0);
  key('B').panduan();
  EXPECT_EQ(selection(), "B");
}

TEST_F(KeyTouchTest, AnAdOverTheScreenSwallowsPresses) {
  tanchuang::isADcovering = [] { return true; };
  input_.pointerDown(at(key('A')));
  frame();
  EXPECT_EQ(selection(), "");
  EXPECT_EQ(soundCount(1), 0);
  tanchuang::isADcovering = nullptr;
  input_.pointerMove(at(key('B')));
  frame();
  // The level core saw the finger go down, so sliding on selects.
  EXPECT_EQ(selection(), "B");
  tanchuang::isADcovering = [] { return true; };
  input_.pointerMove(at(key('C')));
  frame();
  EXPECT_EQ(selection(), "B");
  tanchuang::isADcovering = nullptr;
}

TEST_F(KeyTouchTest, SlidingOntoAKeyWithoutAFingerDownDoesNothing) {
  KeyParent::press = false;
  key('B').onTouchEnteredWhileHeld(PointerEvent{});
  EXPECT_EQ(selection(), "");
  key('B').onTouchPressed(PointerEvent{});
  EXPECT_TRUE(KeyParent::press);
  EXPECT_EQ(selection(), "B");
}

TEST_F(KeyTouchTest, ANewSwipeEndsTheToast) {
  // The first key of a swipe finishes the toast at once; later keys leave it alone.
  View& toastView = engine_.root().createChild("toast");
  tishi& toast = toastView.addComponent<tishi>();
  toast.setText(0);
  frame();
  ASSERT_TRUE(toastView.activeSelf());
  key('A').panduan();
  frame();
  EXPECT_FALSE(toastView.activeSelf());
  toast.setText(0);
  frame();
  key('B').panduan();
  frame();
  EXPECT_TRUE(toastView.activeSelf());
  EXPECT_EQ(selection(), "AB");
}

TEST_F(KeyTouchTest, ThePathFollowsTheHeldFingerInPanelCoordinates) {
  panel_->rect().setLocalPosition({100, -200, 0});
  frame();
  input_.pointerDown(at(key('A')));
  frame();
  input_.pointerMove({300, 300});
  frame();
  ASSERT_EQ(path_->anchorPointsList.size(), 2u);
  EXPECT_EQ(path_->anchorPointsList[1], (Vec3{200, 500, 0}));
  EXPECT_EQ(path_->curvePoints().size(), 50u);
  // A second finger freezes the path.
  input_.pointerDown({-300, 300}, 1);
  input_.pointerMove({0, 0});
  frame();
  EXPECT_EQ(path_->anchorPointsList[1], (Vec3{200, 500, 0}));
}

TEST_F(KeyTouchTest, AKeyStartingInAScreenEmptiesTheSelection) {
  key('A').panduan();
  ASSERT_EQ(selection(), "A");
  addKey("E", {0, 0});
  frame();
  EXPECT_TRUE(KeyParent::keys.empty());
}

TEST_F(KeyTouchTest, ADestroyedKeyLeavesTheSelection) {
  key('A').panduan();
  key('B').panduan();
  key('B').view().destroy();
  frame();
  EXPECT_EQ(selection(), "A");
}

class KthemesLookTest : public WheelTest {};

TEST_F(KthemesLookTest, SevenKeysAreSmallerWithSmallerTouchAreas) {
  struct Case {
    int keySize;
    float scale, area;
  };
  const Case cases[] = {{7, 0.9f, 130}, {6, 0.95f, 190}, {3, 0.95f, 190}, {5, 0.95f, 190}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keySize);
    KeyParent::keySize = c.keySize;
    Kthemes& k = addKey("Q", {0, 0});
    EXPECT_FLOAT_EQ(k.view().rect().localScale().x, c.scale);
    EXPECT_EQ(k.view().rect().rectSize(), (Vec2{c.area, c.area}));
    // A touch just inside the area counts, one just outside does not.
    EXPECT_TRUE(k.contains(at(k) + Vec2{c.area * c.scale / 2 - 2, 0}));
    EXPECT_FALSE(k.contains(at(k) + Vec2{c.area * c.scale / 2 + 2, 0}));
    k.view().destroy();
    keys_.pop_back();
    scene_->keylist.pop_back();
  }
}

TEST_F(KthemesLookTest, KeyToolLookTintsOrRestores) {
  Kthemes& k = addKey("Q", {0, 0});
  k.keySetForbuy(true);
  EXPECT_EQ(k.btn->color(), Kthemes::kPressedTint);
  k.keySetForbuy(false);
  EXPECT_EQ(k.btn->color(), Color::white());
}

TEST_F(KthemesLookTest, GivingALetterTiltsTheKeyAtRandom) {
  Kthemes& k = addKey("Q", {0, 0});
  EXPECT_TRUE(k.tz);
  frames(5);  // the 0.2 s tilt
  const float a = k.view().rect().localRotationZ();
  EXPECT_GE(a, -10);
  EXPECT_LE(a, 9);
  EXPECT_EQ(a, std::round(a));
}

}  // namespace
}  // namespace lantern
