/*
 * Opens the pause panel from the shipped assets, taps its buttons through the input system and
 * checks what changes: saved preferences, requested sounds, device calls and the popups under the
 * mask. Each test opens the panel with openAndWait, so it has settled before the first tap. The
 * tap helper runs two frames, enough for switches and links, while an ordinary close needs a
 * further run before the mask is checked. Preferences carry a switch's state from one opening to
 * the next.
 */
#include <gtest/gtest.h>

#include "panel_test_support.h"
#include "platform/device/device.h"
#include "platform/store/preferences.h"
#include "shell/home_screen.h"
#include "platform/gfx/text.h"
#include "shell/pause_parent.h"
#include "shell/short_notice.h"
#include "state/share_class.h"
#include "shell/theme_pause.h"
#include "state/share_event.h"

namespace lantern {
namespace {

using testing::PanelTest;

// The shipped pause panel on a plain screen.
class PausePanelTest : public PanelTest {
 protected:
  PausePanelTest() : PanelTest("assets/Resources") {
    platform().device = &device_;
    // Sound and music start on. The other switches' keys stay unset, so the tests also cover how a
    // missing key is shown.
    prefs_->setInt("SoundState", 1);
    prefs_->setInt("MusicState", 1);
  }

  // Returns what Open gave, which is null if the panel was already open. The 0.3 s brings the
  // panel to full scale before anything is tapped.
  View* openAndWait() {
    View* panel = PauseParent::Open();
    run(0.3);
    return panel;
  }
  // A tap in the middle of a view, through the input system (mask, raycast, button).
  void tap(View* v) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(v, nullptr);
    const Vec2 at = v->rect().worldPosition().xy();
    input_->pointerDown(at);
    frame();
    input_->pointerUp(at);
    frame();
  }
  // False for a hidden view, for one under a hidden parent and for a path that finds nothing.
  bool shown(const char* path) const {
    View* v = engine_->find(std::string("Canvas/MaskPanel/Theme_Pause/") + path);
    return v && v->activeInHierarchy();
  }

  RecordingDeviceServices device_;
};

TEST_F(PausePanelTest, OpensUnderTheMaskAndTheCloseButtonClosesIt) {
  View* panel = openAndWait();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name(), "Theme_Pause");
  EXPECT_EQ(panel->parent(), mask_);
  EXPECT_EQ(scaleOf(panel), 1.0f);
  EXPECT_NE(panel->getComponent<theme_Pause>(), nullptr);
  EXPECT_EQ(PauseParent::Open(), nullptr);  // already open

  tap(panel->find("guan"));
  EXPECT_EQ(PlaySound::Psound.played, std::vector<int>{0});
  run(0.3);
  EXPECT_FALSE(mask_->activeSelf());
  EXPECT_EQ(panelsUnderMask(), 0);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
}

TEST_F(PausePanelTest, TheResumeButtonAndTheBackKeyCloseItToo) {
  View* panel = openAndWait();
  tap(panel->find("Resume"));
  run(0.3);
  EXPECT_EQ(panelsUnderMask(), 0);

  openAndWait();
  int screenBacks = 0;
  // The callback is the screen's own back action. An open popup uses up the key, so BackKey
  // returns true and the counter stays 0.
  EXPECT_TRUE(tanchuang::BackKey([&] { ++screenBacks; }));
  run(0.3);
  EXPECT_EQ(screenBacks, 0);
  EXPECT_EQ(panelsUnderMask(), 0);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
}

TEST_F(PausePanelTest, TheSwitchesShowTheSavedStateAndFlipIt) {
  // Reminders were never switched on: the key is missing and reads as off.
  View* panel = openAndWait();
  EXPECT_TRUE(shown("sound/switch/on"));
  EXPECT_FALSE(shown("sound/switch/off"));
  EXPECT_TRUE(shown("music/switch/on"));
  EXPECT_TRUE(shown("notice/switch/off"));
  EXPECT_FALSE(shown("notice/switch/on"));
  EXPECT_TRUE(shown("tap/switch/off")) << "tap to select starts off";
  EXPECT_FALSE(shown("tap/switch/on"));

  tap(panel->find("sound/switch"));
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(prefs_->getInt("SoundState", -1), 0);
  EXPECT_TRUE(shown("sound/switch/off"));
  EXPECT_FALSE(shown("sound/switch/on"));
  tap(panel->find("notice/switch"));
  EXPECT_EQ(prefs_->getInt("NoticeState", -1), 1);
  EXPECT_TRUE(shown("notice/switch/on"));
  tap(panel->find("music/switch"));
  EXPECT_EQ(prefs_->getInt("MusicState", -1), 0);
  tap(panel->find("music/switch"));
  EXPECT_EQ(prefs_->getInt("MusicState", -1), 1);
  int restyles = 0;
  const auto sub = ShareEvent::lookEvent.subscribe([&] { ++restyles; });
  for (const char* name : {"tap", "large", "contrast"}) {
    const std::string path = std::string(name) + "/switch";
    EXPECT_TRUE(shown((path + "/off").c_str())) << name << " starts off";
    tap(panel->find(path));
    EXPECT_TRUE(shown((path + "/on").c_str())) << name;
  }
  // The handler refers to a local counter, so it must be removed before the test returns.
  ShareEvent::lookEvent.unsubscribe(sub);
  EXPECT_EQ(prefs_->getInt("TapToSelect", -1), 1);
  EXPECT_EQ(prefs_->getInt("LargeLetters", -1), 1);
  EXPECT_EQ(prefs_->getInt("HighContrast", -1), 1);
  EXPECT_EQ(restyles, 2) << "the two look switches restyle the level at once";
  // Seven taps: sound, notice, music twice, then tap, large and contrast. Requests are recorded
  // even though the first tap switched sound off.
  EXPECT_EQ(PlaySound::Psound.played, (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));

  // Opened again, it shows what was saved.
  panel->getComponent<PauseParent>()->guan();
  run(0.3);
  openAndWait();
  EXPECT_TRUE(shown("sound/switch/off"));
  EXPECT_TRUE(shown("notice/switch/on"));
  EXPECT_TRUE(shown("tap/switch/on"));
  EXPECT_TRUE(shown("large/switch/on"));
  EXPECT_TRUE(shown("contrast/switch/on"));
}

