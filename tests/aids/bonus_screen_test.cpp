// Bonus words and the bonus reward on the real level screen: classifying words, what is saved
// and restored, the frontier rule, and the panel's progress and collect steps.
#include <gtest/gtest.h>

#include "aids/bonus_reward_manager.h"
#include "aids/epanl.h"
#include "aids/hintshake_p.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "play/controller_test_support.h"
#include "play/tishi.h"
#include "shell/play_sound.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

// Each entry is a set of letters, a dash and the words to find. The bonus lines below repeat the
// same letters in the same order and share no word with the level, so CAST can only count as a
// bonus word.
const std::vector<std::string> kLevels = {"CATS-CAT;CATS;ACT", "DOG-GOD;DOG"};
const char* const kBonus = "CATS-CAST;SAC;ACTS;SCAT\nDOG-GO;DO\n";

class BonusScreenTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    // The first level's swipe guide has been seen: these cases play under no dim layer.
    prefs().setInt("PlayGuide", 1);
  }
  // Fetched anew at each call, not kept, because some cases bring the level screen up a second
  // time.
  Epanl& panel() { return *controller().ep; }
  // Presses the button component directly, with no pointer position involved, so it also reaches a
  // hidden button. The last case of a collect relies on that. A failed ASSERT leaves only this
  // helper, not the calling test.
  void click(const std::string& path) {
    View* v = screenView(path);
    ASSERT_NE(v, nullptr) << path;
    Button* b = v->getComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    b->click();
    frame();
  }
  // A wrong path gives a string naming it, so the comparison fails with the path in its message.
  std::string text(const std::string& path) {
    View* v = screenView(path);
    return v ? v->getComponent<Text>()->text() : "<no view " + path + ">";
  }
  // False for a missing view as well as for one hidden itself or through a parent.
  bool shownNow(const std::string& path) {
    View* v = screenView(path);
    return v && v->activeInHierarchy();
  }
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (View* v : panel().dangq) out.push_back(v->getComponent<Etextps>()->text->text());
    return out;
  }
  // Sets the bonus words found so far (n) and the rewards already collected (r). Call it before
  // open(), so that the screen starts from these numbers.
  void counts(int n, int r) {
    prefs().setInt(ShareClass::BonusAcquired.str(), n);
    prefs().setInt(ShareClass::BonusInterval.str(), r);
  }
  static constexpr const char* kBody = "BonusPanel/panel/body/";
  std::string body(const std::string& rest) { return std::string(kBody) + rest; }
};

TEST_F(BonusScreenTest, NewAndRepeatedBonusWordsAreClassifiedSavedAndCounted) {
  content(kLevels, "", kBonus);
  open();
  run(1.0);
  ASSERT_TRUE(shownNow("buttons/bonus"));
  release("CAST");
  EXPECT_EQ(panel().EwF, (std::vector<std::string>{"CAST"}));
  EXPECT_EQ(prefs().getString(ShareClass::EWKEY()), "CAST");
  EXPECT_EQ(prefs().getInt(ShareClass::BonusAcquired.str()), 1);
  EXPECT_EQ(text("buttons/bonus/count"), "1");
  EXPECT_EQ(PlaySound::Psound.played.back(), 9) << "the bonus sound";
  // A new bonus word is no miss, so this counter stays at 0; the repeat below raises it to 1.
  EXPECT_EQ(HintshakeP::cuowunum, 0);

  release("CAST");
  EXPECT_EQ(panel().EwF.size(), 1u) << "recorded once";
  EXPECT_EQ(prefs().getInt(ShareClass::BonusAcquired.str()), 1);
  // The two spaces before "Word" are part of the expected text.
  EXPECT_EQ(text("toast/text"), "Duplicate Bonus  Word!");
  EXPECT_EQ(HintshakeP::cuowunum, 1);

  release("SAC");
  release("TACS");
  EXPECT_EQ(prefs().getString(ShareClass::EWKEY()), "CAST,SAC") << "TACS is no bonus word";
  EXPECT_EQ(labels(), (std::vector<std::string>{"CAST", "SAC"}));
  EXPECT_EQ(Epanl::Ewnum, 2);
}

TEST_F(BonusScreenTest, ALeftFrontierLevelRestoresItsBonusWordsAndAReplayedLevelHasNone) {
  content(kLevels, "", kBonus);
  open();
  run(1.0);
  release("CAST");
  release("SAC");
  release("SCAT");
  // Leave and come back to the same level.
  open();
  run(1.0);
  EXPECT_EQ(labels(), (std::vector<std::string>{"CAST", "SAC", "SCAT"}));
  EXPECT_EQ(text("buttons/bonus/count"), "3");
  // 2 stands for a bonus word already found, 0 further down for a word that is none.
  EXPECT_EQ(panel().containtype("SAC"), 2);

  // Level 1 again after it was finished: no bonus button, no bonus words.
  prefs().setInt(ShareClass::FINISHNUM(), 1);
  controller().sucClear();
  run(1.0);
  EXPECT_FALSE(shownNow("buttons/bonus"));
  EXPECT_TRUE(labels().empty());
  EXPECT_FALSE(prefs().hasKey(ShareClass::EWKEY())) << "cleared with the screen";
  // Compared with its own earlier value, since the total outlives the level's saved word list.
  const int before = prefs().getInt(ShareClass::BonusAcquired.str());
  release("CAST");
  // ACTS is in the bonus text and was not released before, so 0 here comes from the replay and not
  // from an earlier find.
  EXPECT_EQ(panel().containtype("ACTS"), 0);
  EXPECT_EQ(prefs().getInt(ShareClass::BonusAcquired.str()), before);
}

