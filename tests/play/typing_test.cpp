// Playing the real level screen without dragging: the keyboard, and tap-to-select. Both must end
// in the swipe's own judge, so the checks are on what the judge leaves behind (found words,
// misses, the preview) as well as on the selection, the path and the sounds on the way.
#include <algorithm>
#include <vector>

#include "aids/hintshake_p.h"
#include "aids/huaci_yd.h"
#include "play/controller_test_support.h"
#include "play/gui_bezier_path.h"
#include "play/kthemes.h"
#include "shell/play_sound.h"
#include "shell/tanchuang.h"
#include "state/letters.h"

namespace lantern::testing {
namespace {

// X is on the wheel but in no word; T is on it twice.
const std::vector<std::string> kLevels = {"CATXT-TACT;CAT;ACT", "DOG-GOD;DOG"};

class TypingTest : public ControllerTest {
 protected:
  Game2Control& start() {
    content(kLevels);
    prefs().setInt("PlayGuide", 1);
    Game2Control& c = open();
    run(1.5);  // the keys at rest in their slots
    PlaySound::Psound.played.clear();
    return c;
  }

  void press(KeyPress::Code code, const std::string& text = "") {
    input_.keyPressed({code, text});
    frame();
  }
  void type(const std::string& letters) {
    for (char ch : letters) press(KeyPress::Letter, std::string(1, ch));
  }

