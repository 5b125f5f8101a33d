// The preview: its tiles for the word spelled, their flights to the board or the bonus button, the
// star burst and the shake of a rejected word.
#include <gtest/gtest.h>

#include <vector>

#include "aids/hintshake_p.h"
#include "platform/gfx/graphic.h"
#include "play/wheel_fixture.h"

namespace lantern {
namespace {

using testing_wheel::WheelTest;

class PreviewTest : public WheelTest {
 protected:
  void SetUp() override {
    WheelTest::SetUp();
    fourKeys();
    frame();
  }
  // Selects the keys of `letters` in order, as a swipe would.
  void spell(const std::string& letters) {
    for (char c : letters) keys_[static_cast<std::size_t>(c - 'A')]->panduan();
  }
  Kthemes& key(char letter) { return *keys_[static_cast<std::size_t>(letter - 'A')]; }
  static Vec2 local(const View* v) { return v->rect().localPosition().xy(); }
};

TEST_F(PreviewTest, TilesAreLaidOutAroundTheBoxAndTheBoxFitsThem) {
  box_->rect().setLocalPosition({20, 5, 0});
  struct Case {
    const char* letters;
    std::vector<float> xs;  // lx + 90 i - 45 (L - 1)
    float width;            // 90 L + 30
  };
  const Case cases[] = {
      {"A", {20}, 120},
      {"AB", {-25, 65}, 210},
      {"ABC", {-70, 20, 110}, 300},
      {"ABCD", {-115, -25, 65, 155}, 390},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    key('A').clear();
    spell(c.letters);
    ASSERT_EQ(xText_->now.size(), c.xs.size());
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_EQ(local(xText_->now[i]), (Vec2{c.xs[i], 5}));
      EXPECT_EQ(xText_->now[i]->parent(), box_);
      EXPECT_TRUE(xText_->now[i]->activeSelf());
    }
    EXPECT_EQ(box_->rect().rectSize(), (Vec2{c.width, 100}));
    EXPECT_TRUE(box_->activeSelf());
    EXPECT_EQ(xText_->str, std::optional<std::string>(c.letters));
  }
}

TEST_F(PreviewTest, ShorterWordsPutTilesAwayAndLongerOnesReuseThem) {
  spell("ABCD");
  spell("C");  // back-track to ABC
  EXPECT_EQ(xText_->now.size(), 3u);
  EXPECT_EQ(xText_->beiy.size(), 1u);
  EXPECT_FALSE(xText_->beiy[0]->activeSelf());
  spell("D");
  EXPECT_EQ(xText_->now.size(), 4u);
  EXPECT_TRUE(xText_->beiy.empty());
  EXPECT_EQ(box_->childCount(), 4) << "no tile was made twice";
}

TEST_F(PreviewTest, ACorrectWordFliesToItsCellsOneTileAfterAnother) {
  spell("CAB");
  key('A').clear();
  const std::vector<Vec3> cells{{-300, 600, 0}, {-100, 600, 0}, {100, 600, 0}};
  const Vec3 start2 = xText_->now[2]->rect().worldPosition();
  xText_->zhenque(cells, 150);
  box_->setActive(false);  // the level core hides the box; the tiles were taken out of it
  EXPECT_TRUE(xText_->now.empty());
  frame();  // tile 0 sets off after one frame, tile 2 after 0.1 s
  View* tile0 = xText_->view().child(2);
  ASSERT_NE(tile0, nullptr);
  EXPECT_TRUE(tile0->activeInHierarchy());
  std::vector<View*> tiles;
  for (int i = 0; i < xText_->view().childCount(); ++i) {
    if (xText_->view().child(i) != box_) tiles.push_back(xText_->view().child(i));
  }
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[2]->rect().worldPosition(), start2) << "the last tile still waits";
  frames(6);  // one frame and 0.3 s: tile 0 has landed
  EXPECT_EQ(tiles[0]->rect().worldPosition(), cells[0]);
  EXPECT_FLOAT_EQ(tiles[0]->rect().localScale().x, 1.2f);  // 150 / 100 * 0.8
  frames(4);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(tiles[i]->rect().worldPosition(), cells[i]);
    EXPECT_FALSE(tiles[i]->activeSelf()) << "landed tiles are put away";
  }
  EXPECT_EQ(xText_->beiy.size(), 3u);
  // The next word takes them back into the box at full size.
  spell("AB");
  EXPECT_EQ(xText_->now[0]->parent(), box_);
  EXPECT_FLOAT_EQ(xText_->now[0]->rect().localScale().x, 1);
}

