// The level screen as shipped: its template wires the level core, and a real swipe across the
// wheel's keys reaches the judge and fills the board.
#include <gtest/gtest.h>

#include "platform/core/view.h"
#include "platform/ui/button.h"
#include "play/key_parent.h"
#include "play/kthemes.h"
#include "play_test_support.h"
#include "rewards/scjinbi.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

TEST_F(PlayTest, TheLevelScreenTemplateWiresTheLevelCore) {
  std::string error;
  View* screen = templates_.instantiate("Screens/Game_0", engine_.root(), &error);
  ASSERT_NE(screen, nullptr) << error;
  GameScene* scene = GameScene::single.get();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(&scene->view(), screen);
  EXPECT_EQ(ShareClass::MaskPanel(), screen->find("MaskPanel"));
  EXPECT_FALSE(screen->find("MaskPanel")->activeSelf());
  ASSERT_NE(scene->xText, nullptr);
  EXPECT_EQ(&scene->xText->view(), screen->find("preview"));
  EXPECT_EQ(scene->xText->Ewposition, screen->find("buttons/bonus"));
  EXPECT_EQ(scene->BonusYing, screen->find("buttons/bonus/BonusYing"));
  ASSERT_NE(scene->ep, nullptr);
  ASSERT_NE(valueKeyarry::single.get(), nullptr);
  EXPECT_EQ(valueKeyarry::single->WordPanel, screen->find("board/WordPanel"));
  EXPECT_EQ(valueKeyarry::single->KeyPanel, screen->find("wheel/KeyPanel"));
  ASSERT_NE(tishi::single.get(), nullptr);
  EXPECT_FALSE(tishi::single->view().activeSelf());
  // The board area as the screen's fit left it: 1000 of 1920 units with no banner.
  EXPECT_EQ(screen->find("board")->rect().rectSize().y, 1000);
  // Pools build the shipped cell and key.
  WordParent* cell = valueKeyarry::single->Getvbtn();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->vsize, 190);
  EXPECT_NE(cell->imgTrans, nullptr);
  EXPECT_NE(cell->cang, nullptr) << "the cell's own opacity, dimmed while its word is pressed";
  EXPECT_NE(cell->kuang, nullptr);
  EXPECT_NE(cell->xingpanl, nullptr);
  EXPECT_NE(cell->liziobj, nullptr);
  EXPECT_NE(valueKeyarry::single->Getkbtn(), nullptr);
  // The coin counter: its number, its coin icon where coins land, its "+".
  scjinbi* counter = scjinbi::single.get();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(&counter->view(), screen->find("coins"));
  ASSERT_NE(counter->jinbitext, nullptr);
  EXPECT_EQ(&counter->jinbitext->view(), screen->find("coins/text"));
  EXPECT_EQ(counter->jibitran, screen->find("coins/coin"));
  ASSERT_NE(counter->canv, nullptr);
  ASSERT_NE(counter->addButton, nullptr);
}

TEST_F(PlayTest, TheLevelScreensCoinCounterShowsTheBalanceAndTakesAGrant) {
  prefs_->setInt("TotalCoin", 480);
  std::string error;
  View* screen = templates_.instantiate("Screens/Game_0", engine_.root(), &error);
  ASSERT_NE(screen, nullptr) << error;
  scjinbi* counter = scjinbi::single.get();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->jinbitext->text(), "480");
  // Coins from the middle of the board: the shipped coin and halo templates fly and pulse.
  View* from = screen->find("board");
  counter->addcoin(12, from, 0, false);
  frames(25);
  EXPECT_GT(counter->coinsLaunched(), 0);
  frames(200);
  EXPECT_EQ(counter->coinsLaunched(), 10);
  EXPECT_GT(counter->halosMade(), 0);
  EXPECT_EQ(counter->jinbitext->text(), "492");
  EXPECT_EQ(prefs_->getInt("TotalCoin"), 492);
  EXPECT_EQ(counter->view().siblingIndex(), 2) << "back in its place after the last coin";
  // The "+" answers with a click while the free-coin offers are not there.
  PlaySound::Psound.played.clear();
  counter->addButton->click();
  EXPECT_EQ(PlaySound::Psound.played, std::vector<int>{0});
}

TEST_F(PlayTest, ASwipeAcrossTheKeysFillsItsWord) {
  GameScene& s = buildScreen();
  setUpBoard({"ACT", "CAT", "TACT"});
  Generalfunction& g = Generalfunction::instance();
  g.InitPosition(3, 250);
  const std::string letters = "CAT";
  KeyParent::keySize = 3;
  for (int i = 0; i < 3; ++i) {
    KeyParent* key = s.vkarry->Getkbtn();
    ASSERT_NE(key, nullptr);
    key->rectposition(g.position[i]);
    key->tvalue(std::string(1, letters[i]));
    s.keylist.push_back(key);
  }
  frame();
  auto centre = [&](int i) { return canvasCentre(s.keylist[i]->view()); };
  input_.pointerDown(centre(1));  // A
  frame();
  input_.pointerMove(centre(0));  // C
  frame();
  input_.pointerMove(centre(2));  // T
  frame();
  input_.pointerMove(centre(0));  // back onto C: T leaves the selection
  frame();
  input_.pointerMove(centre(2));  // and T again
  frame();
  ASSERT_EQ(s.xText->str, std::optional<std::string>("ACT"));
  input_.pointerUp(centre(2));
  frame();
  EXPECT_TRUE(KeyParent::keys.empty());
  EXPECT_EQ(s.vstrF, std::vector<std::string>{"ACT"});
  EXPECT_EQ(cellStates(0), (std::vector<int>{3, 3, 3}));
  frames(60);
  EXPECT_EQ(cellStates(0), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(s.vfnum, 1);
}

TEST_F(PlayTest, KeysGoBackToThePoolUnplacedHiddenUprightAndComeBackInTheirNormalLook) {
  GameScene& s = buildScreen();
  setUpBoard({"ACT", "CAT"});
  std::vector<Kthemes*> made;
  for (int i = 0; i < 3; ++i) {
    KeyParent* key = s.vkarry->Getkbtn();
    ASSERT_NE(key, nullptr);
    // A new key sits at the panel's origin at scale 1.
    EXPECT_EQ(key->view().rect().localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(key->view().rect().localScale(), Vec3(1, 1, 1));
    key->rectposition({100.0f * i, 10});
    key->view().rect().setLocalRotationZ(7);
    s.keylist.push_back(key);
    made.push_back(dynamic_cast<Kthemes*>(key));
    ASSERT_NE(made.back(), nullptr);
  }
  made[0]->keySetForbuy(true);
  s.sucClear();
  ASSERT_EQ(s.vkarry->keylist.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    KeyParent* key = s.vkarry->keylist[i];
    EXPECT_EQ(key, made[i]) << "spare keys in the order given back";
    EXPECT_FALSE(key->hasvalue);
    EXPECT_FALSE(key->view().activeSelf());
    EXPECT_EQ(key->view().rect().localRotationZ(), 0);
  }
  // The next level takes the first spare key back in its normal look; placing it is immediate.
  KeyParent* again = s.vkarry->Getkbtn();
  EXPECT_EQ(again, made[0]);
  EXPECT_EQ(made[0]->btn->color(), Color::white());
  EXPECT_EQ(s.vkarry->keylist.size(), 2u);
  again->rectposition({-250, 10});
  EXPECT_TRUE(again->view().activeSelf());
  EXPECT_FALSE(again->shuffleflag);
  EXPECT_EQ(again->view().rect().localPosition().xy(), (Vec2{-250, 10}));
}

}  // namespace
}  // namespace lantern::testing
