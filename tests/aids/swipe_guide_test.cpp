// The swipe guide on the real level screen: a new player's first level dims the screen, lifts the
// first word's keys and row, draws the line and slides the hand; swiping the word (with the real
// pointer) fills it and closes the guide for good; the back key closes it too; it never opens, or
// it closes, where it would have nothing to swipe.
#include <gtest/gtest.h>

#include <cmath>

#include "aids/huaci_yd.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "play/controller_test_support.h"
#include "play/tishi.h"
#include "play/value_keyarry.h"
#include "shell/tanchuang.h"
#include "state/share_event.h"

namespace lantern::testing {
namespace {

// First word AT (the board lists the shorter word first), then SAT.
const char* const kFirstLevel = "SAT-AT;SAT";

class SwipeGuideTest : public ControllerTest {
 protected:
  Game2Control& openFirstLevel() {
    content(std::vector<std::string>(3, kFirstLevel));
    Game2Control& c = open();
    run(1.5);  // keys that fly in from the centre have landed
    return c;
  }
  View* guide() {
    View* v = screenView("MaskPanel/Theme_huaciYd");
    return v && v->activeInHierarchy() ? v : nullptr;
  }
  KeyParent* keyOf(const std::string& letter) {
    for (KeyParent* key : controller().keylist) {
      if (key->tvalue() == letter) return key;
    }
    return nullptr;
  }
  Vec2 at(const KeyParent* key) { return key->view().rect().worldPosition().xy(); }
  // A real swipe: down on the first key, across the others, up.
  void swipe(const std::string& letters) {
    std::vector<Vec2> points;
    for (char l : letters) points.push_back(at(keyOf(std::string(1, l))));
    input_.pointerDown(points.front());
    frame();
    for (std::size_t i = 1; i < points.size(); ++i) {
      input_.pointerMove(points[i]);
      frame();
    }
    input_.pointerUp(points.back());
    frame();
  }
  bool found(const std::string& w) {
    const auto& f = controller().vstrF;
    return std::find(f.begin(), f.end(), w) != f.end();
  }
};

TEST_F(SwipeGuideTest, TheFirstLevelGuidesTheFirstWordAndSwipingItClosesTheGuideForGood) {
  Game2Control& c = openFirstLevel();
  ASSERT_NE(guide(), nullptr);
  EXPECT_TRUE(huaciYd::syd);
  EXPECT_TRUE(ShareClass::MaskPanel()->activeSelf());
  EXPECT_FALSE(prefs().hasKey("PlayGuide"));
  auto* yd = guide()->getComponent<huaciYd>();
  ASSERT_NE(yd, nullptr);
  KeyParent* a = keyOf("A");
  KeyParent* t = keyOf("T");
  KeyParent* s = keyOf("S");
  const View* wheel = valueKeyarry::single->KeyPanel;
  EXPECT_EQ(yd->startKey, a);
  EXPECT_EQ(yd->finishKey, t);
  // A and T and the row of AT are above the dim layer, where they were; S stays under it.
  EXPECT_EQ(a->view().parent(), guide());
  EXPECT_EQ(t->view().parent(), guide());
  EXPECT_EQ(s->view().parent(), wheel);
  EXPECT_TRUE(a->huacflag && t->huacflag);
  EXPECT_FALSE(s->huacflag);
  for (WordParent* cell : c.valuearr[0]) EXPECT_EQ(cell->view().parent(), guide());
  EXPECT_EQ(c.valuearr[1][0]->view().parent(), valueKeyarry::single->WordPanel);
  EXPECT_EQ(yd->t->text(), "Swipe from A to T to spell AT.");
  EXPECT_EQ(guide()->child(0), yd->xian) << "the line under the keys";
  EXPECT_EQ(guide()->child(1), &a->view()) << "the keys next, under the hand and the text";

  // The line runs from A to T; the hand slides from A's side to T's, then fades.
  const Vec2 from = guide()->rect().worldToLocal(at(a));
  const Vec2 to = guide()->rect().worldToLocal(at(t));
  const float length = std::hypot(to.x - from.x, to.y - from.y);
  EXPECT_NEAR(yd->xian->rect().rectSize().x, length, 0.5f);
  EXPECT_NEAR(yd->xian->rect().rectSize().y, huaciYd::kLineThickness, 0.01f);
  const Vec2 lineEnd = yd->xian->rect().localToWorld({length, 0});
  EXPECT_NEAR(lineEnd.x, at(t).x, 1.0f);
  EXPECT_NEAR(lineEnd.y, at(t).y, 1.0f);
  auto handAt = [&] { return yd->shou->rect().localPosition().xy(); };
  auto handAlpha = [&] { return yd->shou->getComponent<Image>()->color().a; };
  yd->sAction.restart();
  frame();
  EXPECT_NEAR(handAt().x, from.x + huaciYd::kHandOffset.x, 5.0f) << "one frame into the slide";
  EXPECT_NEAR(handAt().y, from.y + huaciYd::kHandOffset.y, 5.0f);
  run(huaciYd::kSlideSeconds + 0.05);
  EXPECT_NEAR(handAt().x, to.x + huaciYd::kHandOffset.x, 1.0f);
  EXPECT_NEAR(handAt().y, to.y + huaciYd::kHandOffset.y, 1.0f);
  EXPECT_GT(handAlpha(), 0.6f) << "the fade has just begun";
  run(huaciYd::kFadeSeconds - 0.1);
  EXPECT_LT(handAlpha(), 0.3f) << "fading at the end of the slide";
  run(0.1);
  EXPECT_NEAR(handAt().x, from.x + huaciYd::kHandOffset.x, 20.0f) << "and again from the start";
  EXPECT_GT(handAlpha(), 0.9f);

  // S is under the dim layer: a swipe starting there takes nothing, and no notice shows.
  swipe("SA");
  EXPECT_FALSE(found("SAT"));
  ASSERT_NE(guide(), nullptr);

  swipe("AT");
  EXPECT_TRUE(found("AT"));
  EXPECT_EQ(guide(), nullptr);
  EXPECT_FALSE(huaciYd::syd);
  EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf());
  EXPECT_EQ(prefs().getInt("PlayGuide"), 1);
  for (KeyParent* key : {a, t}) {
    EXPECT_EQ(key->view().parent(), wheel);
    EXPECT_FALSE(key->huacflag);
  }
  run(2.0);
  for (WordParent* cell : c.valuearr[0]) {
    EXPECT_EQ(cell->view().parent(), valueKeyarry::single->WordPanel);
    EXPECT_EQ(cell->Vtype, 2);
  }
  // The rest of the level plays as any other: every key swipes.
  swipe("SAT");
  EXPECT_TRUE(found("SAT"));

