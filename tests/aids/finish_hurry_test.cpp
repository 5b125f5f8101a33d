// A tap on the level-complete panel while its letters fly: everything jumps to its end at once,
// Next works, and the store holds exactly what it holds after the full-length sequence.
#include "aids/finish_parent.h"
#include "aids/theme_finishpanl.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "play/controller_test_support.h"
#include "rewards/scjinbi.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

const std::vector<std::string> kLevels = {"CAT-CAT;ACT", "DOG-GOD;DOG", "SUN-SUN;NUS",
                                          "RAW-WAR;RAW"};
const char* const kPages =
    "Gen 1#Verse 1#0:1#___ _re__e_ _he e_r_h#God created the earth\n"
    "Gen 2#Verse 4#2:3#__d the Lo_d ___#And the Lord saw\n";

class FinishHurryTest : public ControllerTest {
 protected:
  theme_finishpanl& complete(int level, const std::vector<std::string>& words) {
    ShareClass::level = level;
    open();
    run(0.5);
    for (const std::string& w : words) release(w);
    run(2.0);
    auto* panel = dynamic_cast<theme_finishpanl*>(finishparent::Instance.get());
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  // The second level ends the first page: its last letters, the burn-in and the gift.
  theme_finishpanl& completePage() {
    content(kLevels);
    bible(kPages);
    prefs().setInt(ShareClass::FINISHNUM(), 1);
    prefs().setInt(ShareClass::BibleLine.str(), 0);
    prefs().setString(ShareClass::BibleFinish.str(), "CAT");
    return complete(1, {"GOD", "DOG"});
  }
  // A press and release on the card, as a finger taps it.
  void tapCard(theme_finishpanl& panel) {
    const Vec2 at = canvasCentre(*panel.BG);
    input_.pointerDown(at);
    frame();
    input_.pointerUp(at);
    frame();
  }
  // Plays the page's end slowly or hurried, presses Next when it works, and returns the store.
  std::map<std::string, Preferences::Value, std::less<>> playPageEnd(bool hurried) {
    engine_.seed(11);
    theme_finishpanl& panel = completePage();
    run(1.2);  // the first key has turned, its letter is in the air
    EXPECT_GT(panel.lettersInFlight(), 0);
    if (hurried) {
      tapCard(panel);
    } else {
      for (int i = 0; i < 2000 && !panel.nextflag; ++i) frame();
      run(4.0);  // the gift's coins land
    }
    EXPECT_TRUE(panel.nextflag);
    panel.next();
    run(1.0);
    EXPECT_FALSE(tanchuang::ishaveNowPopup());
    EXPECT_EQ(ShareClass::level, 2);
    return prefs().all();
  }
};

TEST_F(FinishHurryTest, ATapWhileLettersFlyEndsThePageAtOnceAndNextWorks) {
  theme_finishpanl& panel = completePage();
  const int coins = prefs().getInt("TotalCoin");
  ASSERT_GE(coins, 20);
  run(1.2);
  ASSERT_GT(panel.lettersInFlight(), 0);
  ASSERT_FALSE(panel.nextflag);
  tapCard(panel);

  EXPECT_TRUE(panel.hurried());
  EXPECT_TRUE(panel.nextflag) << "Next works in the frame of the tap";
  EXPECT_EQ(panel.lettersInFlight(), 0);
  EXPECT_TRUE(panel.revealDone());
  EXPECT_EQ(panel.contentText->text(), "God created the earth");
  EXPECT_TRUE(panel.fireMaterial->attached());
  EXPECT_NEAR(panel.fireMaterial->progress(), 1.0f, 1e-6) << "burnt in";
  EXPECT_TRUE(panel.lightBG->view().activeSelf());
  for (FinishKey* key : panel.keyList) {
    EXPECT_FALSE(key->borderLight->view().activeSelf());
  }
  EXPECT_TRUE(panel.chapterPanl->activeSelf());
  EXPECT_NEAR(panel.chapterPanl->rect().localScale().x, 1.0f, 1e-6);
  EXPECT_EQ(panel.chapterText->text(), "Chapter 2 / 2");
  EXPECT_NEAR(panel.jinduim->fillAmount(), 1.0f, 1e-6);
  EXPECT_FALSE(panel.chapterPanl->find("box")->activeSelf()) << "the gift box is open";
  EXPECT_TRUE(panel.Newcoin->activeSelf());
  // Appended, not `"+" + string`: GCC 12's -O3 misreads that form as an overlapping copy.
  EXPECT_EQ(panel.Newcoin->find("Text")->getComponent<Text>()->text(),
            std::string("+").append(std::to_string(coins)));
  ASSERT_NE(scjinbi::single.get(), nullptr);
  EXPECT_EQ(scjinbi::single->coin, coins) << "the counter shows the gift paid";
  ASSERT_NE(panel.shownGroup(), nullptr);
  EXPECT_NEAR(panel.shownGroup()->rect().localScale().x, 1.0f, 1e-6) << "the buttons are up";

  // Nothing the sequence would still have done comes later: no second gift, no letters.
  run(8.0);
  EXPECT_EQ(prefs().getInt("TotalCoin"), coins);
  EXPECT_EQ(panel.lettersInFlight(), 0);
  EXPECT_NEAR(panel.fireMaterial->progress(), 1.0f, 1e-6);
  EXPECT_EQ(panel.contentText->text(), "God created the earth");
}

TEST_F(FinishHurryTest, AHurriedOrdinaryLevelShowsItsLettersAndTheBarOneLevelOn) {
  content(kLevels);
  bible(kPages);
  theme_finishpanl& panel = complete(0, {"CAT", "ACT"});
  run(0.8);
  tapCard(panel);
  ASSERT_TRUE(panel.nextflag);
  EXPECT_EQ(encodeUtf8(panel.shownText()), "___ create_ the earth");
  EXPECT_FALSE(panel.fireMaterial->attached()) << "only a page's last level burns in";
  EXPECT_EQ(panel.chapterText->text(), "Chapter 1 / 2");
  EXPECT_NEAR(panel.jinduim->fillAmount(), 0.5f, 1e-6);
  EXPECT_FALSE(panel.Newcoin->activeSelf()) << "no gift before the page's end";
  EXPECT_TRUE(panel.nextbtn->activeSelf());
  input_.backPressed();
  frame();
  run(0.5);
  EXPECT_EQ(ShareClass::level, 1);
}

TEST_F(FinishHurryTest, TheBackKeyIsNoTapAndAReplayedLevelHurriesToo) {
  content(kLevels);
  bible(kPages);
  prefs().setInt(ShareClass::FINISHNUM(), 3);
  theme_finishpanl& panel = complete(0, {"CAT", "ACT"});
  run(0.8);
  input_.backPressed();
  frame();
  EXPECT_FALSE(panel.hurried());
  EXPECT_FALSE(panel.nextflag) << "the back key waits for the buttons";
  EXPECT_TRUE(tanchuang::ishaveNowPopup());
  tapCard(panel);
  EXPECT_TRUE(panel.nextflag);
  EXPECT_TRUE(panel.AgainText->view().activeSelf());
  EXPECT_NEAR(panel.AgainText->alpha(), 1.0f, 1e-6);
  EXPECT_FALSE(panel.chapterPanl->activeSelf());
  input_.backPressed();
  frame();
  run(0.5);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
}

TEST_F(FinishHurryTest, TheHurriedPageEndSavesExactlyWhatTheSlowOneSaves) {
  const auto slow = playPageEnd(false);
  TearDown();
  prefs_ = Preferences::inMemory();
  SetUp();
  const auto hurried = playPageEnd(true);
  EXPECT_EQ(hurried, slow);
  EXPECT_GE(std::get<int>(hurried.at("TotalCoin")), 20);
}

}  // namespace
}  // namespace lantern::testing
