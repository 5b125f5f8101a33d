// Pictures of the level aids as a player sees them, drawn offscreen at a phone's size: a hint's
// letter token on its way to its cell, the bonus panel with a reward waiting to be collected, the
// first-time guides (swipe, hint, letter hint) and the key tool's badges with a grey key.
// They go to $LANTERN_SCREENSHOT_DIR when set (docs/screenshots is made that way), else the build
// folder.
#include <cstdlib>
#include <filesystem>

#include "aids/bonus_reward_manager.h"
#include "aids/epanl.h"
#include "aids/hintyd.h"
#include "aids/huaci_yd.h"
#include "aids/mulhint.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/ui/button.h"
#include "play/controller_test_support.h"
#include "play/kthemes.h"
#include "state/read_puzzle.h"

namespace lantern::testing {
namespace {

std::filesystem::path shotDir() {
  if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) return dir;
  const char* build = std::getenv("LANTERN_BUILD_DIR");
  return std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
         "screenshots";
}

// The first shipped level of `letters` wheel letters that has bonus words.
int levelWithBonusWords(std::size_t letters) {
  for (std::size_t i = 0; i < ReadPuzzle::levelword.size(); ++i) {
    if (!ReadPuzzle::readGuan(static_cast<int>(i))) continue;
    if (ReadPuzzle::moreW && ReadPuzzle::lettersOf(ReadPuzzle::puzzleW).size() == letters)
      return static_cast<int>(i);
  }
  return -1;
}

class AidsScreenshotTest : public ControllerTest {
 protected:
  // With the first-time guides seen, unless the picture is of one of them.
  Game2Control& openShipped(int level, bool guidesSeen = true) {
    ShareClass::level = level;
    if (guidesSeen) {
      prefs().setInt("PlayGuide", 1);
      prefs().setInt("HintGuide1_0", 1);
      prefs().setInt("MulHintLevel1_0", -1);
    }
    prefs().setInt("KeyGuide1_0", -1);
    prefs().setInt(ShareClass::FINISHNUM(), level);
    renderer_.fitToOutput();
    std::make_unique<SceneRenderer>(engine_, renderer_).reset();
    input_.setCanvasMapping(renderer_.mapping());
    Game2Control& c = open();
    run(2.0);
    return c;
  }
  void save(const std::string& name) {
    SceneRenderer scene(engine_, renderer_);
    scene.renderNow();
    std::filesystem::create_directories(shotDir());
    ASSERT_TRUE(renderer_.saveScreenshot(shotDir() / name));
  }
  bool inside(const View& v) {
    const CanvasMapping m = renderer_.mapping();
    const Vec3 w = v.rect().worldPosition();
    const Vec2 px = m.canvasToPixel({w.x, w.y});
    return px.x >= 0 && px.y >= 0 && px.x < 540 && px.y < 960;
  }
  OffscreenRenderer renderer_{540, 960};
};

TEST_F(AidsScreenshotTest, DrawsAHintTokenInFlight) {
  shippedContent();
  ASSERT_TRUE(renderer_.ok());
  const int level = levelWithBonusWords(6);
  ASSERT_GE(level, 0);
  prefs().setInt("TotalCoin", 480);
  Game2Control& c = openShipped(level);
  release(c.wordStr.back());
  run(1.5);
  for (int i = 0; i < 3; ++i) {
    c.hintbtn();
    frame();
  }
  run(0.22);  // the last token half way, the ones before it landed
  View* token = nullptr;
  for (const auto& child : c.view().find("buttons/hint")->children()) {
    if (child->getComponent<ArcMove>() && !child->isDestroyed()) token = child.get();
  }
  ASSERT_NE(token, nullptr);
  EXPECT_TRUE(inside(*token));
  save("hint_token_in_flight_540x960.png");
}

TEST_F(AidsScreenshotTest, DrawsTheBonusPanelWithARewardToCollect) {
  shippedContent();
  ASSERT_TRUE(renderer_.ok());
  const int level = levelWithBonusWords(6);
  ASSERT_GE(level, 0);
  prefs().setInt(ShareClass::BonusAcquired.str(), 4);
  Game2Control& c = openShipped(level);
  // Some of the level's bonus words: the first one is the fifth of all time, so a reward waits.
  const std::string bonus = *ReadPuzzle::moreW;
  std::vector<std::string> words;
  for (std::size_t at = 0; words.size() < 3 && at < bonus.size();) {
    const std::size_t end = std::min(bonus.find(';', at), bonus.size());
    if (end > at) words.push_back(bonus.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(words.size(), 3u);
  for (const std::string& w : words) {
    release(w);
    run(0.8);
  }
  ASSERT_TRUE(BonusRewardManager::isLastStage());
  c.view().find("buttons/bonus")->getComponent<Button>()->click();
  run(0.5);
  ASSERT_TRUE(c.ep->isOpen());
  EXPECT_TRUE(c.ep->collectBounsBtn->view().activeInHierarchy());
  EXPECT_TRUE(inside(c.ep->collectBounsBtn->view()));
  save("bonus_panel_reward_540x960.png");
}


TEST_F(AidsScreenshotTest, DrawsTheSwipeGuideOnANewPlayersFirstLevel) {
  shippedContent();
  ASSERT_TRUE(renderer_.ok());
  openShipped(0, false);
  View* guide = screenView("MaskPanel/Theme_huaciYd");
  ASSERT_NE(guide, nullptr);
  auto* yd = guide->getComponent<huaciYd>();
  yd->sAction.restart();
  run(0.45);  // the hand on its way from the first letter to the second
  EXPECT_TRUE(inside(*yd->shou));
  EXPECT_TRUE(inside(yd->startKey->view()) && inside(yd->finishKey->view()));
  save("swipe_guide_540x960.png");
}

TEST_F(AidsScreenshotTest, DrawsTheHintGuidesAfterAMissAndAtTheFirstLetterHint) {
  shippedContent();
  ASSERT_TRUE(renderer_.ok());
  prefs().setInt("PlayGuide", 1);
  prefs().setInt("TotalCoin", 300);
  openShipped(2, false);
  release("QQQ");
  run(1.2);
  View* guide = screenView("MaskPanel/Theme_hintyd");
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(guide->activeInHierarchy());
  EXPECT_EQ(hintyd::type, 0);
  save("hint_guide_540x960.png");
  tanchuang::nowPopup()->tyback();
  run(0.5);

  // The letter hint's form, at its first offer.
  prefs().setInt("HintGuide1_0", 1);
  Game2Control& c = openShipped(30, false);
  (void)c;
  guide = screenView("MaskPanel/Theme_hintyd");
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(guide->activeInHierarchy());
  EXPECT_EQ(hintyd::type, 1);
  save("letter_hint_guide_540x960.png");
}

TEST_F(AidsScreenshotTest, DrawsTheKeyToolsBadgesWithAGreyKey) {
  shippedContent();
  ASSERT_TRUE(renderer_.ok());
  // From the tool's first level on: the first shipped level where found words leave a key at 0
  // while a word is still open.
  for (int level = 16; level < 60; ++level) {
    prefs().deleteKey(ShareClass::FINISHWORD());
    prefs().setInt("TotalCoin", 1000);
    Game2Control& c = openShipped(level);
    Button* tool = c.view().find("buttons/keytool/buykey")->getComponent<Button>();
    ASSERT_TRUE(tool->isInteractable()) << level << " coins " << prefs().getInt("TotalCoin");
    tool->click();
    run(1.0);
    ASSERT_TRUE(KeyParent::buykey) << level << " coins " << prefs().getInt("TotalCoin");
    auto greyKey = [&] {
      for (KeyParent* key : c.keylist) {
        if (key->NuminG() == 0) return true;
      }
      return false;
    };
    // The longest words first (they use the most letters); the first word stays open.
    for (std::size_t i = c.wordStr.size() - 1; i > 0 && !greyKey(); --i) {
      release(c.wordStr[i]);
      run(1.5);
    }
    if (!greyKey() || c.vstrF.size() == c.wordStr.size()) continue;
    int badges = 0;
    for (KeyParent* key : c.keylist) {
      View* badge = key->badge();
      badges += key->NuminG() > 0 && badge && badge->rect().localScale().x > 0.5f;
    }
    EXPECT_GT(badges, 0);
    save("key_tool_badges_grey_key_540x960.png");
    return;
  }
  FAIL() << "no shipped level leaves a key at 0 before its end";
}

}  // namespace
}  // namespace lantern::testing