  // Shown once per install: the same first level again has no guide.
  prefs().deleteKey(ShareClass::FINISHWORD());
  prefs().setInt(ShareClass::FINISHNUM(), 0);
  ShareClass::level = 0;
  openFirstLevel();
  EXPECT_EQ(guide(), nullptr);
  EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf());
}

TEST_F(SwipeGuideTest, TheBackKeyClosesTheGuideAndItStaysClosed) {
  openFirstLevel();
  ASSERT_NE(guide(), nullptr);
  input_.backPressed();
  frame();
  run(0.2);
  EXPECT_EQ(guide(), nullptr);
  EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf());
  EXPECT_EQ(prefs().getInt("PlayGuide"), 1);
  EXPECT_EQ(keyOf("A")->view().parent(), valueKeyarry::single->KeyPanel);
  swipe("SAT");
  EXPECT_TRUE(found("SAT"));
}

TEST_F(SwipeGuideTest, WithNothingToSwipeTheGuideDoesNotOpen) {
  struct Case {
    const char* name;
    int finished;
    bool guideSeen;
    bool firstWordFound;  // a resumed first level
  };
  const Case cases[] = {
      {"seen already", 0, true, false},
      {"one level finished", 1, false, false},
      {"the first word found before", 0, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    prefs().deleteAll();
    if (k.firstWordFound) {
      // Found with the guide out of the way, then the guide's key is gone (as after an update).
      prefs().setInt("PlayGuide", 1);
      openFirstLevel();
      swipe("AT");
      run(2.0);
      ASSERT_TRUE(found("AT"));
      prefs().deleteKey("PlayGuide");
    }
    if (k.guideSeen) prefs().setInt("PlayGuide", 1);
    prefs().setInt(ShareClass::FINISHNUM(), k.finished);
    ShareClass::level = k.finished;
    openFirstLevel();
    EXPECT_EQ(guide(), nullptr);
    EXPECT_FALSE(huaciYd::syd);
    EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf()) << "nothing dims the screen";
    // Every key plays.
    swipe("SAT");
    EXPECT_TRUE(found("SAT"));
    EXPECT_EQ(prefs().hasKey("PlayGuide"), k.guideSeen) << "still due where it can show";
  }
}

TEST_F(SwipeGuideTest, AGuidedKeyThatGoesClosesTheGuide) {
  openFirstLevel();
  ASSERT_NE(guide(), nullptr);
  keyOf("T")->view().setActive(false);
  frame();
  frame();
  EXPECT_EQ(guide(), nullptr);
  EXPECT_FALSE(huaciYd::syd);
  EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf());
  EXPECT_EQ(keyOf("A")->view().parent(), valueKeyarry::single->KeyPanel);
  EXPECT_EQ(keyOf("T")->view().parent(), valueKeyarry::single->KeyPanel);
}

}  // namespace
}  // namespace lantern::testing