  // The selection's letters, in order.
  static std::string selection() {
    std::string s;
    for (const KeyParent* k : KeyParent::keys) s += k->tvalue();
    return s;
  }
  static std::size_t anchors() {
    GUIBezierPath* path = Kthemes::guixian.get();
    return path ? path->anchorPointsList.size() : 0;
  }
  bool found(const std::string& w) {
    const auto& f = controller().vstrF;
    return std::find(f.begin(), f.end(), w) != f.end();
  }
  static int soundsOf(int n) {
    return static_cast<int>(
        std::count(PlaySound::Psound.played.begin(), PlaySound::Psound.played.end(), n));
  }
  std::string preview() {
    const auto& s = controller().xText->str;
    return s ? *s : "<unset>";
  }
  Vec2 keyAt(const std::string& letter, int nth = 0) {
    for (KeyParent* k : controller().keylist) {
      if (k->tvalue() == letter && nth-- == 0) return k->view().rect().worldPosition().xy();
    }
    ADD_FAILURE() << "no key " << letter;
    return {};
  }
  void tap(Vec2 at) {
    input_.pointerDown(at);
    frame();
    input_.pointerUp(at);
    frame();
  }
  static bool pauseOpen() {
    const auto& names = tanchuang::tcNamelist();
    return std::find(names.begin(), names.end(), "Pause") != names.end();
  }
};

TEST_F(TypingTest, TypedLettersSelectKeysAsASwipeWouldAndEnterJudgesThem) {
  start();
  type("c");
  type("A");  // either case
  type("t");
  EXPECT_EQ(selection(), "CAT");
  EXPECT_EQ(preview(), "CAT");
  EXPECT_EQ(anchors(), 3u) << "the path runs through the three keys, no finger";
  EXPECT_EQ(soundsOf(1), 3) << "the key sound for each";
  press(KeyPress::Enter);
  EXPECT_TRUE(found("CAT"));
  EXPECT_TRUE(KeyParent::keys.empty());
  EXPECT_EQ(anchors(), 0u);

  // Both T keys: the second T takes the other key.
  type("tact");
  EXPECT_EQ(selection(), "TACT");
  press(KeyPress::Enter);
  EXPECT_TRUE(found("TACT"));

  // A word the board does not have is the judge's miss, with its feedback.
  const int misses = HintshakeP::cuowunum;
  PlaySound::Psound.played.clear();
  type("tac");
  press(KeyPress::Enter);
  EXPECT_EQ(HintshakeP::cuowunum, misses + 1);
  EXPECT_EQ(soundsOf(7), 1);
  EXPECT_FALSE(found("TAC"));
}

TEST_F(TypingTest, LettersTheWheelCannotTakeAreRefusedWithTheWrongWordSound) {
  start();
  struct Case {
    const char* typed;
    const char* selected;
    int refusals;
  } cases[] = {
      {"q", "", 1},      // not on the wheel
      {"cc", "C", 1},    // its only key is taken
      {"ttt", "TT", 1},  // both keys taken
      {"é", "", 1},      // a letter of another alphabet
      {"x", "", 1},      // a letter of the level the wheel was given no key for
      {"ca", "CA", 0},   // not a word: the judge's to refuse on Enter, not the keyboard's
  };
  for (const Case& c : cases) {
    PlaySound::Psound.played.clear();
    for (const std::string& l : splitLetters(c.typed)) press(KeyPress::Letter, l);
    EXPECT_EQ(selection(), c.selected) << c.typed;
    EXPECT_EQ(soundsOf(7), c.refusals) << c.typed;
    if (KeyParent::keys.empty()) continue;
    press(KeyPress::Escape);
    EXPECT_TRUE(KeyParent::keys.empty());
    run(0.5);
    EXPECT_FALSE(pauseOpen()) << "Escape only dropped the selection";
  }
}

TEST_F(TypingTest, BackspaceAndEscapeTakeBackLettersAndAreTheBackKeyOtherwise) {
  start();
  type("cat");
  press(KeyPress::Backspace);
  EXPECT_EQ(selection(), "CA");
  EXPECT_EQ(preview(), "CA");
  EXPECT_EQ(anchors(), 2u);
  press(KeyPress::Backspace);
  press(KeyPress::Backspace);
  EXPECT_EQ(selection(), "");
  EXPECT_FALSE(controller().xText->rect->activeSelf()) << "an empty preview is hidden";
  EXPECT_FALSE(pauseOpen()) << "the last Backspace took a letter, it was not the back key";

  press(KeyPress::Backspace);
  run(0.5);
  EXPECT_TRUE(pauseOpen()) << "with nothing selected Backspace is the back key";
  // Letters do not reach the wheel under the open panel.
  type("cat");
  EXPECT_EQ(selection(), "");
  press(KeyPress::Escape);
  run(1.0);
  EXPECT_FALSE(pauseOpen()) << "Escape closes the panel as the back key";

  type("ca");
  press(KeyPress::Escape);
  EXPECT_EQ(selection(), "");
  EXPECT_FALSE(controller().xText->rect->activeSelf());
  run(0.5);
  EXPECT_FALSE(pauseOpen());
  EXPECT_FALSE(found("CA"));
}

TEST_F(TypingTest, SpaceShufflesOnlyWithNothingSelected) {
  Game2Control& c = start();
  std::vector<Vec2> before;
  for (const KeyParent* k : c.keylist) before.push_back(k->lastV);
  type("c");
  press(KeyPress::Space);
  for (std::size_t i = 0; i < c.keylist.size(); ++i) EXPECT_EQ(c.keylist[i]->lastV, before[i]);
  press(KeyPress::Escape);
  press(KeyPress::Space);
  EXPECT_EQ(soundsOf(6), 1) << "the shuffle sound";
  EXPECT_TRUE(std::any_of(c.keylist.begin(), c.keylist.end(),
                          [](const KeyParent* k) { return k->shuffleflag; }));
  // A typed letter while the keys travel is refused rather than taking a moving key.
  type("c");
  EXPECT_EQ(selection(), "");
  run(1.0);
  type("c");
  EXPECT_EQ(selection(), "C");
}

TEST_F(TypingTest, TapModeBuildsTheWordFromTapsAndReleasesOnTheLastKeyOrThePreview) {
  start();
  prefs().setInt("TapToSelect", 1);
  tap(keyAt("C"));
  EXPECT_EQ(selection(), "C") << "a tap keeps its key";
  EXPECT_EQ(anchors(), 1u) << "the path ends at the key, not where the finger lifted";
  tap(keyAt("A"));
  tap(keyAt("T"));
  EXPECT_EQ(selection(), "CAT");
  EXPECT_EQ(anchors(), 3u);
  tap(keyAt("T"));  // the last key again
  EXPECT_TRUE(found("CAT"));
  EXPECT_TRUE(KeyParent::keys.empty());

  // The key before the last takes the last back, as a finger sliding back does.
  tap(keyAt("A"));
  tap(keyAt("C"));
  tap(keyAt("T"));
  tap(keyAt("C"));
  EXPECT_EQ(selection(), "AC");
  tap(keyAt("T"));
  // The preview releases too.
  const RectTransform& box = controller().xText->rect->rect();
  tap(box.localToWorld(box.localRect().center()));
  EXPECT_TRUE(found("ACT"));

  // A tap away from the wheel drops the letters without judging, so the buttons answer it.
  tap(keyAt("T"));
  tap(keyAt("A"));
  tap({0, -900});
  EXPECT_EQ(selection(), "");
  EXPECT_FALSE(found("TA"));

  // A swipe is still judged when the finger lifts.
  input_.pointerDown(keyAt("T"));
  frame();
  for (Vec2 p : {keyAt("A"), keyAt("C"), keyAt("T", 1)}) {
    input_.pointerMove(p);
    frame();
  }
  input_.pointerUp(keyAt("T", 1));
  frame();
  EXPECT_TRUE(found("TACT"));
}

TEST_F(TypingTest, TheSwipeGuidesWordCanBeTypedThroughItsDimLayer) {
  content(kLevels);
  Game2Control& c = open();  // a new player: the swipe guide opens on the first word
  run(1.5);
  if (!huaciYd::syd) GTEST_SKIP() << "the swipe guide did not open";
  const std::string first = c.wordStr.front();
  for (const std::string& l : splitLetters(first)) press(KeyPress::Letter, l);
  EXPECT_EQ(selection(), first) << "the lifted keys take letters under the mask";
  press(KeyPress::Enter);
  EXPECT_TRUE(found(first));
  run(1.0);
  EXPECT_EQ(prefs().getInt("PlayGuide", 0), 1) << "the guide is done";
}

TEST_F(TypingTest, WithoutTapModeATapReleasesAtOnce) {
  start();
  tap(keyAt("C"));
  EXPECT_EQ(selection(), "");
  tap(keyAt("A"));
  EXPECT_EQ(selection(), "");
  EXPECT_EQ(HintshakeP::cuowunum, 0) << "one letter is not a word to miss";
}

}  // namespace
}  // namespace lantern::testing
