// The back key, the pause and shuffle buttons, the toast, the bonus glow and the cell's looks.
#include <gtest/gtest.h>

#include "platform/anim/tween.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/particle_effect.h"
#include "play/key_parent.h"
#include "play/vthemes.h"
#include "play_test_support.h"
#include "shell/tanchuang.h"
#include "state/share_event.h"

namespace lantern::testing {
namespace {

// Drives the level screen with simulated touches, key presses and frames, and checks the sounds
// played, the panels asked for and the state of the views. The tests build the screen with
// buildScreen first and, where cells matter, lay words out with setUpBoard before reading them
// from valuearr. Touches and the back key are followed by frame() before their effect is read,
// while the pause and shuffle handlers are called directly and checked at once. Tables of cases
// feed the parameterised tests, and BackPanel counts the back calls that reach an open panel.
struct BackPanel : tanchuang {
  int backs = 0;
  void tyback() override { ++backs; }
};

struct BackCase {
  const char* name;
  bool panelOpen, adCovers, fingerDown, levelComplete;
  bool pauseOpens;  // sound 0 and the "Pause" panel asked for
  // Expected tyback calls; compared only in the cases that open a panel.
  int panelBacks;
};

class BackKeyTest : public PlayTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, RoutedByWhatCoversTheLevel) {
  const BackCase& c = GetParam();
  GameScene& s = buildScreen();
  setUpBoard({"ACT", "CAT"});
  BackPanel* panel = nullptr;
  if (c.panelOpen) {
    s.MaskPanel->setActive(true);
    View& v = s.MaskPanel->createChild("panel");
    panel = &v.addComponent<BackPanel>();
  }
  if (c.adCovers) tanchuang::isADcovering = [] { return true; };
  s.sucflag = c.levelComplete;
  // The touch gets a frame of its own, so the finger is already down when the back key arrives.
  if (c.fingerDown) {
    input_.pointerDown({0, 0});
    frame();
  }
  // Drops whatever building the screen and touching it played, so the comparison below sees the
  // back key's sounds alone.
  sounds().clear();
  input_.backPressed();
  frame();
  const bool pauseAsked =
      std::count(tanchuang::tcNamelist().begin(), tanchuang::tcNamelist().end(), "Pause") > 0;
  EXPECT_EQ(pauseAsked, c.pauseOpens);
  EXPECT_EQ(sounds(), c.pauseOpens ? std::vector<int>{0} : std::vector<int>{});
  if (panel) {
    EXPECT_EQ(panel->backs, c.panelBacks);
  }
}

// The ad and finger cases open a panel as well: zero tyback calls then prove that the key was
// swallowed, not merely that there was nothing to close.
INSTANTIATE_TEST_SUITE_P(
    Keys, BackKeyTest,
    ::testing::Values(BackCase{"PausesThePlayingLevel", false, false, false, false, true, 0},
                      BackCase{"ClosesOnlyTheOpenPanel", true, false, false, false, false, 1},
                      BackCase{"NothingWhenTheLevelIsComplete", false, false, false, true, false,
                               0},
                      BackCase{"NothingUnderAnAd", true, true, false, false, false, 0},
                      BackCase{"NothingWhileAFingerIsDown", true, false, true, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A key left in KeyParent::keys stands for a swipe in progress. The refused press is dropped, not
// postponed: after the list is emptied a second call is needed, and it leaves exactly one sound
// and one "Pause".
TEST_F(PlayTest, PauseWaitsForTheSwipeToEnd) {
  GameScene& s = buildScreen();
  KeyParent* key = &engine_.root().createChild("key").addComponent<KeyParent>();
  KeyParent::keys.push_back(key);
  s.Pausebtn();
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(tanchuang::tcNamelist().empty());
  KeyParent::keys.clear();
  s.Pausebtn();
  EXPECT_EQ(sounds(), std::vector<int>{0});
  EXPECT_EQ(tanchuang::tcNamelist(), std::vector<std::string>{"Pause"});
}

TEST_F(PlayTest, ShuffleIgnoresASecondFingerAndOtherwiseSendsKeysToTheNewSlots) {
  GameScene& s = buildScreen();
  Generalfunction& g = Generalfunction::instance();
  // Makes the three slots that the keys below are placed on, one key per slot.
  g.InitPosition(3, 250);
  for (int i = 0; i < 3; ++i) {
    View& v = s.vkarry->KeyPanel->createChild("key" + std::to_string(i));
    KeyParent& k = v.addComponent<KeyParent>();
    k.rectposition(g.position[i]);
    s.keylist.push_back(&k);
  }
  frame();
  input_.pointerDown({-300, 0}, 0);
  input_.pointerDown({300, 0}, 1);
  frame();
  // A copy, because the shuffle works on g.position itself; a reference would compare the list
  // with itself and hide a change.
  const std::vector<Vec2> before = g.position;
  s.shuffle();
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(g.position, before);
  input_.pointerUp({-300, 0}, 0);
  input_.pointerUp({300, 0}, 1);
  frame();
  s.shuffle();
  EXPECT_EQ(sounds(), (std::vector<int>{0, 6}));
  // Key i must head for slot i of the list as it stands after the shuffle, so keylist and
  // g.position have to stay in the same order.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.keylist[i]->lastV, g.position[i]) << i;
}

// With frames of 10 ms, 100 frames cover the full second at alpha 1, 25 more reach the middle of
// the fade, and the last 25 end it. The tolerance of 0.26 around 0.5 leaves room for a fade that
// is not linear.
TEST_F(PlayTest, ToastShowsForASecondFadesForHalfASecondAndHides) {
  buildScreen();
  tishi& t = *tishi::single;
  EXPECT_FALSE(t.view().activeSelf());  // hidden once created
  t.setText(0);
  EXPECT_TRUE(t.view().activeSelf());
  EXPECT_EQ(t.text->text(), "Wrong Word Length!");
  frames(100);
  EXPECT_NEAR(t.group->alpha(), 1, 1e-4);
  frames(25);
  EXPECT_NEAR(t.group->alpha(), 0.5f, 0.26f);
  EXPECT_LT(t.group->alpha(), 1);
  EXPECT_TRUE(t.view().activeSelf());
  frames(25);
  EXPECT_FALSE(t.view().activeSelf());
  // Alpha is back at 1 while the toast is hidden; otherwise the next message would start out
  // invisible.
  EXPECT_EQ(t.group->alpha(), 1);
}

// At 20 frames the toast is still in its first second, so oncomplete has to cut the wait short and
// leave the same end state as a finished fade: hidden, with alpha 1.
TEST_F(PlayTest, ANewSwipeEndsAVisibleToastAtOnce) {
  buildScreen();
  tishi& t = *tishi::single;
  t.setText(2);
  frames(20);
  t.oncomplete();
  EXPECT_FALSE(t.view().activeSelf());
  EXPECT_EQ(t.group->alpha(), 1);
}

TEST_F(PlayTest, BonusGlowFollowsThePendingReward) {
  GameScene& s = buildScreen();
  EXPECT_FALSE(s.BonusYing->activeSelf());
  ShareEvent::BonusCollected();
  EXPECT_TRUE(s.BonusYing->activeSelf());
  s.SetBonusYingDisable();
  EXPECT_FALSE(s.BonusYing->activeSelf());
  s.view().destroy();
  frame();
  ShareEvent::BonusCollected();  // the destroyed screen no longer listens
  // An empty listener list shows that the handler was removed with the screen. One left behind
  // would be called on a destroyed object.
  EXPECT_EQ(ShareEvent::bonusCollectEvent.size(), 0u);
}

struct LookCase {
  const char* name;
  std::string letter;
  int type;
  Color colour;
  std::string value;
};

class CellLookTest : public PlayTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(CellLookTest, StateSetsTheLetterColour) {
  const LookCase& c = GetParam();
  buildScreen();
  setUpBoard({"ACT", "CAT"});
  auto* cell = dynamic_cast<Vthemes*>(scene().valuearr[0][0]);
  ASSERT_NE(cell, nullptr);
  // Start from a shown letter with its star on, so that each case has to change or keep something
  // instead of matching a fresh cell's defaults.
  cell->setValue("Q", 2);
  cell->setxing();
  cell->setValue(c.letter, c.type);
  EXPECT_EQ(cell->valueim->color(), c.colour);
  EXPECT_EQ(cell->value, c.value);
  EXPECT_EQ(cell->Vtype, c.type);
  // A letter takes the star away, while an empty one leaves it on, even for type 3, which ignores
  // the empty letter and keeps "Q".
  EXPECT_EQ(cell->xingpanl->activeSelf(), c.letter.empty());
}

INSTANTIATE_TEST_SUITE_P(
    States, CellLookTest,
    ::testing::Values(LookCase{"Shown", "A", 2, Color{1, 1, 1, 1}, "A"},
                      LookCase{"Hinted", "A", 1, Color{1, 1, 1, 0.5f}, "A"},
                      LookCase{"Empty", "", 0, Color{0, 0, 0, 0}, ""},
                      // Reserved keeps the look it had until the fill shows the letter.
                      LookCase{"Reserved", "", 3, Color{1, 1, 1, 1}, "Q"}),
    [](const auto& info) { return std::string(info.param.name); });

// The star and the sparkle are scaled against a cell of 190 and the frame against 120: size 95
// gives 0.5 for the first two and about 0.79 for the frame, which is scaled even while hidden.
TEST_F(PlayTest, CellSizeScalesStarFrameAndSparkle) {
  buildScreen();
  setUpBoard({"ACT", "CAT"});
  WordParent* cell = scene().valuearr[0][0];
  cell->kuanforyd(1);
  cell->setSize(95);
  EXPECT_EQ(cell->view().rect().sizeDelta(), (Vec2{95, 95}));
  EXPECT_NEAR(cell->xingpanl->rect().localScale().x, 95.0f / 190, 1e-5);
  EXPECT_NEAR(cell->liziobj->view().rect().localScale().z, 95.0f / 190, 1e-5);
  EXPECT_NEAR(cell->kuang->view().rect().localScale().x, 95.0f / 120, 1e-5);
  EXPECT_FALSE(cell->kuang->view().activeSelf());
  // Set before setSize, which reads it. A themed cell comes out larger than asked: for 172 the
  // sizes cancel to 190 * 61 / 60, about 193.17.
  cell->istheme = true;
  cell->setSize(172);
  EXPECT_NEAR(cell->view().rect().sizeDelta().x, 172 * 190.0f / 172 * 61.0f / 60, 1e-3);
}

// The letter must grow in proportion to the cell. A fixed margin would fail here: 10 units on each
// side leave 152/172 = 0.88 of a large cell but only 28/48 = 0.58 of a small one.
TEST_F(PlayTest, TheLetterTakesTheSameShareOfSmallAndLargeCells) {
  buildScreen();
  setUpBoard({"ACT", "CAT"});
  WordParent* cell = scene().valuearr[0][0];
  ASSERT_NE(cell->imgTrans, nullptr);
  std::vector<float> shares;
  for (float size : {172.0f, 95.0f, 48.0f}) {
    cell->setSize(size);
    shares.push_back(cell->imgTrans->rect().rectSize().y / cell->view().rect().rectSize().y);
  }
  EXPECT_GT(shares[0], 0.8f);
  EXPECT_NEAR(shares[1], shares[0], 1e-4);
  EXPECT_NEAR(shares[2], shares[0], 1e-4) << "the small cells of a long board";
}

TEST_F(PlayTest, CellsReportTheirPointerEventsToTheirListeners) {
  buildScreen();
  setUpBoard({"ACT", "CAT"});
  WordParent* cell = scene().valuearr[1][0];
  // Cells can come from the pool at scale 0, where they cover no area for a touch to hit.
  cell->view().rect().setLocalScale({1, 1, 1});
  int downs = 0, ups = 0, clicks = 0;
  cell->onPointerDown.subscribe([&] { ++downs; });
  cell->onPointerUp.subscribe([&] { ++ups; });
  cell->onPointerClick.subscribe([&] { ++clicks; });
  const Vec2 at = canvasCentre(cell->view());
  input_.pointerDown(at);
  frame();
  input_.pointerUp(at);
  frame();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);
  // After this the same tap reaches no listener, so the click count stays at 1.
  cell->ClearEvent();
  input_.pointerDown(at);
  frame();
  input_.pointerUp(at);
  frame();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace lantern::testing

namespace lantern::testing {
namespace {

struct RowCase {
  bool column;
  Vec2 third;  // where the third cell of a word starting at (100, -200) with size 80 goes
};

class WordRowTest : public PlayTest, public ::testing::WithParamInterface<RowCase> {};

// The step is the size plus a tenth of it, 80 + 8 = 88, and the third cell lies two steps from the
// first: x = 100 + 176 = 276 in a row, y = -200 - 176 = -376 in a column, which runs downwards.
TEST_P(WordRowTest, CellsStepByATenthOfACellGap) {
  buildScreen();
  setUpBoard({"TACT", "CAT"});
  // The board orders its words by length, so TACT comes after CAT although it was given first.
  auto& cells = scene().valuearr[1];  // TACT
  Generalfunction::instance().Vpailie(cells, 100, -200, 80, GetParam().column);
  EXPECT_EQ(cells[0]->view().rect().anchoredPosition(), (Vec2{100, -200}));
  const Vec2 third = cells[2]->view().rect().anchoredPosition();
  EXPECT_NEAR(third.x, GetParam().third.x, 1e-3);
  EXPECT_NEAR(third.y, GetParam().third.y, 1e-3);
  EXPECT_EQ(cells[2]->PosX, third.x);
  EXPECT_EQ(cells[3]->view().rect().sizeDelta(), (Vec2{80, 80}));
  // Moves the cell away so that resetPosition has to bring it back from the place Vpailie stored,
  // which must match exactly.
  cells[2]->view().rect().setAnchoredPosition({0, 0});
  cells[2]->resetPosition();
  EXPECT_EQ(cells[2]->view().rect().anchoredPosition(), third);
}

INSTANTIATE_TEST_SUITE_P(Words, WordRowTest,
                         ::testing::Values(RowCase{false, {100 + 2 * 88, -200}},
                                           RowCase{true, {100, -200 - 2 * 88}}));

}  // namespace
}  // namespace lantern::testing