TEST_F(PausePanelTest, WithoutAHomeScreenHomeIsHiddenAndResumeTakesTheMiddle) {
  // This flag is static and another test sets it to true, so the starting value is checked first.
  ASSERT_FALSE(HomeScreen::built);
  View* panel = openAndWait();
  EXPECT_FALSE(shown("Home"));
  EXPECT_TRUE(shown("Resume"));
  // Halfway between the two heights: (-350 - 520) / 2 = -435.
  EXPECT_FLOAT_EQ(panel->find("Resume")->rect().anchoredPosition().y, (-350.0f - 520.0f) / 2);
  // A tap where Home was reaches no button: the level stays.
  const Vec2 at = panel->find("Home")->rect().worldPosition().xy();
  input_->pointerDown(at);
  frame();
  input_->pointerUp(at);
  frame();
  EXPECT_EQ(screens_->currentScreen(), "");
  EXPECT_TRUE(tanchuang::ishaveNowPopup());
}

TEST_F(PausePanelTest, HomeReplacesTheLevelWithTheHomeScreenAndTheStacksEmpty) {
  HomeScreen::built = true;
  View* panel = openAndWait();
  tap(panel->find("Home"));
  frame();
  EXPECT_EQ(screens_->currentScreen(), "Start_0");
  // The level's canvas is gone and the panel with it, so the panel pointer must not be used from
  // here on.
  EXPECT_EQ(engine_->find("Canvas"), nullptr);
  EXPECT_TRUE(tanchuang::tcNamelist().empty());
  EXPECT_TRUE(tanchuang::nowList().empty());
}

TEST_F(PausePanelTest, TheStoreAndPrivacyLinksOpenTheirPagesAndLeaveThePanelOpen) {
  View* panel = openAndWait();
  tap(panel->find("rate"));
  // An ASSERT, because the entries are indexed below.
  ASSERT_EQ(device_.openedUrls.size(), 1u);
  EXPECT_TRUE(prefs_->hasKey("rted"));  // the game counts as rated
  tap(panel->find("Policy"));
  ASSERT_EQ(device_.openedUrls.size(), 2u);
  EXPECT_NE(device_.openedUrls[0], device_.openedUrls[1]);
  EXPECT_EQ(PlaySound::Psound.played, (std::vector<int>{0, 0}));
  EXPECT_EQ(panelsUnderMask(), 1);
}

// No browser answers: the player reads why over the panel, and the game is not counted as rated.
TEST_F(PausePanelTest, ALinkThatOpensNothingSaysSoOverThePanel) {
  installShortNotices();
  device_.opensPages = false;
  View* panel = openAndWait();
  tap(panel->find("rate"));
  EXPECT_FALSE(prefs_->hasKey("rted"));
  View* notice = engine_->find("ShortNotice/card/message");
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(notice->getComponent<Text>()->text().find("page could not be opened"), std::string::npos);
  EXPECT_EQ(engine_->root().children().back()->name(), "ShortNotice");  // over the panel
  tap(panel->find("Policy"));
  // Looked up afresh, so the check holds whether the second notice reuses the first one's view or
  // replaces it.
  EXPECT_NE(engine_->find("ShortNotice/card/message")->getComponent<Text>()->text().find(
                "privacy page"),
            std::string::npos);
  EXPECT_EQ(panelsUnderMask(), 1);
  run(kShortNoticeSeconds + 0.5);
  EXPECT_EQ(engine_->find("ShortNotice"), nullptr);
  // A static hook, cleared so that it does not outlast this test.
  ShareClass::tellPlayer = nullptr;
}

TEST_F(PausePanelTest, ContactTakesThePanelAwayAtOnceAndWritesTheMail) {
  View* panel = openAndWait();
  tap(panel->find("Connect"));
  // No run comes first: unlike the close button's check, this one allows only the tap's own two
  // frames.
  EXPECT_FALSE(mask_->activeSelf());
  EXPECT_EQ(panelsUnderMask(), 0);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  EXPECT_EQ(device_.mails.size(), 1u);
}

}  // namespace
}  // namespace lantern
