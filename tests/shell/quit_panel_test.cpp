// The quit confirmation: Quit saves and asks the app to end; Cancel and the back key close it and
// the mask, and nothing ends.
#include <gtest/gtest.h>

#include "panel_test_support.h"
#include "platform/device/device.h"
#include "shell/quit_panl.h"

namespace lantern {
namespace {

using testing::PanelTest;

class QuitPanelTest : public PanelTest {
 protected:
  QuitPanelTest() : PanelTest("assets/Resources") { platform().device = &device_; }
  void tap(View* v) {
    ASSERT_NE(v, nullptr);
    const Vec2 at = v->rect().worldPosition().xy();
    input_->pointerDown(at);
    frame();
    input_->pointerUp(at);
    frame();
  }
  RecordingDeviceServices device_;
};

TEST_F(QuitPanelTest, QuitEndsTheAppCancelAndBackCloseIt) {
  View* panel = quitPanl::open();
  ASSERT_NE(panel, nullptr);
  run(0.3);
  ASSERT_NE(panel->getComponent<quitPanl>(), nullptr);
  tap(panel->find("NO"));
  run(0.3);
  EXPECT_FALSE(mask_->activeSelf());
  EXPECT_EQ(panelsUnderMask(), 0);
  EXPECT_EQ(device_.quitCount, 0);

  quitPanl::open();
  run(0.3);
  EXPECT_TRUE(tanchuang::BackKey([] {}));
  run(0.3);
  EXPECT_EQ(panelsUnderMask(), 0);
  EXPECT_EQ(device_.quitCount, 0);

  panel = quitPanl::open();
  run(0.3);
  tap(panel->find("Yes"));
  EXPECT_EQ(device_.quitCount, 1);
  EXPECT_EQ(PlaySound::Psound.played, (std::vector<int>{0, 0, 0}));
}

}  // namespace
}  // namespace lantern
