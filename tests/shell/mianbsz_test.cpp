// A panel background that grows with its panel: the strips and the height for each panel height,
// and the shipped strip templates stacked under the background, re-fitted when the panel changes.
#include <gtest/gtest.h>

#include <cmath>

#include "panel_test_support.h"
#include "platform/core/view.h"
#include "shell/mianbsz.h"
#include "shell/pause_parent.h"

namespace lantern {
namespace {

using testing::PanelTest;

TEST(MianbszFit, StripsAndHeightForEachPanelHeight) {
  struct Case {
    float height;
    int big, small;
    float fitted;
  } cases[] = {
      {0, 0, 0, 750},      {-40, 0, 0, 750},     {750, 0, 0, 750},    {784, 0, 0, 750},
      {784.9f, 0, 0, 750},  // truncated to 784 first
      {785, 0, 0, 750},     // e = 35: nothing to add yet
      {786, 0, 1, 820},     // e = 36: the rest is above 35, one small strip
      {1000, 1, 1, 1020},   // e = 250, r = 50: 50 / 70 = 0, plus one as 50 > 35
      {950, 1, 0, 950},     // e = 200 exactly
      {1660, 4, 2, 1690},   // e = 910, r = 110: one, plus one as 40 > 35
      {NAN, 0, 0, 750},     {INFINITY, 0, 0, 750}, {3e9f, 0, 0, 750},
  };
  for (const Case& c : cases) {
    const mianbsz::Fit fit = mianbsz::fitFor(c.height);
    EXPECT_EQ(fit.big, c.big) << c.height;
    EXPECT_EQ(fit.small, c.small) << c.height;
    EXPECT_FLOAT_EQ(fit.height, c.fitted) << c.height;
  }
}

class MianbszTest : public PanelTest {
 protected:
  MianbszTest() : PanelTest("assets/Resources") {}
  View& panel(float height) {
    View& p = canvas_->createChild("grows");
    p.rect().setSizeDelta({900, height});
    p.createChild("content");
    return p;
  }
};

TEST_F(MianbszTest, TheStripsStackUnderTheBackgroundAndARefitReplacesThem) {
  View& p = panel(1000);
  auto& bg = p.addComponent<mianbsz>();
  ASSERT_TRUE(bg.sc());
  View* ban = bg.ban.get();
  ASSERT_NE(ban, nullptr);
  EXPECT_EQ(p.child(0), ban) << "the background is drawn first, under the panel's content";
  EXPECT_EQ(ban->childCount(), 2);
  ASSERT_EQ(bg.garr.size(), 2u);
  EXPECT_FLOAT_EQ(bg.garr[0]->rect().anchoredPosition().y, -430);
  EXPECT_FLOAT_EQ(bg.garr[0]->rect().rectSize().y, 200);
  EXPECT_FLOAT_EQ(bg.garr[1]->rect().anchoredPosition().y, -630);
  EXPECT_FLOAT_EQ(bg.garr[1]->rect().rectSize().y, 70);
  EXPECT_FLOAT_EQ(p.rect().rectSize().y, 1020);
  EXPECT_FLOAT_EQ(ban->rect().rectSize().y, 1020);
  EXPECT_FLOAT_EQ(p.rect().rectSize().x, 900) << "the width stays";

  // Taller: the old strips go, the background is kept.
  p.rect().setSizeDelta({900, 1660});
  ASSERT_TRUE(bg.sc());
  frame();
  EXPECT_EQ(bg.ban.get(), ban);
  EXPECT_EQ(ban->childCount(), 6);
  ASSERT_EQ(bg.garr.size(), 6u);
  EXPECT_FLOAT_EQ(bg.garr[3]->rect().anchoredPosition().y, -1030);
  EXPECT_FLOAT_EQ(bg.garr[4]->rect().anchoredPosition().y, -1230);
  EXPECT_FLOAT_EQ(bg.garr[5]->rect().anchoredPosition().y, -1300);
  EXPECT_FLOAT_EQ(p.rect().rectSize().y, 1690);

  // Short: no strips, the smallest card.
  p.rect().setSizeDelta({900, 700});
  ASSERT_TRUE(bg.sc());
  frame();
  EXPECT_EQ(ban->childCount(), 0);
  EXPECT_FLOAT_EQ(p.rect().rectSize().y, 750);
}

TEST_F(MianbszTest, AMissingTemplateIsLoggedAndLeavesThePanelAsItWas) {
  View& p = panel(1000);
  auto& bg = p.addComponent<mianbsz>();
  bg.mianb = "no_such_background";
  EXPECT_FALSE(bg.sc());
  EXPECT_EQ(bg.ban.get(), nullptr);
  EXPECT_FLOAT_EQ(p.rect().rectSize().y, 1000);
  // A missing strip: the background still fits, the call says it is incomplete.
  bg.mianb = "mianb";
  bg.bigtran = "no_such_strip";
  EXPECT_FALSE(bg.sc());
  ASSERT_NE(bg.ban.get(), nullptr);
  EXPECT_EQ(bg.garr.size(), 1u) << "the small strip";
  EXPECT_FLOAT_EQ(p.rect().rectSize().y, 1020);
}

TEST_F(MianbszTest, ThePausePanelsCardIsFittedWhenItOpens) {
  View* pause = PauseParent::Open();
  ASSERT_NE(pause, nullptr);
  run(0.3);
  auto* bg = pause->getComponent<mianbsz>();
  ASSERT_NE(bg, nullptr);
  ASSERT_NE(bg->ban.get(), nullptr);
  EXPECT_EQ(pause->child(0), bg->ban.get());
  EXPECT_EQ(bg->garr.size(), 6u);
  EXPECT_FLOAT_EQ(pause->rect().rectSize().y, 1690);
}

}  // namespace
}  // namespace lantern
