// Filling found words to the frame, the coin stars of a special word, the in-level progress record
// and the reset between levels.
#include <gtest/gtest.h>

#include <climits>

#include "ads/new_celue.h"
#include "platform/core/view.h"
#include "platform/gfx/particle_effect.h"
#include "play_test_support.h"
#include "rewards/scjinbi.h"
#include "state/read_puzzle.h"

namespace lantern::testing {
namespace {

// Frames are 10 ms: the fill's 0.3 s (0.5 s for a hinted word) is 30 (50) frames, each cell's
// 0.02 s two frames, the closing 0.2 s twenty.
struct FillCase {
  const char* name;
  bool isHint;
  int firstCellFrame;
};

class FillTimingTest : public PlayTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTimingTest, CellsFillOneByOneThenTheWordCounts) {
  const FillCase& c = GetParam();
  GameScene& s = buildScreen();
  setUpBoard({"ACT", "CAT", "TACT"});
  for (WordParent* cell : s.valuearr[2]) cell->setValue("", 3);
  sounds().clear();
  s.setValue(2, c.isHint);  // TACT: four cells
  const int f0 = c.firstCellFrame;
  std::vector<std::vector<int>> seen;
  std::vector<int> soundAt, countAt;
  View* letter = s.valuearr[2][1]->imgTrans;
  ASSERT_NE(letter, nullptr);
  const float before = letter->rect().localScale().x;
  std::vector<float> letterScale;
  for (int k = 1; k <= f0 + 40; ++k) {
    frame();
    seen.push_back(cellStates(2));
    letterScale.push_back(letter->rect().localScale().x);
    if (std::count(sounds().begin(), sounds().end(), 4) && soundAt.empty()) soundAt.push_back(k);
    if (s.vfnum == 1 && countAt.empty()) countAt.push_back(k);
  }
  auto at = [&](int k) { return seen[k - 1]; };
  EXPECT_EQ(at(f0 - 1), (std::vector<int>{3, 3, 3, 3}));
  EXPECT_EQ(at(f0), (std::vector<int>{2, 3, 3, 3}));
  EXPECT_EQ(at(f0 + 1), (std::vector<int>{2, 3, 3, 3}));
  EXPECT_EQ(at(f0 + 2), (std::vector<int>{2, 2, 3, 3}));
  EXPECT_EQ(at(f0 + 6), (std::vector<int>{2, 2, 2, 2}));
  // The second letter shrinks to 0.8 of its scale as it shows, and its pop starts from there.
  EXPECT_FLOAT_EQ(letterScale[f0 - 1], before);
  EXPECT_FLOAT_EQ(letterScale[f0 + 1], 0.8f * before);
  EXPECT_GT(letterScale[f0 + 5], 0.8f * before);
  EXPECT_EQ(soundAt, std::vector<int>{f0 + 8});
  EXPECT_EQ(countAt, std::vector<int>{f0 + 28});
  EXPECT_TRUE(ShareClass::isComboing);
  EXPECT_EQ(s.valuearr[2][3]->value, "T");
}

INSTANTIATE_TEST_SUITE_P(Fills, FillTimingTest,
                         ::testing::Values(FillCase{"FoundWord", false, 30},
                                           FillCase{"HintedWord", true, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTest, ThePopScalesTheLetterUpDownAndSettles) {
  GameScene& s = buildScreen();
  setUpBoard({"ACT", "CAT"});
  WordParent* cell = s.valuearr[0][0];
  ASSERT_NE(cell->imgTrans, nullptr);
  ASSERT_EQ(cell->imgTrans, cell->view().child(1));
  cell->ZoomPlay();
  const struct {
    int frame;
    float scale;
  } steps[] = {{30, 1.1f}, {45, 0.74f}, {60, 0.92f}};
  int done = 0;
  for (const auto& st : steps) {
    frames(st.frame - done);
    done = st.frame;
    EXPECT_NEAR(cell->imgTrans->rect().localScale().x, st.scale, 1e-4) << st.frame;
  }
  EXPECT_TRUE(cell->liziobj->isEmitting() || !cell->liziobj->particles().empty());
}

TEST_F(PlayTest, SpecialWordStarsPayCoinsAndDelayTheCombo) {
  GameScene& s = buildScreen();
  View& counterView = engine_.root().createChild("coins");
  counterView.addComponent<scjinbi>();
  prefs_->setInt("TotalCoin", 100);
  ShareClass::level = 7;
  setUpBoard({"ACT", "CAT"});
  ReadPuzzle::sW = "Cat";  // two stars: "a" and "t" are lower case
  const int stars = GameScene::speNum(*ReadPuzzle::sW);
  ASSERT_EQ(stars, 2);
  for (int i = 0; i < stars; ++i) {
    s.valuearr[1][i]->setxing();
    s.valuearr[1][i]->hasStar = true;
  }
  release("CAT");
  frames(36);  // the last cell has popped and sound 4 played
  EXPECT_EQ(prefs_->getInt("TotalCoin"), 100 + stars * NewCelue::single.getSpewCoin());
  EXPECT_EQ(prefs_->getInt(ShareClass::SpecialWord.str()), 7);
  EXPECT_FALSE(s.valuearr[1][0]->hasStar);
  EXPECT_FALSE(s.valuearr[1][0]->xingpanl->activeSelf());
  // The star wait: a tenth of a second per coin, at most a second; then 0.2 s before the word
  // counts.
  const int coins = stars * NewCelue::single.getSpewCoin();
  const int waitFrames = coins > 9 ? 100 : coins * 10;
  ASSERT_GT(waitFrames, 1);
  EXPECT_FALSE(ShareClass::isComboing);
  frames(waitFrames - 1);
  EXPECT_FALSE(ShareClass::isComboing);
  frame();
  EXPECT_TRUE(ShareClass::isComboing);
  frames(19);
  EXPECT_EQ(s.vfnum, 0);
  frame();
  EXPECT_EQ(s.vfnum, 1);
}

// A balance read from the store near the largest int stays there when a star pays; it never
// wraps to a debt.
TEST_F(PlayTest, StarCoinsOnTopOfAHugeBalanceHoldAtTheLargest) {
  buildScreen();
  View& counterView = engine_.root().createChild("coins");
  counterView.addComponent<scjinbi>();
  prefs_->setInt("TotalCoin", INT_MAX - 1);
  ShareClass::level = 7;
  GameScene& s = *GameScene::single.get();
  setUpBoard({"ACT", "CAT"});
  ReadPuzzle::sW = "CAT";
  for (WordParent* cell : s.valuearr[1]) {
    cell->setxing();
    cell->hasStar = true;
  }
  release("CAT");
  frames(36);
  EXPECT_EQ(prefs_->getInt("TotalCoin"), INT_MAX);
}

TEST(SpecialWordStars, CountsLowerCaseCharactersOrTheWholeWord) {
  const struct {
    const char* word;
    int stars;
  } cases[] = {{"Grace", 4}, {"GRACE", 5}, {"grace", 5}, {"GoD", 1}};
  for (const auto& c : cases) EXPECT_EQ(GameScene::speNum(c.word), c.stars) << c.word;
}

struct RecordCase {
  const char* name;
  std::string record;
  std::vector<std::string> found;
  std::vector<std::vector<int>> states;  // ACT, CAT, TACT
  std::string rewritten;                 // the record the restored board saves again
  bool fits = true;                      // false: the record is dropped, the level starts fresh
};

class ProgressRecordTest : public PlayTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ProgressRecordTest, RestoresWhatFitsAndWritesItBack) {
  const RecordCase& c = GetParam();
  GameScene& s = buildScreen();
  setUpBoard({"TACT", "CAT", "ACT"});
  EXPECT_EQ(s.finishw(c.record), c.fits);
  EXPECT_EQ(GameScene::recordMisfit(c.record, s.wordStr).empty(), c.fits);
  EXPECT_EQ(s.vstrF, c.found);
  EXPECT_EQ(s.vfnum, static_cast<int>(c.found.size()));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cellStates(i), c.states[i]) << i;
  EXPECT_EQ(s.progressRecord(), c.rewritten);
}

INSTANTIATE_TEST_SUITE_P(
    Records, ProgressRecordTest,
    ::testing::Values(
        RecordCase{"FoundWordAndAHint",
                   "CAT;000,,T000,",
                   {"CAT"},
                   {{0, 0, 0}, {2, 2, 2}, {1, 0, 0, 0}},
                   "CAT;000,,T000,"},
        RecordCase{"NothingFoundOneHint",
                   ";000,,T000,",
                   {},
                   {{0, 0, 0}, {0, 0, 0}, {1, 0, 0, 0}},
                   ";000,000,T000,"},
        RecordCase{"Empty", "", {}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0}}, ";000,000,0000,"},
        // A record written for other words (the level's content changed since) restores
        // nothing: the level starts fresh.
        RecordCase{"MasksThatDoNotFit",
                   ";0X0,C0T,T0Z0T,",
                   {},
                   {{0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0}},
                   ";000,000,0000,",
                   false},
        RecordCase{"LongerMasksAndStrangers",
                   "DOG,ACT;,CATS,TA,",
                   {},
                   {{0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0}},
                   ";000,000,0000,",
                   false},
        RecordCase{"AWordFoundTwice",
                   "CAT,CAT;000,,T000,",
                   {},
                   {{0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0}},
                   ";000,000,0000,",
                   false},
        RecordCase{"AMaskShorterThanItsWord",
                   ";000,,T00,",
                   {},
                   {{0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0}},
                   ";000,000,0000,",
                   false},
        // Found words with no masks at all fit: nothing else was revealed.
        RecordCase{"FoundWordsAndNoMasks",
                   "CAT,;",
                   {"CAT"},
                   {{0, 0, 0}, {2, 2, 2}, {0, 0, 0, 0}},
                   "CAT;000,,0000,"},
        RecordCase{"FoundListOnly",
                   "ACT,CAT,TACT",
                   {"ACT", "CAT", "TACT"},
                   {{2, 2, 2}, {2, 2, 2}, {2, 2, 2, 2}},
                   "ACT,CAT,TACT;,,,"},
        RecordCase{"FewerMasksThanWords",
                   ";A00",
                   {},
                   {{0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0}},
                   ";000,000,0000,",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayTest, ReservedCellsKeepTheirLetterInTheRecord) {
  GameScene& s = buildScreen();
  setUpBoard({"ACT", "CAT", "TACT"});
  s.valuearr[2][1]->setValue("A", 3);  // a hint's letter in flight
  s.valuearr[0][2]->setValue("T", 1);
  EXPECT_EQ(s.progressRecord(), ";00T,000,0A00,");
}

TEST_F(PlayTest, ResetForTheNextLevelPutsKeysAndCellsBackInThePools) {
  GameScene& s = buildScreen();
  setUpBoard({"ACT", "CAT"});
  release("CAT");
  ShareClass::PlayCombo = 4;
  ShareClass::wordsWhenNoCombo = 2;
  s.vstrFLevelDic = {"CAT"};
  s.sucClear();
  EXPECT_TRUE(s.vstrF.empty());
  EXPECT_TRUE(s.vstrFLevelDic.empty());
  EXPECT_TRUE(s.keylist.empty());
  EXPECT_EQ(ShareClass::PlayCombo, 0);
  EXPECT_EQ(ShareClass::wordsWhenNoCombo, 0);
  EXPECT_FALSE(ShareClass::isComboing);
  EXPECT_FALSE(s.loadfinish);
  EXPECT_EQ(s.vkarry->Valuelist.size(), 6u);
  for (WordParent* cell : s.vkarry->Valuelist) {
    EXPECT_FALSE(cell->view().activeSelf());
    EXPECT_EQ(cell->Vtype, 0);
  }
  // The next level takes the spare cells first, at scale 0.
  WordParent* again = s.vkarry->Getvbtn();
  EXPECT_EQ(again, s.valuearr[0][0]);
  EXPECT_TRUE(again->view().activeSelf());
  EXPECT_EQ(again->view().rect().localScale(), Vec3(0, 0, 0));
  EXPECT_EQ(s.vkarry->Valuelist.size(), 5u);
}

TEST_F(PlayTest, ACellAlreadySpareStaysAsItIs) {
  GameScene& s = buildScreen();
  setUpBoard({"ACT", "CAT"});
  WordParent* cell = s.valuearr[0][0];
  s.vkarry->clearV(cell);
  cell->view().setActive(true);
  cell->Vtype = 2;
  s.vkarry->clearV(cell);
  EXPECT_EQ(s.vkarry->Valuelist.size(), 1u);
  EXPECT_TRUE(cell->view().activeSelf());
  EXPECT_EQ(cell->Vtype, 2);
}

}  // namespace
}  // namespace lantern::testing
