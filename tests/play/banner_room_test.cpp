// The level screen's room for the banner, with the house-ad SDK on the fake clock behind the ad
// service's banner rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ad.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/platform.h"
#include "platform/sdk/house_sdk.h"
#include "platform/store/preferences.h"
#include "play/banner_room.h"
#include "state/share_class.h"
#include "state/share_event.h"

namespace lantern {
namespace {

class BannerRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::resetStatics();
    platform() = Platform{};
    platform().prefs = prefs_.get();
    platform().engine = &engine_;
    View& v = engine_.root().createChild("AD");
    AD::ad.attach(v, &sdk_);
    AD::ad.init();
    run(1);
  }
  void TearDown() override {
    Engine::resetStatics();
    platform() = Platform{};
  }
  void run(double seconds) {
    const double end = clock_.now() + seconds;
    while (clock_.now() < end - 1e-9) {
      clock_.step(1.0 / 30);
      engine_.frame();
      sdk_.pump(engine_.time());
    }
  }

  std::unique_ptr<Preferences> prefs_ = Preferences::inMemory();
  HouseAdSdk sdk_{AdScript::parse("mediation 0\nbanner fill 0.2\nbanner-height 150")};  // outlives the engine
  FakeClock clock_;
  Engine engine_{clock_};
};

// The level screen's room for the banner, on a screen with the template's wheel and buttons: the
// wheel shrinks about its top edge by the banner's height, a button whose lower edge would be
// behind the banner moves just clear of it, the others stay; a canvas with the room already below
// its layout changes nothing.
TEST_F(BannerRoomTest, TheLevelScreenMakesRoomForTheBanner) {
  struct Case {
    float height;
    float scale, wheelY, bonusY;
  };
  const Case cases[] = {
      {1920, 650.0f / 800, -560 + 75, -830 + 95},
      {2400, 1, -560, -830},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    AD::bannerShow = false;
    View& screen = engine_.root().createChild("Game_0");
    screen.rect().setSizeDelta({1080, c.height});
    auto place = [](View& parent, const std::string& name, Vec2 anchor, Vec2 at, Vec2 size) -> View& {
      View& v = parent.createChild(name);
      v.rect().setAnchors(anchor, anchor);
      v.rect().setAnchoredPosition(at);
      v.rect().setSizeDelta(size);
      return v;
    };
    View& wheel = place(screen, "wheel", {0.5f, 0.5f}, {0, -560}, {800, 800});
    View& buttons = screen.createChild("buttons");
    View& shuffle = place(buttons, "shuffle", {0, 0.5f}, {100, -300}, {140, 140});
    View& keytool = place(buttons, "keytool", {0, 0.5f}, {100, -560}, {140, 190});
    View& bonus = place(buttons, "bonus", {0, 0.5f}, {100, -830}, {130, 130});
    BannerRoom& room = screen.addComponent<BannerRoom>();
    ShareClass::level = 3;
    ShareEvent::BannerCheck();
    EXPECT_EQ(room.banner(), 0);
    EXPECT_EQ(wheel.rect().localScale().x, 1);
    ShareClass::level = 4;
    for (int twice = 0; twice < 2; ++twice) {
      ShareEvent::BannerCheck();
      EXPECT_NEAR(room.banner(), 150, 0.01f);
      EXPECT_NEAR(wheel.rect().localScale().x, c.scale, 1e-4f);
      EXPECT_NEAR(wheel.rect().anchoredPosition().y, c.wheelY, 0.01f);
      EXPECT_NEAR(bonus.rect().anchoredPosition().y, c.bonusY, 0.01f);
      EXPECT_EQ(keytool.rect().anchoredPosition(), (Vec2{100, -560}));
      EXPECT_EQ(shuffle.rect().anchoredPosition(), (Vec2{100, -300}));
    }
    // The wheel's top edge, where the preview sits, has not moved.
    EXPECT_NEAR(wheel.rect().anchoredPosition().y + 400 * wheel.rect().localScale().x, -560 + 400, 0.01f);
    screen.destroy();
    run(0.1);
  }
}

}  // namespace
}  // namespace lantern
