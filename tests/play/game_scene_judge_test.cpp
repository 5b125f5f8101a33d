// Judging released swipes: each outcome's sounds, toast, shakes and miss count, in one table.
#include <gtest/gtest.h>

#include "aids/hintshake_p.h"
#include "platform/anim/tween.h"
#include "aids/hintyd.h"
#include "aids/huaci_yd.h"
#include "play/key_parent.h"
#include "play_test_support.h"
#include "shell/language_service.h"
#include "shell/tanchuang.h"
#include "state/share_event.h"

namespace lantern::testing {
namespace {

// Feeds spelled words to the level screen through release() and checks how they are judged:
// sounds, toast, shakes, the miss count cuowunum and the found list vstrF. The table runs one
// swipe per case on the same three-word board, after any words and settings the case needs first.
// The later tests follow what a single swipe cannot show: a word on two rows, the path from the
// last word through its fill to the success panel, swipes under the mask, and swipes cut off by an
// app pause. A word enters vstrF as soon as it is judged, but vfnum counts it only after its cells
// have filled.
struct JudgeCase {
  const char* name;
  // The defaults let a case name only what differs from a silent, feedback-free swipe. Designated
  // initializers must follow the order of declaration, so moving a field here can break the cases
  // below.
  std::vector<std::string> foundFirst = {};  // judged before the swipe under test
  std::vector<std::string> freshBonus = {};
  std::vector<std::string> oldBonus = {};
  bool hintGuideDue = false;
  bool guideBuilt = true;  // the hint guide's panel is part of the build
  bool swipeTutorial = false;
  std::string swipe = {};
  // What the swipe under test gives.
  std::vector<int> sounds = {};
  int toast = -1;  // the message type shown, -1 none
  bool previewShakes = false;
  bool foundShakes = false;  // the cells of the word found before
  int misses = 0;            // cuowunum after the swipe, starting from 3
  int hintGuides = 0;
  std::vector<std::string> found = {};  // vstrF after the swipe
};

class JudgeTest : public PlayTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(JudgeTest, OutcomeOfTheReleasedWord) {
  const JudgeCase& c = GetParam();
  GameScene& s = buildScreen();
  setUpBoard({"TACT", "CAT", "ACT"});
  epanl_->fresh = c.freshBonus;
  epanl_->old = c.oldBonus;
  // Together with an unset "HintGuide1_0", this finish count makes the hint guide due at the next
  // miss.
  if (c.hintGuideDue) prefs_->setInt(ShareClass::FINISHNUM(), 2);
  hintyd::built = c.guideBuilt;
  huaciYd::syd = c.swipeTutorial;
  for (const std::string& w : c.foundFirst) release(w);
  frames(100);  // earlier fills and shakes are over
  // Starting from 3 keeps the outcomes apart: 4 is a miss, 0 a reset and 3 an untouched count.
  // From 0, a reset would look like no change.
  HintshakeP::cuowunum = 3;
  sounds().clear();

  release(c.swipe);

