// The home screen's settings panel, the help panel and the language picker, from the shipped
// templates: each switch saved and obeyed, help and language opening once the panel has closed,
// the help pages turned by the arrows and by swipes.
#include <gtest/gtest.h>

#include "panel_test_support.h"
#include "platform/device/device.h"
#include "shell/changelange.h"
#include "shell/help_parent.h"
#include "shell/theme_setting.h"
#include "state/share_event.h"

namespace lantern {
namespace {

using testing::PanelTest;

class SettingsPanelTest : public PanelTest {
 protected:
  SettingsPanelTest() : PanelTest("assets/Resources") {
    platform().device = &device_;
    prefs_->setInt("SoundState", 1);
    prefs_->setInt("MusicState", 1);
    prefs_->setInt("NoticeState", 1);
  }
  void tap(View* v) {
    ASSERT_NE(v, nullptr);
    const Vec2 at = v->rect().worldPosition().xy();
    input_->pointerDown(at);
    frame();
    input_->pointerUp(at);
    frame();
  }
  View* panel(const std::string& name) { return engine_->find("Canvas/MaskPanel/Theme_" + name); }
  RecordingDeviceServices device_;
};

TEST_F(SettingsPanelTest, SwitchesAreSavedAndHelpAndLanguageOpenAfterTheClose) {
  View* p = theme_Setting::Open();
  ASSERT_NE(p, nullptr);
  run(0.3);
  tap(p->find("sound/switch"));
  EXPECT_EQ(prefs_->getInt("SoundState"), 0);
  tap(p->find("music/switch"));
  EXPECT_EQ(prefs_->getInt("MusicState"), 0);
  tap(p->find("notice/switch"));
  EXPECT_EQ(prefs_->getInt("NoticeState"), 0);
  EXPECT_TRUE(p->find("notice/switch/off")->activeSelf());
  tap(p->find("sound/switch"));
  EXPECT_EQ(prefs_->getInt("SoundState"), 1);
  // Help: the panel closes, then the help panel opens.
  tap(p->find("Help"));
  run(0.5);
  EXPECT_EQ(panel("Setting"), nullptr);
  View* help = panel("Help");
  ASSERT_NE(help, nullptr);
  auto* h = help->getComponent<theme_help>();
  ASSERT_NE(h, nullptr);
  run(0.5);
  tap(help->find("next"));
  run(0.5);
  EXPECT_EQ(h->type, 1);
  EXPECT_NEAR(h->rect->rect().anchoredPosition().x, -800, 0.5);
  // A swipe to the left: page 2; one to the right past page 0 snaps back.
  auto swipe = [&](float dx) {
    input_->pointerDown({0, 0});
    frame();
    input_->pointerMove({dx / 2, 0});
    frame();
    input_->pointerMove({dx, 0});
    frame();
    input_->pointerUp({dx, 0});
    frame();
    run(0.6);
  };
  swipe(-300);
  EXPECT_EQ(h->type, 2);
  swipe(300);
  swipe(300);
  EXPECT_EQ(h->type, 0);
  swipe(300);
  EXPECT_EQ(h->type, 0);
  EXPECT_NEAR(h->rect->rect().anchoredPosition().x, 0, 0.5);
  tap(help->find("skip"));
  run(0.5);
  EXPECT_EQ(panel("Help"), nullptr);
  // Language: the picker lists the texts folder's languages.
  p = theme_Setting::Open();
  run(0.3);
  tap(p->find("Language"));
  run(0.5);
  View* picker = panel("changelangue");
  ASSERT_NE(picker, nullptr);
  auto* c = picker->getComponent<Changelange>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->names, Changelange::languagesInTextsFolder());
  EXPECT_EQ(c->kuang.size(), c->names.size());
  EXPECT_FALSE(c->names.empty());
  EXPECT_EQ(c->names.front(), "English");
}

TEST_F(SettingsPanelTest, TheLevelScreensSwitchesAreHereTooAndShareThePausePanelsKeys) {
  View* p = theme_Setting::Open();
  ASSERT_NE(p, nullptr);
  run(0.3);
  auto shown = [&](const std::string& path) {
    View* v = p->find(path);
    return v && v->activeInHierarchy();
  };
  int restyles = 0;
  const auto sub = ShareEvent::lookEvent.subscribe([&] { ++restyles; });
  struct Row {
    const char* name;
    const char* key;
  } rows[] = {{"tap", "TapToSelect"}, {"large", "LargeLetters"}, {"contrast", "HighContrast"}};
  for (const Row& row : rows) {
    const std::string path = std::string(row.name) + "/switch";
    EXPECT_TRUE(shown(path + "/off")) << row.name << " starts off";
    EXPECT_FALSE(shown(path + "/on")) << row.name;
    tap(p->find(path));
    EXPECT_EQ(prefs_->getInt(row.key, -1), 1) << row.name;
    EXPECT_TRUE(shown(path + "/on")) << row.name;
  }
  EXPECT_EQ(restyles, 2) << "the two look switches ask for a restyle";
  // Off again, and on once more: what the panel shows after reopening is what was saved.
  tap(p->find("large/switch"));
  EXPECT_EQ(prefs_->getInt("LargeLetters", -1), 0);
  ShareEvent::lookEvent.unsubscribe(sub);
  p->getComponent<theme_Setting>()->guan();
  run(0.5);
  ASSERT_EQ(panel("Setting"), nullptr);
  p = theme_Setting::Open();
  ASSERT_NE(p, nullptr);
  run(0.3);
  EXPECT_TRUE(shown("tap/switch/on"));
  EXPECT_TRUE(shown("large/switch/off"));
  EXPECT_TRUE(shown("contrast/switch/on"));
  // Every switch row lies inside the card.
  const float half = p->rect().rectSize().y / 2;
  for (const char* row : {"sound", "music", "notice", "tap", "large", "contrast", "Help", "Language", "rate"}) {
    View* v = p->find(row);
    ASSERT_NE(v, nullptr) << row;
    const float y = v->rect().anchoredPosition().y, h = v->rect().rectSize().y / 2;
    EXPECT_LE(y + h, half - 170) << row << " below the title";
    EXPECT_GE(y - h, -half) << row;
  }
}

}  // namespace
}  // namespace lantern
