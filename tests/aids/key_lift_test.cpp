// Rearranging the wheel by hand on the real level screen: a held key lifts, follows the finger and
// swaps with the key it is dropped on; a swipe never becomes a hold; the order is kept with the
// level across a restart; the saved record's reading.
#include "aids/key_lift.h"
#include "play/controller_test_support.h"
#include "play/key_order.h"
#include "shell/play_sound.h"
#include "state/generalfunction.h"

namespace lantern::testing {
namespace {

const std::vector<std::string> kLevels = {"CAT-CAT;ACT", "DOGS-DOG;GOD;DOGS", "SUN-SUN;NUS"};

class KeyLiftTest : public ControllerTest {
 protected:
  // The second level (no first-level guide), its keys at rest in their slots.
  Game2Control& play() {
    content(kLevels);
    prefs().setInt(ShareClass::FINISHNUM(), 1);
    ShareClass::level = 1;
    Game2Control& c = open();
    run(1.5);
    return c;
  }
  static Vec2 at(const KeyParent* key) { return key->view().rect().worldPosition().xy(); }
  // The letters of the keys in slot order.
  static std::string bySlot(const Game2Control& c) {
    const Generalfunction& g = Generalfunction::instance();
    std::vector<std::string> letters(g.slots.size(), "-");
    for (const KeyParent* key : c.keylist) {
      letters[static_cast<std::size_t>(g.slotIndex(key->lastV))] = key->tvalue();
    }
    std::string out;
    for (const std::string& l : letters) out += l;
    return out;
  }
  int sounds(int n) {
    const auto& p = PlaySound::Psound.played;
    return static_cast<int>(std::count(p.begin(), p.end(), n));
  }
};

TEST_F(KeyLiftTest, AHeldKeyLiftsFollowsTheFingerAndSwapsWithTheKeyItIsDroppedOn) {
  Game2Control& c = play();
  ASSERT_EQ(c.keylist.size(), 4u);
  KeyParent* a = c.keylist[0];
  KeyParent* b = c.keylist[2];
  const Vec2 slotA = a->lastV, slotB = b->lastV;
  const std::string record = prefs().getString(ShareClass::FinishWord.str());

  input_.pointerDown(at(a));
  frame();
  EXPECT_EQ(KeyParent::keys.size(), 1u) << "first it is a word's first letter";
  run(0.4);
  EXPECT_EQ(c.keyLift->carried(), nullptr) << "not yet";
  run(0.15);
  ASSERT_EQ(c.keyLift->carried(), a);
  EXPECT_TRUE(KeyParent::keys.empty()) << "lifted, it is no word";
  EXPECT_EQ(c.xText->str.value_or(""), "");

  // It follows the finger, and the keys it passes do not join a word.
  const Vec2 mid = 0.5f * (at(a) + at(b)) + Vec2{0, 40};
  input_.pointerMove(mid);
  frame();
  EXPECT_NEAR(at(a).x, mid.x, 0.5f);
  EXPECT_NEAR(at(a).y, mid.y, 0.5f);
  input_.pointerMove(at(b));
  frame();
  EXPECT_TRUE(KeyParent::keys.empty());
  const int misses = sounds(7);
  input_.pointerUp(at(b));
  frame();
  run(0.4);

  EXPECT_EQ(c.keyLift->carried(), nullptr);
  EXPECT_EQ(a->lastV, slotB);
  EXPECT_EQ(b->lastV, slotA);
  EXPECT_NEAR(a->view().rect().localPosition().x, slotB.x, 0.01f) << "it slid into b's slot";
  EXPECT_NEAR(b->view().rect().localPosition().y, slotA.y, 0.01f) << "and b into a's";
  EXPECT_NEAR(a->view().rect().localScale().x, 1.0f, 1e-4);
  EXPECT_EQ(sounds(7), misses) << "nothing judged";
  EXPECT_EQ(prefs().getString(ShareClass::FinishWord.str()), record);
  const auto saved = KeyOrder::saved({"D", "O", "G", "S"});
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ((*saved)[0], Generalfunction::instance().slotIndex(slotB));

  // Dropped where no key is, a lifted key goes home.
  input_.pointerDown(at(b));
  run(0.6);
  ASSERT_EQ(c.keyLift->carried(), b);
  input_.pointerMove({0, 0});
  frame();
  input_.pointerUp({0, 0});
  frame();
  run(0.4);
  EXPECT_EQ(b->lastV, slotA);
  EXPECT_NEAR(b->view().rect().localPosition().x, slotA.x, 0.01f);

  // The keys still spell words afterwards, and the shuffle still deals them anew.
  input_.pointerDown(at(c.keylist[0]));
  frame();
  input_.pointerMove(at(c.keylist[1]));
  frame();
  input_.pointerMove(at(c.keylist[2]));
  frame();
  input_.pointerUp(at(c.keylist[2]));
  frame();
  run(2.0);
  EXPECT_EQ(c.vstrF, std::vector<std::string>{"DOG"});
}

TEST_F(KeyLiftTest, ASwipeOrAWanderingFingerNeverBecomesAHold) {
  struct Case {
    const char* name;
    // Where the finger goes after the press (offsets from the first key), and when.
    Vec2 move;
    double after;
    bool slideToSecondKey;
  };
  const Case cases[] = {
      {"onto the next key and resting there", {}, 0.1, true},
      {"25 units off the key within the half second", {25, 0}, 0.3, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Game2Control& c = play();
    KeyParent* first = c.keylist[0];
    input_.pointerDown(at(first));
    frame();
    run(k.after);
    const Vec2 to = k.slideToSecondKey ? at(c.keylist[1]) : at(first) + k.move;
    input_.pointerMove(to);
    frame();
    run(1.5);  // held still long after the half second
    EXPECT_EQ(c.keyLift->carried(), nullptr);
    EXPECT_EQ(KeyParent::liftedKey, nullptr);
    EXPECT_EQ(KeyParent::keys.size(), k.slideToSecondKey ? 2u : 1u) << "still a word in the making";
    input_.pointerUp(to);
    frame();
    run(0.5);
    TearDown();
    prefs_ = Preferences::inMemory();
    SetUp();
  }
  // The short swipe is judged as ever.
  Game2Control& c = play();
  input_.pointerDown(at(c.keylist[0]));
  frame();
  for (int i = 1; i < 3; ++i) {
    run(0.3);
    input_.pointerMove(at(c.keylist[static_cast<std::size_t>(i)]));
    frame();
  }
  run(0.6);
  EXPECT_EQ(c.keyLift->carried(), nullptr);
  input_.pointerUp(at(c.keylist[2]));
  frame();
  run(2.0);
  EXPECT_EQ(c.vstrF, std::vector<std::string>{"DOG"});
}

TEST_F(KeyLiftTest, TheOrderIsKeptWithTheLevelAcrossARestartAndAShuffleIsKeptToo) {
  Game2Control& c = play();
  KeyParent* a = c.keylist[1];
  KeyParent* b = c.keylist[3];
  input_.pointerDown(at(a));
  run(0.6);
  input_.pointerMove(at(b));
  frame();
  input_.pointerUp(at(b));
  frame();
  run(0.5);
  const std::string arranged = bySlot(c);

  // The screen again, as after a restart: a fresh shuffle would almost never deal the same.
  for (int restart = 0; restart < 3; ++restart) {
    engine_.seed(100 + restart);
    Game2Control& again = open();
    run(1.5);
    EXPECT_EQ(bySlot(again), arranged) << "restart " << restart;
  }

  Game2Control& d = open();
  run(1.5);
  std::string shuffled = arranged;
  for (int i = 0; i < 8 && shuffled == arranged; ++i) {
    d.shuffle();
    run(1.0);
    shuffled = bySlot(d);
  }
  ASSERT_NE(shuffled, arranged);
  Game2Control& e = open();
  run(1.5);
  EXPECT_EQ(bySlot(e), shuffled);

  // The next level is dealt afresh: the record belongs to the level it was made on.
  ShareClass::level = 2;
  prefs().setInt(ShareClass::FINISHNUM(), 2);
  Game2Control& f = open();
  run(1.5);
  EXPECT_EQ(f.keylist.size(), 3u);
  EXPECT_FALSE(KeyOrder::saved({"S", "U", "N"}).has_value());
}

TEST(KeyOrderRecord, ReadsOnlyAWholeRecordOfItsOwnLevelAndLetters) {
  const std::vector<std::string> letters = {"D", "O", "G", "S"};
  EXPECT_EQ(KeyOrder::record(1, letters, {2, 0, 3, 1}), "1;DOGS;2,0,3,1");
  struct Case {
    const char* text;
    bool read;
  };
  const Case cases[] = {
      {"1;DOGS;2,0,3,1", true},
      {"2;DOGS;2,0,3,1", false},          // another level
      {"1;GODS;2,0,3,1", false},          // other letters (the content changed)
      {"1;DOGS;2,0,3", false},            // a slot short
      {"1;DOGS;2,0,3,1,4", false},        // one too many
      {"1;DOGS;2,0,2,1", false},          // a slot twice
      {"1;DOGS;2,0,9,1", false},          // no such slot
      {"1;DOGS;2,0,-1,1", false},
      {"1;DOGS;2,,3,1", false},
      {"1;DOGS;", false},
      {"1;DOGS", false},
      {"x;DOGS;2,0,3,1", false},
      {"99999999999999;DOGS;2,0,3,1", false},
      {"", false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(KeyOrder::parse(k.text, 1, letters).has_value(), k.read) << k.text;
  }
  EXPECT_EQ(*KeyOrder::parse("1;DOGS;2,0,3,1", 1, letters), (std::vector<int>{2, 0, 3, 1}));
}

}  // namespace
}  // namespace lantern::testing
