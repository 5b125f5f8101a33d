// The normal-level controller on the real level screen: resuming, setting a level up, restoring
// its progress, the special word, the books kept at completion and the way on to the next level.
#include <cmath>

#include "analytics/sent_events.h"
#include "ads/ad.h"
#include "dictionary/dictionary_panels.h"
#include "aids/mulhint.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/store/log.h"
#include "aids/huaci_yd.h"
#include "shell/tuisong.h"
#include "play/value_keyarry.h"
#include "play/controller_test_support.h"
#include "aids/finish_parent.h"
#include "play/game_slect.h"
#include "shell/home_screen.h"
#include "shell/tanchuang.h"
#include "state/share_event.h"

namespace lantern::testing {
namespace {

// X is on the wheel of the first level but in none of its words; TACT takes both its T's.
const std::vector<std::string> kLevels = {"CATXT-TACT;CAT;ACT", "DOG-GOD;DOG", "SUNEN-SUN;USE;NUN",
                                          "RAW-WAR;RAW"};

std::vector<std::string> wheelLetters(const GameScene& c) {
  std::vector<std::string> out;
  for (const KeyParent* k : c.keylist) out.push_back(k->tvalue());
  std::sort(out.begin(), out.end());
  return out;
}

float scaleOf(const WordParent* cell) { return cell->view().rect().localScale().x; }

TEST_F(ControllerTest, ResumesTheSavedLevelWithinTheReleasedLevels) {
  content(kLevels);
  struct Case {
    int finished;
    int saved;
    int expected;
  } cases[] = {
      {4, 2, 2},
      {4, 4, 3},
      // Beyond the frontier: damage, and the frontier is played (here past the last level).
      {4, 99, 3},
      {1, 3, 1},
      {1, -5, 1},
      // One past the frontier: its last word was found before the game stopped.
      {1, 2, 2},
      {-7, 2, 0},
  };
  for (const Case& c : cases) {
    ShareClass::level = -1;
    prefs().setInt(ShareClass::FINISHNUM(), c.finished);
    prefs().setInt(ShareClass::NOWL(), c.saved);
    Game2Control& control = open();
    EXPECT_EQ(ShareClass::level, c.expected) << "saved " << c.saved;
    EXPECT_EQ(prefs().getInt(ShareClass::NOWL()), c.expected) << "the level resumed is saved";
    EXPECT_EQ(control.LevelText->text(), "Level " + std::to_string(c.expected + 1));
  }
}

TEST_F(ControllerTest, SetsUpBoardAndWheelFromTheLevelLine) {
  content(kLevels);
  Game2Control& c = open();
  EXPECT_EQ(c.wordStr, (std::vector<std::string>{"ACT", "CAT", "TACT"}));
  ASSERT_EQ(c.valuearr.size(), 3u);
  EXPECT_EQ(c.valuearr[2].size(), 4u);
  EXPECT_EQ(c.wordLength, (std::vector<int>{3, 3, 4}));
  EXPECT_EQ(c.keylist4_6, (std::vector<std::string>{"C", "A", "T", "T"})) << "X gets no key";
  EXPECT_EQ(wheelLetters(c), (std::vector<std::string>{"A", "C", "T", "T"}));
  EXPECT_EQ(KeyParent::keySize, 4);
  EXPECT_GT(c.Vsize, 0);
  EXPECT_FALSE(c.sucflag);
  EXPECT_EQ(c.spWnum, -1);
  EXPECT_EQ(c.hintPosition, Point(0, 0));
  EXPECT_EQ(c.HintPriceText->text(), std::to_string(NewCelue::single.GethintPrice()));
}

TEST_F(ControllerTest, DiagonalSweepRevealsCellsByTheSumOfWordAndLetter) {
  EXPECT_DOUBLE_EQ(gameCtroP::sweepDelay(5), 0.8 / 9 * 0.5 + 0.01);
  EXPECT_DOUBLE_EQ(gameCtroP::sweepDelay(7), 0.025);
  content(kLevels);
  Game2Control& c = open();  // c = max(3 words, 4 letters) = 4
  const double d = gameCtroP::sweepDelay(4);
  // The sweep waits a frame, then diagonal k starts growing at k * d.
  EXPECT_EQ(scaleOf(c.valuearr[0][0]), 0.0f);
  frame();
  frame();
  EXPECT_GT(scaleOf(c.valuearr[0][0]), 0.0f);
  EXPECT_EQ(scaleOf(c.valuearr[1][1]), 0.0f) << "k = 2 waits";
  EXPECT_EQ(scaleOf(c.valuearr[2][3]), 0.0f) << "k = 5 waits";
  run(2 * d + 2 * kStep);
  EXPECT_GT(scaleOf(c.valuearr[1][1]), 0.0f);
  EXPECT_EQ(scaleOf(c.valuearr[2][3]), 0.0f);
  run(6 * d + 0.2);
  for (const auto& word : c.valuearr) {
    for (const WordParent* cell : word) EXPECT_FLOAT_EQ(scaleOf(cell), 1.0f);
  }
}

TEST_F(ControllerTest, FirstLevelKeysWaitInTheirSlotsOthersFlyInFromTheCentre) {
  content(kLevels);
  Game2Control& first = open();
  // The swipe guide lifts some of them above its dim layer: measured in the wheel's own space.
  View* wheel = first.vkarry->KeyPanel;
  for (const KeyParent* k : first.keylist) {
    EXPECT_FLOAT_EQ(k->view().rect().localScale().x, 1.0f);
    Vec2 p = wheel->rect().worldToLocal(k->view().rect().worldPosition().xy());
    EXPECT_NEAR(std::hypot(p.x, p.y - 10), 250, 0.5) << "in a slot at once";
  }

  prefs().setInt("PlayGuide", 1);
  ShareClass::level = -1;
  Game2Control& again = open();
  for (const KeyParent* k : again.keylist) {
    Vec3 p = k->view().rect().localPosition();
    EXPECT_NEAR(std::hypot(p.x, p.y), 0, 0.5) << "waiting at the centre";
  }
  run(0.65 + 0.6 + 0.1);
  for (const KeyParent* k : again.keylist) {
    Vec3 p = k->view().rect().localPosition();
    EXPECT_NEAR(std::hypot(p.x, p.y - 10), 250, 0.5);
    EXPECT_FALSE(k->shuffleflag);
  }
}

TEST_F(ControllerTest, RestoresTheSavedRecordOnlyForTheLevelItWasSavedAt) {
  content(kLevels);
  prefs().setInt(ShareClass::NOWL(), 0);
  prefs().setString(ShareClass::FINISHWORD(), "CAT;000,,T000,");
  Game2Control& c = open();
  EXPECT_EQ(c.vstrF, (std::vector<std::string>{"CAT"}));
  EXPECT_EQ(c.vfnum, 1);
  EXPECT_EQ(c.valuearr[1][0]->Vtype, 2);
  EXPECT_EQ(c.valuearr[2][0]->Vtype, 1) << "the hinted T of TACT";
  EXPECT_EQ(c.valuearr[2][1]->Vtype, 0);
  EXPECT_EQ(tuisong::tui_word, "ACT");

  // A record left from level 1 means nothing on level 2.
  ShareClass::level = -1;
  prefs().setInt(ShareClass::NOWL(), 1);
  prefs().setString(ShareClass::FINISHWORD(), "CAT;000,,T000,");
  ShareClass::level = 2;
  Game2Control& other = open();
  EXPECT_TRUE(other.vstrF.empty());
  EXPECT_EQ(prefs().getInt(ShareClass::NOWL()), 2);
}

// The content changed under a player (a new release regenerated the levels): the record saved
// for the old words of this level is dropped with a log line, and the level starts fresh with
// its new words; the next word found saves a record of the new board.
TEST_F(ControllerTest, ARecordThatNoLongerFitsItsLevelIsDroppedAndTheLevelStartsFresh) {
  content(kLevels);
  for (const char* stale : {"IS;,000,", "CAT;000,,T0000,", "CAT;0Z0,,T000,"}) {
    LogCapture log;
    ShareClass::level = -1;
    prefs().setInt(ShareClass::FINISHNUM(), 0);
    prefs().setInt(ShareClass::NOWL(), 0);
    prefs().setString(ShareClass::FINISHWORD(), stale);
    Game2Control& c = open();
    EXPECT_TRUE(c.vstrF.empty()) << stale;
    EXPECT_EQ(c.vfnum, 0) << stale;
    for (const auto& word : c.valuearr) {
      for (const WordParent* cell : word) EXPECT_EQ(cell->Vtype, 0) << stale;
    }
    EXPECT_FALSE(prefs().hasKey(ShareClass::FINISHWORD())) << stale;
    EXPECT_TRUE(log.contains(spdlog::level::warn, "does not fit its words")) << stale;
    EXPECT_TRUE(log.contains(stale)) << "the log names the dropped record";
    EXPECT_EQ(prefs().getInt(ShareClass::NOWL()), 0) << "the saved level number stays";
    release("CAT");
    EXPECT_EQ(prefs().getString(ShareClass::FINISHWORD()), "CAT;000,,0000,") << stale;
  }
}

// The game stopped after saving its last word's record and before saving the completion (as an
// older game could be killed): the record lists every word. Restoring it completes the level as if
// the last word had just filled, instead of leaving a board with nothing left to find.
TEST_F(ControllerTest, ARecordWithEveryWordCompletesTheLevelOnRestore) {
  content(kLevels);
  prefs().setInt(ShareClass::FINISHNUM(), 0);
  prefs().setInt(ShareClass::NOWL(), 0);
  prefs().setString(ShareClass::FINISHWORD(), "ACT,CAT,TACT;,,,");
  prefs().setString(ShareClass::EWKEY(), "TAX");
  Game2Control& c = open();
  EXPECT_TRUE(c.sucflag);
  EXPECT_TRUE(screenView("MaskPanel")->activeSelf()) << "input is blocked";
  EXPECT_EQ(prefs().getInt(ShareClass::NOWL()), 1);
  EXPECT_FALSE(prefs().hasKey(ShareClass::FINISHWORD()));
  run(2.0);  // the keys vanish, success
  EXPECT_EQ(prefs().getInt(ShareClass::FINISHNUM()), 1);
  EXPECT_FALSE(prefs().hasKey(ShareClass::EWKEY()));
  EXPECT_TRUE(finishparent::levelCflag);
  run(1.0);
  finishparent* panel = finishparent::Instance.get();
  ASSERT_NE(panel, nullptr) << "the level-complete panel opens";
  ASSERT_TRUE(panel->nextflag);
  panel->next();
  run(0.5);
  EXPECT_EQ(ShareClass::level, 1);
  EXPECT_EQ(c.wordStr, (std::vector<std::string>{"DOG", "GOD"}));
  EXPECT_FALSE(c.sucflag);
}

TEST_F(ControllerTest, SpecialWordStarsOnlyOnAFrontierLevelThatHasNotPaid) {
  content(kLevels, "SUNEN-Nun\n");
  struct Case {
    int specialPaid;
    int finished;
    bool stars;
  } cases[] = {{0, 2, true}, {2, 2, false}, {5, 2, false}, {0, 3, false}};
  for (const Case& k : cases) {
    prefs().setInt(ShareClass::SpecialWord.str(), k.specialPaid);
    prefs().setInt(ShareClass::FINISHNUM(), k.finished);
    ShareClass::level = 2;
    Game2Control& c = open();
    ASSERT_EQ(c.wordStr, (std::vector<std::string>{"NUN", "SUN", "USE"}));
    int starred = 0;
    for (const auto& word : c.valuearr) {
      for (const WordParent* cell : word) starred += cell->hasStar;
    }
    if (k.stars) {
      EXPECT_EQ(c.spWnum, 0);
      // "Nun": two lower-case letters, two stars on the first cells of NUN.
      EXPECT_EQ(starred, 2);
      EXPECT_TRUE(c.valuearr[0][0]->hasStar && c.valuearr[0][1]->hasStar);
      EXPECT_TRUE(c.valuearr[0][0]->xingpanl->activeSelf());
    } else {
      EXPECT_EQ(c.spWnum, -1);
      EXPECT_EQ(starred, 0);
    }
  }
}

TEST_F(ControllerTest, CompletionKeepsTheBooksThenTheNextPanelLeadsOn) {
  content(kLevels);
  FlurryManager::analyticsReady = true;
  Game2Control& c = open();
  run(0.5);
  release("ACT");
  EXPECT_EQ(prefs().getString(ShareClass::FINISHWORD()), "ACT;,000,0000,");
  release("CAT");
  release("TACT");
  // The last word judged: the whole completion is saved at once, the level to resume is the
  // next one, the finished count is raised, nothing is left to restore.
  EXPECT_TRUE(c.sucflag);
  EXPECT_EQ(prefs().getInt(ShareClass::NOWL()), 1);
  EXPECT_FALSE(prefs().hasKey(ShareClass::FINISHWORD()));
  EXPECT_EQ(prefs().getInt(ShareClass::FINISHNUM()), 1) << "saved with the last word";
  EXPECT_TRUE(sentLines().empty()) << "the reports wait for the fills";

  run(0.8);  // the fills
  run(1.0);  // the keys vanish, 0.5 s, success
  for (const KeyParent* k : c.keylist) EXPECT_NEAR(k->view().rect().localScale().x, 0.01, 1e-3);
  EXPECT_EQ(prefs().getInt(ShareClass::FINISHNUM()), 1);
  EXPECT_TRUE(finishparent::levelCflag);
  // The first completion of level 1 is reported to analytics and to attribution (a milestone).
  EXPECT_EQ(sentLines(), (std::vector<std::string>{"English 1_500=1", "zTest_V1.2_Video_Levels:Test 1_500=1",
                                                   "attribution wincnt", "attribution win001"}));
  EXPECT_EQ(AD::ad.guangaoRequests, 1);
  EXPECT_EQ(c.vstrFLevelDic, (std::vector<std::string>{"TACT", "CAT", "ACT"}));

  run(0.1);
  finishparent* panel = finishparent::Instance.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(ShareClass::level, 0) << "the level stays until the panel moves on";
  // Before its button has appeared the back key does nothing.
  input_.backPressed();
  frame();
  EXPECT_TRUE(tanchuang::ishaveNowPopup());
  EXPECT_EQ(ShareClass::level, 0);
  run(0.6);
  EXPECT_TRUE(panel->nextflag);
  input_.backPressed();
  frame();
  run(0.5);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  EXPECT_FALSE(screenView("MaskPanel")->activeSelf());
  EXPECT_EQ(ShareClass::level, 1);
  EXPECT_EQ(c.wordStr, (std::vector<std::string>{"DOG", "GOD"}));
  EXPECT_FALSE(c.sucflag);
  EXPECT_TRUE(c.vstrF.empty());
  EXPECT_EQ(prefs().getInt(ShareClass::NOWL()), 1);
  EXPECT_FALSE(finishparent::levelCflag);
}

TEST_F(ControllerTest, ReplayedLevelChangesNeitherTheFrontierNorTheReports) {
  content(kLevels);
  FlurryManager::analyticsReady = true;
  prefs().setInt(ShareClass::FINISHNUM(), 3);
  ShareClass::level = 1;
  open();
  run(0.5);
  release("DOG");
  release("GOD");
  run(3);
  EXPECT_EQ(prefs().getInt(ShareClass::FINISHNUM()), 3);
  EXPECT_FALSE(finishparent::levelCflag);
  EXPECT_TRUE(sentLines().empty());
  ASSERT_NE(finishparent::Instance.get(), nullptr);
  finishparent::Instance->next();
  run(0.5);
  EXPECT_EQ(ShareClass::level, 2) << "Next still moves on from a replayed level";
}

TEST_F(ControllerTest, HintPriceShowsTheDiscountOnlyOnTheFrontierLevel) {
  content(kLevels);
  prefs().setInt("HintPrice", 90);
  prefs().setInt("HintState", 1);
  Game2Control& c = open();
  // 70 % of 90 is 62 as the hint charges it; the label shows the same coins, not a rounded 63.
  EXPECT_EQ(c.HintPriceText->text(), "62");
  prefs().setInt(ShareClass::FINISHNUM(), 2);
  c.initHintPrice();
  EXPECT_EQ(c.HintPriceText->text(), "90");
}

TEST_F(ControllerTest, PressedWordDimsAndAClickAsksForItsMeaning) {
  content(kLevels);
  prefs().setInt("PlayGuide", 1);
  Game2Control& c = open();
  run(0.5);
  WordParent* cell = c.valuearr[2][1];
  cell->onPointerDown.fire();
  for (const WordParent* w : c.valuearr[2]) EXPECT_FLOAT_EQ(w->cang->alpha(), 0.7f);
  EXPECT_FLOAT_EQ(c.valuearr[1][0]->cang->alpha(), 1.0f);
  cell->onPointerUp.fire();
  for (const WordParent* w : c.valuearr[2]) EXPECT_FLOAT_EQ(w->cang->alpha(), 1.0f);

  c.valuearr[2][0]->setValue("T", 1);
  cell->onPointerClick.fire();
  EXPECT_EQ(DictionaryBuy::word, "TACT");
  EXPECT_EQ(DictionaryBuy::finishnum, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(tanchuang::tcNamelist().size(), 1u);
  EXPECT_EQ(tanchuang::tcNamelist()[0], "DictionaryBuy");
  ShareEvent::MaskPanelset(false);
  run(0.5);
  DictionaryBuy::word.clear();

  // Not while a panel is open.
  ASSERT_NE(tanchuang::CreatPrefabsForName("Pause", 0, false), nullptr);
  cell->onPointerClick.fire();
  EXPECT_EQ(DictionaryBuy::word, "");
}

TEST_F(ControllerTest, ButtonsWaitWhileASwipeIsInProgress) {
  content(kLevels);
  prefs().setInt("PlayGuide", 1);
  Game2Control& c = open();
  run(0.5);
  auto* buttons = screens_->currentRoot()->getComponent<GameSlect>();
  ASSERT_NE(buttons, nullptr);
  std::vector<Vec3> before;
  for (const KeyParent* k : c.keylist) before.push_back(k->view().rect().localPosition());
  KeyParent::keys.push_back(c.keylist[0]);
  buttons->pausebtn();
  buttons->shuffle();
  frame();
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  EXPECT_TRUE(c.keylist[0]->view().rect().localPosition() == before[0]);
  KeyParent::keys.clear();
  buttons->pausebtn();
  EXPECT_TRUE(tanchuang::ishaveNowPopup());
}

}  // namespace
}  // namespace lantern::testing

namespace lantern::testing {
namespace {

TEST_F(ControllerTest, NextAfterTheLastLevelSaysEveryLevelIsFinishedAndLeadsBackToIt) {
  // The file holds a third line, not released: it is not played either.
  content({"DOG-GOD;DOG", "RAW-WAR;RAW", "CAT-ACT;CAT"});
  prefs().setInt("MaxEnglishLevels", 2);
  prefs().setInt(ShareClass::FINISHNUM(), 1);
  ShareClass::level = 1;
  Game2Control& c = open();
  run(0.5);
  release("RAW");
  release("WAR");
  run(3);
  finishparent* panel = finishparent::Instance.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->nextflag);
  panel->next();
  panel->next();  // a second press while leaving changes nothing
  run(0.5);
  EXPECT_EQ(ShareClass::level, 2);
  EXPECT_EQ(screens_->currentScreen(), "Game_0") << "no home screen to go to yet";
  EXPECT_EQ(prefs().getInt(ShareClass::FINISHNUM()), 2);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  EXPECT_FALSE(screenView("MaskPanel")->activeSelf());