TEST_F(BonusScreenTest, FourWordsShowTheirProgressAndTheFifthMakesARewardPending) {
  content(kLevels, "", kBonus);
  // One word short of the first goal of 5: the bar stands at 4 / 5 = 0.8, and CAST later makes it
  // full.
  counts(4, 0);
  prefs().setInt("TotalCoin", 100);
  open();
  run(1.0);
  // Held as a pointer because the button has another parent while the panel is open, when the path
  // under "buttons" would not find it.
  View* bonusButton = screenView("buttons/bonus");
  EXPECT_FALSE(shownNow("buttons/bonus/BonusYing"));
  click("buttons/bonus");
  run(0.4);
  ASSERT_TRUE(panel().isOpen());
  EXPECT_EQ(text(body("jindu/text")), "4 / 5");
  EXPECT_FLOAT_EQ(screenView(body("jindu/bar"))->getComponent<Image>()->fillAmount(), 0.8f);
  EXPECT_EQ(text(body("reward/text")), "10");
  EXPECT_FALSE(shownNow(body("collect")));
  EXPECT_TRUE(ShareClass::Epanlf) << "the wheel ignores touches meanwhile";
  // A tap outside the body closes it.
  input_.pointerDown({0, 800});
  frame();
  input_.pointerUp({0, 800});
  run(0.4);
  EXPECT_FALSE(screenView("BonusPanel")->activeSelf());
  EXPECT_EQ(bonusButton->parent(), screenView("buttons")) << "back in its place";

  release("CAST");
  EXPECT_TRUE(shownNow("buttons/bonus/BonusYing")) << "a reward is pending";
  click("buttons/bonus");
  run(0.4);
  EXPECT_FALSE(shownNow(body("jindu")));
  ASSERT_TRUE(shownNow(body("collect")));
  EXPECT_FALSE(shownNow(body("videoGroup"))) << "no video to offer";
  EXPECT_EQ(text(body("collect/text")), "+ 10");
  click(body("collect"));
  // Paid on the click, before the animation has run: 100 + 10.
  EXPECT_EQ(prefs().getInt("TotalCoin"), 110);
  EXPECT_EQ(prefs().getInt(ShareClass::BonusInterval.str()), 1);
  run(5.0);
  EXPECT_TRUE(shownNow(body("jindu")));
  // The first reward used up 5 of the 5 words, which leaves 0 towards the next goal of 10.
  EXPECT_EQ(text(body("jindu/text")), "0 / 10");
  EXPECT_FLOAT_EQ(screenView(body("jindu/bar"))->getComponent<Image>()->fillAmount(), 0.0f);
  EXPECT_FALSE(shownNow(body("collect"))) << "nothing more to collect";
  EXPECT_FALSE(bonusButton->find("BonusYing")->activeSelf()) << "the jar stops glowing";
  // The button is hidden by now but click() still reaches it, so the panel itself must refuse to
  // pay twice.
  click(body("collect"));
  EXPECT_EQ(prefs().getInt("TotalCoin"), 110);
}

TEST_F(BonusScreenTest, ThreePendingRewardsAreCollectedOneByOne) {
  content(kLevels, "", kBonus);
  // The goals are 5, 10 and 20 words, 35 together, so 40 words cover three rewards and leave 5
  // towards the fourth goal of 30.
  counts(40, 0);
  prefs().setInt("TotalCoin", 0);
  open();
  run(1.0);
  EXPECT_TRUE(shownNow("buttons/bonus/BonusYing")) << "pending when the screen opens";
  click("buttons/bonus");
  run(0.4);
  struct Step {
    int coins;
    std::string progress;
    float bar;
  } steps[] = {{10, "10 / 10", 1.0f}, {25, "20 / 20", 1.0f}, {45, "5 / 30", 5.0f / 30}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.progress);
    ASSERT_TRUE(shownNow(body("collect")));
    click(body("collect"));
    EXPECT_EQ(prefs().getInt("TotalCoin"), s.coins);
    run(4.0);  // 0.8 s, the button fades out, the progress fades in, counts up and fills
    EXPECT_EQ(text(body("jindu/text")), s.progress);
    EXPECT_FLOAT_EQ(screenView(body("jindu/bar"))->getComponent<Image>()->fillAmount(), s.bar);
    run(2.5);  // with another reward pending: the progress fades out, the button comes back
  }
  EXPECT_FALSE(shownNow(body("collect")));
  EXPECT_TRUE(shownNow(body("jindu")));
  EXPECT_EQ(prefs().getInt(ShareClass::BonusInterval.str()), 3);
}

TEST_F(BonusScreenTest, ClosingDuringTheCollectFinishesItAtOnce) {
  content(kLevels, "", kBonus);
  counts(40, 0);
  open();
  run(1.0);
  click("buttons/bonus");
  run(0.4);
  click(body("collect"));
  // Long enough to be inside the collect animation and too short for it to end, which the next
  // line checks.
  run(1.0);
  ASSERT_TRUE(panel().collectAnimation().isActive());
  tanchuang::BackKey([] {});
  run(0.4);
  EXPECT_FALSE(screenView("BonusPanel")->activeSelf());
  EXPECT_FALSE(panel().collectAnimation().isActive());
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  // Opened again, the area shows the next pending reward.
  click("buttons/bonus");
  run(0.4);
  EXPECT_TRUE(shownNow(body("collect")));
  // 15 is the second reward's amount: the interrupted collect counted, and the first reward is not
  // offered again.
  EXPECT_EQ(text(body("collect/text")), "+ 15");
}

}  // namespace
}  // namespace lantern::testing
