// Pictures of the day's offers as a player sees them, drawn offscreen at a phone's size over the
// level screen: the sign-in strip after signing, the gift panel, the free-coin reward panel, the
// free-coin panel of the coin bar while the video rests, and the rating request. They go to
// $LANTERN_SCREENSHOT_DIR when set (docs/screenshots is made that way), else the build folder.
#include <cstdlib>
#include <filesystem>

#include "ads/ad.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "play/controller_test_support.h"
#include "rewards/adbtn.h"
#include "rewards/daily.h"
#include "rewards/free_coins.h"
#include "rewards/rate.h"
#include "shell/tanchuang.h"
#include "state/wall_clock.h"

namespace lantern::testing {
namespace {

std::filesystem::path shotDir() {
  if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) return dir;
  const char* build = std::getenv("LANTERN_BUILD_DIR");
  return std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
         "screenshots";
}

class OffersScreenshotTest : public ControllerTest {
 protected:
  void openLevel() {
    content({"CAT-CAT;ACT", "DOG-GOD;DOG"});
    prefs().setInt("PlayGuide", 1);
    prefs().setInt("HintGuide1_0", 1);
    prefs().setInt("KeyGuide1_0", -1);
    prefs().setInt("MulHintLevel1_0", -1);
    prefs().setInt("TotalCoin", 240);
    ShareClass::level = 0;
    renderer_.fitToOutput();
    std::make_unique<SceneRenderer>(engine_, renderer_).reset();
    input_.setCanvasMapping(renderer_.mapping());
    open();
    run(1.0);
  }
  void save(const std::string& name) {
    SceneRenderer scene(engine_, renderer_);
    scene.renderNow();
    std::filesystem::create_directories(shotDir());
    ASSERT_TRUE(renderer_.saveScreenshot(shotDir() / name));
  }
  // Every shown text of the open panel lies inside the screen.
  void expectOnScreen(const View& v) {
    if (!v.activeInHierarchy()) return;
    if (v.getComponent<Text>()) {
      const Vec3 w = v.rect().worldPosition();
      const Vec2 px = renderer_.mapping().canvasToPixel({w.x, w.y});
      EXPECT_TRUE(px.x >= 0 && px.y >= 0 && px.x < 540 && px.y < 960) << v.name();
    }
    for (const auto& c : v.children()) expectOnScreen(*c);
  }
  template <class T>
  T* panel() {
    for (tanchuang* p : tanchuang::nowList())
      if (auto* t = dynamic_cast<T*>(p)) return t;
    return nullptr;
  }
  OffscreenRenderer renderer_{540, 960};
};

TEST_F(OffersScreenshotTest, DrawsTheSignInStripTheGiftTheRewardTheFreeCoinsAndTheRating) {
  ASSERT_TRUE(renderer_.ok());
  openLevel();

  // The sign-in: signed, the selection moved on to tomorrow.
  ASSERT_TRUE(Daily::Open());
  run(0.6);
  box7day* box = panel<box7day>();
  ASSERT_NE(box, nullptr);
  save("signin_strip_540x960.png");
  box->sign();
  run(3.5);
  ASSERT_TRUE(box->closable());
  expectOnScreen(box->view());
  save("signin_signed_540x960.png");
  box->guan();
  run(0.6);
  // Signed with a video loaded: doubling is offered.
  AD::ad.hascash = true;
  prefs().deleteKey("SignInDate");
  ASSERT_TRUE(Daily::Open());
  run(0.6);
  box = panel<box7day>();
  ASSERT_NE(box, nullptr);
  box->sign();
  run(1.4);
  ASSERT_TRUE(box->DoubleRewardVideoBtn->view().activeSelf());
  save("signin_double_offer_540x960.png");
  run(2.0);
  box->guan();
  run(0.6);
  AD::ad.hascash = false;

  // The starting gift, then its box open with the amount.
  prefs().deleteKey("GiftDay1_0");
  ASSERT_TRUE(giftPanl::giftday());
  run(0.6);
  giftPanl* gift = panel<giftPanl>();
  ASSERT_NE(gift, nullptr);
  expectOnScreen(gift->view());
  save("gift_panel_540x960.png");
  gift->ThemeGiftBtn();
  run(1.1);
  save("gift_panel_open_540x960.png");
  run(1.5);
  ASSERT_EQ(panel<giftPanl>(), nullptr);

  // The reward of a paid free-coin video, with the rest notice.
  prefs().setInt("IncentiveNum1_0", 1);
  ASSERT_TRUE(jilijiangli::Open());
  run(0.6);
  ASSERT_NE(panel<jilijiangli>(), nullptr);
  expectOnScreen(panel<jilijiangli>()->view());
  save("free_coin_reward_540x960.png");
  panel<jilijiangli>()->backbtn();
  run(0.6);

  // The coin bar's free-coin panel while the video rests (a video is loaded).
  AD::ad.hascash = true;
  prefs().setString("Freetime", WallClock::dateTime(WallClock::now() + std::chrono::minutes(42)));
  ASSERT_TRUE(VideoWatch::Open());
  run(1.6);
  ASSERT_NE(panel<VideoWatch>(), nullptr);
  save("free_coin_panel_resting_540x960.png");
  panel<VideoWatch>()->guan();
  run(0.6);
  // The level screen with the video button counting down.
  run(2.1);
  ASSERT_TRUE(screenView("freevideo/button")->activeSelf());
  save("free_coin_button_resting_540x960.png");

  // The rating request.
  ASSERT_NE(tanchuang::CreatPrefabsForName(rate::kTemplateName, 0, true), nullptr);
  rate::n = 0;
  run(0.6);
  ASSERT_NE(panel<rate>(), nullptr);
  expectOnScreen(panel<rate>()->view());
  save("rating_panel_540x960.png");
}

}  // namespace
}  // namespace lantern::testing