  ASSERT_NE(c.doneCard(), nullptr);
  EXPECT_EQ(c.problemCard(), nullptr);
  Text* message = screenView("EveryLevelDone/card/message")->getComponent<Text>();
  EXPECT_EQ(message->text(), "You have finished every level");
  EXPECT_TRUE(c.wordStr.empty());
  EXPECT_TRUE(c.keylist.empty());
  for (const char* path : {"board", "wheel", "preview"}) {
    EXPECT_FALSE(screenView(path)->activeInHierarchy()) << path;
  }
  EXPECT_FALSE(c.LevelText->view().activeInHierarchy()) << "no level to name";
  EXPECT_TRUE(screenView("buttons/pause")->activeInHierarchy());

  // Its button, tapped through the input like a player would: the last level again.
  const Vec2 at = screenView("EveryLevelDone/card/back")->rect().worldPosition().xy();
  input_.pointerDown(at);
  frame();
  input_.pointerUp(at);
  frame();
  run(0.5);
  EXPECT_EQ(ShareClass::level, 1);
  EXPECT_EQ(c.doneCard(), nullptr);
  EXPECT_EQ(c.wordStr, (std::vector<std::string>{"RAW", "WAR"}));
  EXPECT_TRUE(c.LevelText->view().activeInHierarchy());
  EXPECT_EQ(c.LevelText->text(), "Level 2");
  EXPECT_FALSE(c.sucflag);
}

TEST_F(ControllerTest, NextAfterTheLastLevelGoesHomeOnceThereIsAHomeScreen) {
  HomeScreen::built = true;
  content({"DOG-GOD;DOG", "RAW-WAR;RAW"});
  prefs().setInt(ShareClass::FINISHNUM(), 1);
  ShareClass::level = 1;
  open();
  run(0.5);
  release("RAW");
  release("WAR");
  run(3);
  finishparent* panel = finishparent::Instance.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->nextflag);
  panel->next();
  frame();
  EXPECT_EQ(screens_->currentScreen(), "Start_0");
  EXPECT_EQ(ShareClass::level, -1) << "no level is current on the home screen";
}

}  // namespace
}  // namespace lantern::testing

namespace lantern::testing {
namespace {

TEST_F(ControllerTest, BeforeAWordFillsTheReminderWordMovesOnAndATutorialPanelCloses) {
  content(kLevels);
  open();
  run(0.5);
  EXPECT_EQ(tuisong::tui_word, "ACT");
  // The swipe tutorial shows as a panel; a word found under it closes it.
  ASSERT_NE(tanchuang::CreatPrefabsForName("Pause", 0, false), nullptr);
  huaciYd::syd = true;
  release("ACT");
  run(0.5);
  EXPECT_EQ(tuisong::tui_word, "CAT") << "ACT's cells are reserved now";
  ASSERT_NE(Mulhint::single.get(), nullptr);
  EXPECT_EQ(Mulhint::single->fhactionflag, 1) << "the letter hint heard that a word fills";
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  huaciYd::syd = false;
}

}  // namespace
}  // namespace lantern::testing
