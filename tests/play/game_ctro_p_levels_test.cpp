// Playing on from level to level on the real level screen: what a player meets on the second and
// third level that the first one does not show.
#include "aids/hintshake_p.h"
#include "platform/gfx/text.h"
#include "aids/hintyd.h"
#include "play/controller_test_support.h"
#include "aids/finish_parent.h"
#include "play/tishi.h"
#include "shell/language_service.h"
#include "shell/play_sound.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

const std::vector<std::string> kLevels = {"CAT-ACT;CAT", "DOG-GOD;DOG", "SUN-SUN;NUS",
                                          "RAW-WAR;RAW"};

// Finds every word of the level in play, waits for the panel and presses Next.
void finishLevel(ControllerTest& t, const std::vector<std::string>& words) {
  for (const std::string& w : words) t.release(w);
  t.run(3);
  finishparent* panel = finishparent::Instance.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->nextflag);
  panel->next();
  t.run(0.5);
}

TEST_F(ControllerTest, AWrongWordGetsItsToastShakeAndSoundOnEveryLevel) {
  content(kLevels);
  prefs().setInt("PlayGuide", 1);
  Game2Control& c = open();
  const std::vector<std::vector<std::string>> words = {
      {"ACT", "CAT"}, {"DOG", "GOD"}, {"NUS", "SUN"}};
  const std::vector<std::string> wrongLength = {"CA", "GO", "SU"};
  const std::vector<std::string> noWord = {"TCA", "ODG", "USN"};
  const std::string toastText =
      LanguageService::Instance().GetStringByKey("Wrong Word Length!", "");
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    ASSERT_EQ(ShareClass::level, level);
    run(0.5);

    PlaySound::Psound.played.clear();
    release(wrongLength[level]);
    if (level == 2) {
      // Two levels finished: this first miss opens the hint guide instead of its feedback, the
      // one miss that does not shake. The back key closes the guide.
      EXPECT_EQ(PlaySound::Psound.played, (std::vector<int>{}));
      ASSERT_NE(tishi::single.get(), nullptr);
      EXPECT_FALSE(tishi::single->view().activeSelf());
      EXPECT_FALSE(c.xText->shake().isActive());
      EXPECT_EQ(hintyd::requests, 1);
      run(0.5);
      ASSERT_NE(tanchuang::nowPopup(), nullptr);
      EXPECT_TRUE(ShareClass::MaskPanel()->activeSelf());
      tanchuang::nowPopup()->tyback();
      run(1);
      EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf());
      EXPECT_EQ(prefs().getInt("HintGuide1_0"), 1);
      PlaySound::Psound.played.clear();
      release(wrongLength[level]);
    }
    EXPECT_EQ(PlaySound::Psound.played, (std::vector<int>{7}));
    ASSERT_NE(tishi::single.get(), nullptr);
    EXPECT_TRUE(tishi::single->view().activeSelf());
    EXPECT_EQ(tishi::single->text->text(), toastText);
    EXPECT_TRUE(c.xText->shake().isActive());
    run(2);

    PlaySound::Psound.played.clear();
    release(noWord[level]);
    EXPECT_EQ(PlaySound::Psound.played, (std::vector<int>{7}));
    EXPECT_TRUE(c.xText->shake().isActive());
    EXPECT_EQ(HintshakeP::cuowunum, level == 2 ? 3 : 2);
    run(1);

    finishLevel(*this, words[level]);
  }
  // The third level was the first with two finished levels; the guide opened once only.
  EXPECT_EQ(prefs().getInt(ShareClass::FINISHNUM()), 3);
  EXPECT_EQ(hintyd::requests, 1);
}

TEST_F(ControllerTest, TheBackKeyPausesABrokenLevelReachedWithNext) {
  content({"CAT-ACT;CAT", "DOGGOD"});
  prefs().setInt("PlayGuide", 1);
  Game2Control& c = open();
  run(0.5);
  finishLevel(*this, {"ACT", "CAT"});
  ASSERT_EQ(ShareClass::level, 1);
  ASSERT_NE(c.problemCard(), nullptr);
  EXPECT_FALSE(c.sucflag);

  input_.backPressed();
  frame();
  run(0.5);
  EXPECT_TRUE(tanchuang::ishaveNowPopup());
  EXPECT_NE(screenView("MaskPanel/Theme_Pause"), nullptr);
}

}  // namespace
}  // namespace lantern::testing