  EXPECT_EQ(sounds(), c.sounds);
  View& toast = tishi::single->view();
  EXPECT_EQ(toast.activeSelf(), c.toast >= 0);
  if (c.toast >= 0) {
    const std::string key = c.toast == 0 ? "Wrong Word Length!" : "Duplicate Bonus  Word!";
    EXPECT_EQ(tishi::single->text->text(), LanguageService::Instance().GetStringByKey(key, ""));
    // A key missing from the language table yields the empty default on both sides of the
    // comparison above, which would then pass; this catches it.
    EXPECT_FALSE(tishi::single->text->text().empty());
  }
  EXPECT_EQ(s.xText->shake().isActive(), c.previewShakes);
  // Without a shake the preview must be hidden and emptied right away. With one, the letters stay
  // for the shake, so they are not checked here.
  if (!c.previewShakes) {
    EXPECT_FALSE(s.xText->rect->activeSelf());
    EXPECT_TRUE(!s.xText->str || s.xText->str->empty());
  }
  const int catRow = 1;  // ACT, CAT, TACT
  EXPECT_EQ(isTweening(s.valuearr[catRow][0]->view()), c.foundShakes);
  EXPECT_EQ(HintshakeP::cuowunum, c.misses);
  EXPECT_EQ(hintyd::requests, c.hintGuides);
  EXPECT_EQ(s.vstrF, c.found);
}

// AT has two letters and fits no word on the board, so it is a wrong length; CTA has a fitting
// length but is no word, so it gets no toast. Repeating a board word or a bonus word is a miss
// too, 3 to 4, with sound 8 instead of 7. A board word or a new bonus word resets the count to 0.
// One letter or none is dropped without sound or miss. During the swipe tutorial a wrong length
// loses only its toast.
INSTANTIATE_TEST_SUITE_P(
    Swipes, JudgeTest,
    ::testing::Values(
        JudgeCase{.name = "WrongLength",
                  .swipe = "AT",
                  .sounds = {7},
                  .toast = 0,
                  .previewShakes = true,
                  .misses = 4},
        // This screen has no hint button: the guide is asked for, cannot open, and the miss
        // keeps its feedback (on the level screen it opens instead, see the hint guide tests).
        JudgeCase{.name = "WrongLengthWhileHintGuideDueWithoutAHintButton",
                  .hintGuideDue = true,
                  .swipe = "AT",
                  .sounds = {7},
                  .toast = 0,
                  .previewShakes = true,
                  .misses = 4,
                  .hintGuides = 1},
        JudgeCase{.name = "WrongLengthWhileTheHintGuideIsNotBuilt",
                  .hintGuideDue = true,
                  .guideBuilt = false,
                  .swipe = "AT",
                  .sounds = {7},
                  .toast = 0,
                  .previewShakes = true,
                  .misses = 4},
        JudgeCase{.name = "WrongLengthDuringSwipeTutorial",
                  .swipeTutorial = true,
                  .swipe = "TA",
                  .sounds = {7},
                  .previewShakes = true,
                  .misses = 4},
        JudgeCase{.name = "FoundBefore",
                  .foundFirst = {"CAT"},
                  .swipe = "CAT",
                  .sounds = {8},
                  .foundShakes = true,
                  .misses = 4,
                  .found = {"CAT"}},
        JudgeCase{
            .name = "BoardWord", .swipe = "CAT", .sounds = {5}, .misses = 0, .found = {"CAT"}},
        JudgeCase{.name = "NewBonusWord",
                  .freshBonus = {"TAC"},
                  .swipe = "TAC",
                  .sounds = {9},
                  .misses = 0},
        JudgeCase{.name = "BonusWordFoundBefore",
                  .oldBonus = {"TAC"},
                  .swipe = "TAC",
                  .sounds = {8},
                  .toast = 2,
                  .misses = 4},
        JudgeCase{
            .name = "NoWord", .swipe = "CTA", .sounds = {7}, .previewShakes = true, .misses = 4},
        // This screen has no hint button: the guide is asked for, cannot open, and the miss
        // keeps its feedback (on the level screen it opens instead, see the hint guide tests).
        JudgeCase{.name = "NoWordWhileHintGuideDueWithoutAHintButton",
                  .hintGuideDue = true,
                  .swipe = "CTA",
                  .sounds = {7},
                  .previewShakes = true,
                  .misses = 4,
                  .hintGuides = 1},
        JudgeCase{.name = "NoWordWhileTheHintGuideIsNotBuilt",
                  .hintGuideDue = true,
                  .guideBuilt = false,
                  .swipe = "CTA",
                  .sounds = {7},
                  .previewShakes = true,
                  .misses = 4},
        JudgeCase{.name = "OneLetterIsDropped", .swipe = "C", .misses = 3},
        JudgeCase{.name = "NothingSpelled", .swipe = "", .misses = 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTest, HintGuideIsNotDueOnceItWasSeen) {
  buildScreen();
  setUpBoard({"ACT", "CAT"});
  prefs_->setInt(ShareClass::FINISHNUM(), 5);
  prefs_->setInt("HintGuide1_0", 1);
  // The panel is available and the finish count is high enough, so only the seen mark can be what
  // holds the request back. The miss then gets its usual toast and shake.
  hintyd::built = true;
  release("TA");
  EXPECT_EQ(hintyd::requests, 0);
  EXPECT_TRUE(tishi::single->view().activeSelf());
  EXPECT_TRUE(scene().xText->shake().isActive());
}

// One swipe of CAT must claim both of its rows. It is listed once per row, which gives three
// entries for three rows; listed once, the board would be complete with only two.
TEST_F(PlayTest, AWordTwiceOnTheBoardFillsBothRowsAndCountsTwice) {
  GameScene& s = buildScreen();
  setUpBoard({"CAT", "ACT", "CAT"});
  release("ACT");
  EXPECT_FALSE(s.sucflag);
  release("CAT");
  EXPECT_EQ(s.vstrF, (std::vector<std::string>{"ACT", "CAT", "CAT"}));
  EXPECT_TRUE(s.sucflag);
  // State 3 marks cells reserved for a fill that has not shown them yet. They turn to 2 during the
  // frames below, and vfnum follows.
  EXPECT_EQ(cellStates(1), (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(cellStates(2), (std::vector<int>{3, 3, 3}));
  // One correct-word sound per row.
  EXPECT_EQ(std::count(sounds().begin(), sounds().end(), 5), 3);
  frames(100);
  EXPECT_EQ(cellStates(1), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(cellStates(2), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(s.vfnum, 3);
}

TEST_F(PlayTest, TheLastWordBlocksInputAtOnceAndOpensThePanelOnceAfterTheFill) {
  buildScreen();
  CountingScene& s = scene();
  setUpBoard({"ACT", "CAT"});
  // Two stored values that completing the level must delete; without them the hasKey checks below
  // would prove nothing.
  prefs_->setInt(ShareClass::EWKEY(), 3);
  prefs_->setInt("HintState", 1);
  bool maskEvent = false;
  ShareEvent::MaskPanelEvent.subscribe([&](bool shown) { maskEvent = shown; });

  release("ACT");
  // Ten frames are 0.1 s of the 0.3 s before the first cell shows, so both fills overlap and the
  // success step has to wait for the later one.
  frames(10);
  release("CAT");  // while ACT is still filling
  EXPECT_TRUE(s.sucflag);
  EXPECT_TRUE(s.MaskPanel->activeSelf());
  EXPECT_TRUE(maskEvent);
  // The mask is active but fully transparent: it blocks touches without darkening the board while
  // the last word fills.
  EXPECT_EQ(s.MaskPanel->getComponent<Image>()->color(), Color::clear());
  EXPECT_EQ(s.saves, 3);  // each word, and the completion
  EXPECT_EQ(s.successCalls, 0);

  int filled = 0;
  // Stops on the very frame of the success call, so that the panel can be seen still closed then
  // and open one frame later. The limit of 200 turns a completion that never comes into a failure
  // instead of an endless loop.
  while (s.successCalls == 0 && filled < 200) {
    frame();
    ++filled;
  }
  EXPECT_EQ(s.successCalls, 1);
  EXPECT_EQ(s.vfnum, 2);
  EXPECT_EQ(s.panelOpens, 0);  // the next frame
  EXPECT_FALSE(prefs_->hasKey(ShareClass::EWKEY()));
  EXPECT_FALSE(prefs_->hasKey("HintState"));
  frame();
  EXPECT_EQ(s.panelOpens, 1);
  // A second request must open nothing more, since the panel has already been opened for this
  // level.
  s.startSuccesstor();  // the ad policy asks too
  frames(5);
  EXPECT_EQ(s.panelOpens, 1);
  EXPECT_EQ(s.successCalls, 1);
}

TEST_F(PlayTest, ASwipeUnderTheMaskIsCancelledUnlessTheSwipeTutorialShows) {
  GameScene& s = buildScreen();
  setUpBoard({"ACT", "CAT"});
  s.MaskPanel->setActive(true);
  // Shows the preview away from its origin, so that cancelling has something visible to undo.
  s.xText->rect->setActive(true);
  s.xText->rect->rect().setLocalPosition({30, 40, 0});
  release("CAT");
  EXPECT_TRUE(s.vstrF.empty());
  // The text must be set and empty, not unset, as it is dereferenced here.
  EXPECT_EQ(*s.xText->str, "");
  EXPECT_FALSE(s.xText->rect->activeSelf());
  EXPECT_EQ(s.xText->rect->rect().localPosition(), Vec3(0, 0, 0));
  EXPECT_FALSE(KeyParent::press);

  // The mask is still up; the tutorial flag alone makes the same swipe count.
  huaciYd::syd = true;
  release("CAT");
  EXPECT_EQ(s.vstrF, std::vector<std::string>{"CAT"});
}

TEST_F(PlayTest, ATouchSetsPressUntilItEnds) {
  buildScreen();
  setUpBoard({"ACT", "CAT"});
  input_.pointerDown({0, 0});
  frame();
  EXPECT_TRUE(KeyParent::press);
  input_.pointerUp({0, 0});
  frame();
  EXPECT_FALSE(KeyParent::press);
}

TEST_F(PlayTest, ASwipeCutOffByThePauseIsJudgedWhenTheAppReturns) {
  GameScene& s = buildScreen();
  setUpBoard({"ACT", "CAT"});
  KeyParent& key = s.vkarry->KeyPanel->createChild("key").addComponent<KeyParent>();
  frame();
  KeyParent::keys.push_back(&key);  // the finger is still on the wheel
  // Written straight into the preview, since no real finger spelled it. Pausing must leave it
  // unjudged; the return judges it, using the key still held in KeyParent::keys as the sign of an
  // unfinished swipe.
  s.xText->str = "CAT";
  engine_.pauseApp(true);
  EXPECT_TRUE(s.vstrF.empty());
  engine_.pauseApp(false);
  EXPECT_EQ(s.vstrF, std::vector<std::string>{"CAT"});
}

// The counterpart of the test above: letters kept for a shake were already judged. Judging them
// again on return would raise the count from 1 to 2 and play sound 7 once more.
TEST_F(PlayTest, AWordRejectedJustBeforeThePauseIsNotJudgedTwice) {
  GameScene& s = buildScreen();
  setUpBoard({"ACT", "CAT"});
  HintshakeP::cuowunum = 0;
  release("CTA");
  ASSERT_TRUE(s.xText->shake().isActive());  // the letters are still in the preview
  sounds().clear();
  engine_.pauseApp(true);
  engine_.pauseApp(false);
  EXPECT_EQ(HintshakeP::cuowunum, 1);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(PlayTest, WordFoundBeforeShakesItsCellsAndPutsThemBackExactly) {
  GameScene& s = buildScreen();
  setUpBoard({"ACT", "CAT"});
  release("CAT");
  // Lets the fill finish, so the position read next is the resting place.
  frames(100);
  WordParent* cell = s.valuearr[1][2];
  const Vec2 place = cell->view().rect().anchoredPosition();
  release("CAT");
  frames(10);  // 0.1 s: at the left end
  EXPECT_NEAR(cell->view().rect().anchoredPosition().x, place.x - 10, 1e-3);
  frames(30);
  // Compared exactly, not within a tolerance: a small error left by each shake would add up and
  // let the cell drift. The whole shake is over within 0.4 s.
  EXPECT_EQ(cell->view().rect().anchoredPosition(), place);
  EXPECT_FALSE(isTweening(cell->view()));
}

}  // namespace
}  // namespace lantern::testing