TEST_F(PreviewTest, ANewBonusWordFliesToTheBonusButtonWithThreeStars) {
  spell("DAB");
  key('A').clear();
  xText_->Eword();
  EXPECT_TRUE(xText_->now.empty());
  std::vector<View*> tiles, stars;
  for (int i = 0; i < bonus_->childCount(); ++i) {
    View* c = bonus_->child(i);
    (c->name() == "star" ? stars : tiles).push_back(c);
  }
  ASSERT_EQ(tiles.size(), 3u);
  ASSERT_EQ(stars.size(), 3u);
  for (View* star : stars) {
    EXPECT_TRUE(star->activeSelf());
    EXPECT_EQ(local(star), (Vec2{-1.5f, 6}));
    EXPECT_FLOAT_EQ(star->rect().localScale().x, 1);
  }
  frames(10);  // 0.5 s: every tile has landed on the button at half size
  for (View* tile : tiles) {
    EXPECT_EQ(tile->rect().worldPosition(), bonus_->rect().worldPosition());
    EXPECT_FLOAT_EQ(tile->rect().localScale().x, 0.5f);
    EXPECT_FALSE(tile->activeSelf());
  }
  // Star 0 grows from 0.3 s to 0.9 s, star 2 from 0.7 s to 1.3 s.
  EXPECT_GT(stars[0]->rect().localScale().x, 1);
  EXPECT_FLOAT_EQ(stars[2]->rect().localScale().x, 1);
  Image* image0 = stars[0]->getComponent<Image>();
  ASSERT_NE(image0, nullptr);
  EXPECT_LT(image0->color().a, 1);
  frames(9);  // 0.95 s
  EXPECT_FALSE(stars[0]->activeSelf());
  EXPECT_FLOAT_EQ(stars[0]->rect().localScale().x, 1);
  EXPECT_EQ(image0->color(), Color::white());
  EXPECT_TRUE(stars[2]->activeSelf());
  frames(8);  // 1.35 s
  for (View* star : stars) EXPECT_FALSE(star->activeSelf());
  // The next bonus word reuses the stars.
  spell("AB");
  key('A').clear();
  xText_->Eword();
  int starCount = 0;
  for (int i = 0; i < bonus_->childCount(); ++i) starCount += bonus_->child(i)->name() == "star";
  EXPECT_EQ(starCount, 3);
}

TEST_F(PreviewTest, ARejectedWordShakesTheBoxThenHidesIt) {
  ShareClass::PlayCombo = 3;
  ShareClass::isComboing = true;
  spell("BAD");
  key('A').clear();
  xText_->cuowu();
  EXPECT_EQ(soundCount(7), 1);
  EXPECT_FALSE(xText_->str.has_value());
  EXPECT_EQ(xText_->now.size(), 3u) << "the tiles still show the word while it shakes";
  EXPECT_EQ(ShareClass::PlayCombo, 0);
  EXPECT_FALSE(ShareClass::isComboing);
  // To -10 and +10 in 0.1 s each, then the same backwards.
  const float expected[] = {-10, 10, -10};
  for (float x : expected) {
    frames(2);
    EXPECT_NEAR(local(box_).x, x, 1e-3);
    EXPECT_TRUE(box_->activeSelf());
  }
  frames(2);
  EXPECT_EQ(local(box_), (Vec2{0, 0}));
  EXPECT_FALSE(box_->activeSelf());
  EXPECT_FALSE(xText_->str.has_value());
}

TEST_F(PreviewTest, ANewWordDuringTheShakeKeepsItsBoxInPlaceAndShown) {
  spell("BAD");
  key('A').clear();
  xText_->cuowu();
  frame();  // the box is on its way to -10
  spell("CD");
  EXPECT_FALSE(xText_->shake().isActive()) << "the new word takes the box over";
  EXPECT_EQ(local(box_), (Vec2{0, 0}));
  frames(10);  // past the end the shake would have had
  EXPECT_TRUE(box_->activeSelf());
  EXPECT_EQ(local(box_), (Vec2{0, 0}));
  EXPECT_EQ(xText_->str, std::optional<std::string>("CD"));
  EXPECT_EQ(local(xText_->now[0]), (Vec2{-45, 0}));
}

TEST_F(PreviewTest, ReleasingAWordOfNoLengthOnTheBoardShakesThePreview) {
  // The level has no words: the judge rejects the swipe and the preview takes the blame.
  input_.pointerDown(at(key('A')));
  frame();
  input_.pointerMove(at(key('B')));
  frame();
  input_.pointerUp(at(key('B')));
  frame();
  EXPECT_EQ(soundCount(7), 1);
  EXPECT_TRUE(KeyParent::keys.empty());
  EXPECT_EQ(HintshakeP::cuowunum, 1);
  // Sent to the background and back while the box still shakes: the word is not judged again.
  engine_.pauseApp(true);
  engine_.pauseApp(false);
  EXPECT_EQ(soundCount(7), 1);
  EXPECT_EQ(HintshakeP::cuowunum, 1);
  frames(10);
  EXPECT_FALSE(box_->activeSelf());
}

}  // namespace
}  // namespace lantern
