// The level-complete panel on the real level screen: the page's letters flying in and their
// books, the burn-in and the chapter gift at a page's end, a replayed level, the last level of
// the game, a level no page covers, and the praise ribbons during play.
#include "analytics/sent_events.h"
#include "aids/encourage.h"
#include "aids/finish_parent.h"
#include "aids/finishtishi.h"
#include "aids/theme_finishpanl.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/ui/layout.h"
#include "shell/tuisong.h"
#include "play/controller_test_support.h"
#include "shell/home/theme_start.h"
#include "shell/home_screen.h"
#include "shell/play_sound.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

const std::vector<std::string> kLevels = {"CAT-CAT;ACT", "DOG-GOD;DOG", "SUN-SUN;NUS",
                                          "RAW-WAR;RAW"};
// Two pages of two levels each; each hides the letters of its levels.
const char* const kPages =
    "Gen 1#Verse 1#0:1#___ _re__e_ _he e_r_h#God created the earth\n"
    "Gen 2#Verse 4#2:3#__d the Lo_d ___#And the Lord saw\n";

class FinishPanelTest : public ControllerTest {
 protected:
  // Plays level `level` to its end and runs until the panel has opened.
  theme_finishpanl& complete(int level, const std::vector<std::string>& words) {
    ShareClass::level = level;
    open();
    run(0.5);
    for (const std::string& w : words) release(w);
    run(2.0);  // the fills, the keys vanishing, the panel's first frame
    auto* panel = dynamic_cast<theme_finishpanl*>(finishparent::Instance.get());
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  std::string finish() { return prefs().getString(ShareClass::BibleFinish.str()); }
  int line() { return prefs().getInt(ShareClass::BibleLine.str()); }
  int count(int sound) {
    const auto& p = PlaySound::Psound.played;
    return static_cast<int>(std::count(p.begin(), p.end(), sound));
  }
  // Runs until Next works (at most `limit` seconds); the seconds it took.
  double untilNext(finishparent& panel, double limit) {
    double t = 0;
    while (!panel.nextflag && t < limit) {
      frame();
      t += kStep;
    }
    return t;
  }
};

TEST_F(FinishPanelTest, TheLevelsLettersFlyIntoThePageAndAreSavedAtOnce) {
  FlurryManager::analyticsReady = true;
  content(kLevels);
  bible(kPages);
  theme_finishpanl& panel = complete(0, {"CAT", "ACT"});
  // Saved with the completion, before a letter has moved.
  EXPECT_EQ(line(), 0);
  EXPECT_EQ(finish(), "CAT");
  EXPECT_EQ(panel.Source->text(), "Gen 1 Verse 1");
  EXPECT_EQ(panel.contentText->text(), "___ _re__e_ _he e_r_h");
  EXPECT_NEAR(panel.contentText->lineSpacing(), 2.1f - 21 / 200.0f, 1e-5);
  ASSERT_EQ(panel.keyList.size(), 3u);
  EXPECT_EQ(panel.KeyRoot->cellSize.x, 140) << "three keys take the largest size";
  EXPECT_EQ(panel.keyList[0]->key, U"C");
  EXPECT_EQ(panel.keyList[2]->key, U"T");
  EXPECT_FALSE(panel.nextflag);

  const int before = count(9);
  run(0.7 + 0.05);
  EXPECT_EQ(count(9), before + 1) << "the first key turns after 0.7 s";
  EXPECT_TRUE(panel.keyList[0]->borderLight->view().activeSelf());
  run(2.2);
  EXPECT_EQ(count(9), before + 3);
  run(1.3);  // the last flight lands
  EXPECT_EQ(encodeUtf8(panel.shownText()), "___ create_ the earth");
  EXPECT_EQ(panel.contentText->text(), "___ create_ the earth");
  EXPECT_FALSE(panel.keyList[0]->borderLight->view().activeSelf());
  EXPECT_FALSE(panel.fireMaterial->attached()) << "no burn-in before the page's last level";

  // A first completion: the chapter bar fills one level further; no gift before the page's end.
  ASSERT_LT(untilNext(panel, 3.0), 3.0);
  ASSERT_TRUE(panel.chapterPanl->activeSelf());
  run(1.0);
  EXPECT_EQ(panel.chapterText->text(), "Chapter 1 / 2");
  EXPECT_NEAR(panel.jinduim->fillAmount(), 0.5f, 1e-4);
  EXPECT_FALSE(panel.Newcoin->activeSelf());
  EXPECT_EQ(prefs().getInt("TotalCoin"), 0);
  EXPECT_TRUE(panel.nextbtn->activeSelf());
  EXPECT_FALSE(panel.nextbtnAndRewardbtn->activeSelf()) << "no video without the ad service";
  EXPECT_FALSE(panel.nextbtnAndHintOffbtn->activeSelf());
  EXPECT_FALSE(panel.AgainText->view().activeSelf());

  input_.backPressed();
  frame();
  run(0.5);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  EXPECT_EQ(ShareClass::level, 1);
  EXPECT_EQ(sentLines("zTest_V1.2_TestVideo"), std::vector<std::string>{"zTest_V1.2_TestVideo LevelPass=LP_NEXT"});
}

TEST_F(FinishPanelTest, ThePagesLastLevelBurnsItInAndPaysTheGiftWhichALeaverKeeps) {
  content(kLevels);
  bible(kPages);
  prefs().setInt(ShareClass::FINISHNUM(), 1);
  prefs().setInt(ShareClass::BibleLine.str(), 0);
  prefs().setString(ShareClass::BibleFinish.str(), "CAT");
  theme_finishpanl& panel = complete(1, {"GOD", "DOG"});
  EXPECT_TRUE(finishparent::pageFflag);
  EXPECT_EQ(finish(), "") << "a completed page leaves nothing for the next one";
  // The letters saved before are shown at once; the gift is granted as the panel opens.
  EXPECT_EQ(panel.contentText->text(), "___ create_ the earth");
  const int coins = prefs().getInt("TotalCoin");
  EXPECT_GE(coins, 20);
  EXPECT_LE(coins, 29);
  EXPECT_EQ(panel.lastPageGetcoins, coins);
  auto books = [&] {
    return std::make_tuple(line(), finish(), prefs().getInt("TotalCoin"),
                           prefs().getInt(ShareClass::FINISHNUM()),
                           prefs().getInt(ShareClass::NOWL()));
  };
  // What a player who leaves now (letters in the air) has kept.
  run(1.2);
  const auto leftMidway = books();

  run(0.7 * 3 + 1.2);  // the keys D, O and G have turned, the last flights have landed
  EXPECT_EQ(encodeUtf8(panel.shownText()), "God created the earth");
  run(0.6);  // the text fades out
  EXPECT_TRUE(panel.fireMaterial->attached());
  EXPECT_EQ(panel.contentText->text(), "God created the earth");
  run(2.0);
  EXPECT_NEAR(panel.fireMaterial->progress(), 1.0f, 1e-4);
  EXPECT_TRUE(panel.lightBG->view().activeSelf());
  EXPECT_EQ(panel.nextT->text(), "Chapter");

  run(4.0);  // the chapter gift: the box opens and the badge shows the amount
  EXPECT_EQ(panel.chapterText->text(), "Chapter 2 / 2");
  EXPECT_FALSE(panel.chapterPanl->find("box")->activeSelf());
  EXPECT_TRUE(panel.heziAnim->activeSelf());
  EXPECT_TRUE(panel.Newcoin->activeSelf());
  EXPECT_EQ(panel.Newcoin->find("Text")->getComponent<Text>()->text(),
            std::string("+").append(std::to_string(coins)));
  EXPECT_TRUE(panel.nextflag);
  EXPECT_EQ(books(), leftMidway) << "nothing is saved later than the completion";
  EXPECT_EQ(prefs().getInt("TotalCoin"), coins) << "the gift is paid once";
  panel.next();
  run(0.5);
  EXPECT_EQ(ShareClass::level, 2);
}

TEST_F(FinishPanelTest, AReplayedLevelShowsAgainTextAndNoGift) {
  content(kLevels);
  bible(kPages);
  prefs().setInt(ShareClass::FINISHNUM(), 3);
  theme_finishpanl& panel = complete(0, {"CAT", "ACT"});
  EXPECT_FALSE(finishparent::levelCflag);
  for (int i = 0; i < 1000 && !panel.revealDone(); ++i) frame();
  ASSERT_TRUE(panel.revealDone());
  const double wait = untilNext(panel, 2.0);
  EXPECT_NEAR(wait, 0.5, 0.05) << "the Next group starts 0.2 s after the success sequence";
  EXPECT_TRUE(panel.AgainText->view().activeSelf());
  run(0.15);
  EXPECT_NEAR(panel.AgainText->alpha(), 1.0f, 1e-3) << "faded in 0.3 s after 0.3 s";
  EXPECT_FALSE(panel.chapterPanl->activeSelf());
  EXPECT_EQ(prefs().getInt("TotalCoin"), 0);
  EXPECT_EQ(panel.nextT->text(), "Next");
}

TEST_F(FinishPanelTest, TheLastLevelOfTheGameKeepsItsLettersAndGoesHomeToTheNotice) {
  HomeScreen::built = true;
  content(kLevels);
  bible(kPages);
  prefs().setInt(ShareClass::FINISHNUM(), 3);
  prefs().setInt(ShareClass::BibleLine.str(), 1);
  prefs().setString(ShareClass::BibleFinish.str(), "SN");
  theme_finishpanl& panel = complete(3, {"WAR", "RAW"});
  EXPECT_FALSE(finishparent::pageFflag) << "cleared on the game's last level";
  EXPECT_EQ(line(), 1);
  EXPECT_EQ(finish(), "SNRAW");
  EXPECT_EQ(panel.nextT->text(), "Next");
  ASSERT_LT(untilNext(panel, 12.0), 12.0);
  EXPECT_EQ(panel.contentText->text(), "And the Lord saw");
  panel.next();
  EXPECT_TRUE(finishparent::levelCflag) << "still set when the home screen arrives";
  frame();
  EXPECT_EQ(screens_->currentScreen(), "Start_0");
  ASSERT_NE(Theme_start::single.get(), nullptr);
  EXPECT_EQ(Theme_start::single->arrivalPanel(), "finishtishi") << "the home screen shows the notice";
  EXPECT_FALSE(finishparent::levelCflag);
}

TEST_F(FinishPanelTest, TheNoticeOpensOnceAndCloses) {
  content(kLevels);
  open();
  finishparent::levelCflag = true;
  EXPECT_TRUE(finishtishi::open());
  EXPECT_FALSE(finishparent::levelCflag);
  EXPECT_FALSE(finishtishi::open());
  run(0.5);
  auto* notice = dynamic_cast<finishtishi*>(tanchuang::nowPopup());
  ASSERT_NE(notice, nullptr);
  input_.backPressed();
  frame();
  run(0.5);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  EXPECT_FALSE(screenView("MaskPanel")->activeSelf());
}

TEST_F(FinishPanelTest, ALevelNoPageCoversIsDoneWithoutAVerse) {
  content(kLevels);
  // The text stops at its broken second line: level 2 has no page.
  bible("Gen 1#Verse 1#0:1#___ _re__e_ _he e_r_h#God created the earth\nGen 2#4#2:x#a#a\n");
  ASSERT_EQ(ReadBible::problems().size(), 1u);
  prefs().setInt(ShareClass::FINISHNUM(), 2);
  theme_finishpanl& panel = complete(2, {"SUN", "NUS"});
  EXPECT_FALSE(prefs().hasKey(ShareClass::BibleLine.str()));
  EXPECT_FALSE(prefs().hasKey(ShareClass::BibleFinish.str()));
  EXPECT_TRUE(panel.noVerseText->view().activeSelf());
  EXPECT_FALSE(panel.contentText->view().activeSelf());
  EXPECT_TRUE(panel.keyList.empty());
  ASSERT_LT(untilNext(panel, 2.0), 2.0);
  EXPECT_FALSE(panel.chapterPanl->activeSelf()) << "no chapter to fill";
  run(4.0);
  EXPECT_EQ(prefs().getInt("TotalCoin"), 0) << "and no gift";
  panel.next();
  run(0.5);
  EXPECT_EQ(ShareClass::level, 3);
}

TEST_F(FinishPanelTest, PraiseClimbsWithARunOfWordsAndEveryThirdWordOtherwise) {
  content(kLevels);
  open();
  Encourage* praise = controller().gulisrc;
  ASSERT_NE(praise, nullptr);
  struct Step {
    bool comboing;
    int image, sound;
  } steps[] = {
      {false, -1, -1}, {false, -1, -1}, {false, 0, 11},  // the third word without a run
      {true, 1, 12},   {true, 2, 13},   {true, 3, 14},  {true, 4, 15}, {true, 5, 16},
      {true, 5, 16},   {false, -1, -1},
  };
  for (const Step& s : steps) {
    ShareClass::isComboing = s.comboing;
    const Encourage::Praise p = praise->nextPraise();
    EXPECT_EQ(p.image, s.image);
    EXPECT_EQ(p.sound, s.sound);
  }
  // A ribbon shows with its picture, fades and goes back to the pool for the next word.
  ShareClass::isComboing = true;
  ShareClass::PlayCombo = 0;
  praise->guliAction();
  frame();
  ASSERT_EQ(praise->view().childCount(), 1);
  View* ribbon = praise->view().child(0);
  EXPECT_TRUE(ribbon->activeSelf());
  EXPECT_NE(ribbon->getComponent<guliimage>()->im->sprite(), nullptr) << "jiangli2-0";
  run(0.3);
  EXPECT_GT(ribbon->rect().localScale().x, 1.0f);
  run(1.0);
  EXPECT_FALSE(ribbon->activeSelf());
  EXPECT_EQ(praise->ribbonList.size(), 1u);
  praise->guliAction();
  EXPECT_EQ(praise->view().childCount(), 1) << "the ribbon is reused";
  EXPECT_TRUE(praise->ribbonList.empty());
}

}  // namespace
}  // namespace lantern::testing
