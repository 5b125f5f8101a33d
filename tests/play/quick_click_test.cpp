// A click however short: a press and a release that reach the game in the same frame (a quick
// mouse click, a light tap) work on every control of the level screen as a held press does.
#include <gtest/gtest.h>

#include <functional>

#include "aids/epanl.h"
#include "dictionary/dictionary_panels.h"
#include "dictionary/dictionary_value.h"
#include "platform/ui/input.h"
#include "play/controller_test_support.h"
#include "shell/pause_parent.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

// The words sit after the dash, split by ';'. The cases lean on two of them: CAT is found before
// its click, while TACT stays hidden.
const std::vector<std::string> kLevels = {"CATXT-TACT;CAT;ACT"};
const char* const kDefinitions = R"json([
  {"word":"CAT","meanPart":[{"type":"n.","mean":[{"meanAndex":["feline mammal","The cat slept"]}]}]},
  {"word":"TACT","meanPart":[{"type":"n.","mean":[{"meanAndex":["consideration for others"]}]}]}])json";

class QuickClickTest : public ControllerTest {
 public:
  // The level text, preferences and definitions are set before open(), so the screen starts with
  // them in place. The 500 coins are also the baseline of the hint case, which counts as done once
  // TotalCoin drops below 500; change both together.
  Game2Control& level() {
    content(kLevels);
    prefs().setInt("PlayGuide", 1);
    prefs().setInt("HintGuide1_0", 1);
    prefs().setInt("TotalCoin", 500);
    DictionaryValue::load(kDefinitions);
    Game2Control& c = open();
    run(1.0);
    return c;
  }
  // Where the board shows `word`: its first cell.
  Vec2 cellOf(const std::string& word) {
    // Needs an open level. A word's index in wordStr is also its row in valuearr, so the lookup
    // doesn't depend on the order of words in kLevels.
    Game2Control& c = controller();
    for (std::size_t i = 0; i < c.wordStr.size(); ++i) {
      if (c.wordStr[i] == word) return canvasCentre(c.valuearr[i][0]->view());
    }
    // Records the failure without stopping the test, so the caller still gets a default position.
    ADD_FAILURE() << word << " is not on the board";
    return {};
  }
  // With `quick`, no frame runs between press and release, so both wait for the same frame() call.
  // Otherwise 0.03 s of frames pass while the pointer is down. The closing 0.6 s gives the
  // control's response time to show before it is checked.
  void click(Vec2 at, bool quick) {
    input_.pointerDown(at);
    if (!quick) {
      run(0.03);
    }
    input_.pointerUp(at);
    frame();
    run(0.6);
  }
};

// `where` may change the level to set up its case, as finding CAT does. `done` runs both before
// and after the click, so it must only look.
struct ClickCase {
  const char* what;
  // Where to click, once the level is open.
  std::function<Vec2(QuickClickTest&)> where;
  // Whether the click did what the control is for.
  std::function<bool(QuickClickTest&)> done;
};


// A case's index becomes part of its test name, so adding at the end keeps the existing names.
const ClickCase kCases[] = {
    {"the bonus jar opens the bonus panel",
     [](QuickClickTest& t) { return canvasCentre(*t.screenView("buttons/bonus")); },
     [](QuickClickTest& t) {
       auto* p = t.screenView("BonusPanel")->getComponent<Epanl>();
       return p && p->isOpen();
     }},
    {"a found board word opens its meaning",
     [](QuickClickTest& t) {
       t.release("CAT");
       t.run(1.0);
       return t.cellOf("CAT");
     },
     [](QuickClickTest&) { return dynamic_cast<DictionaryPanl*>(tanchuang::nowPopup()) != nullptr; }},
    {"a board word still hidden opens its buy panel",
     [](QuickClickTest& t) { return t.cellOf("TACT"); },
     [](QuickClickTest&) { return dynamic_cast<DictionaryBuy*>(tanchuang::nowPopup()) != nullptr; }},
    {"pause opens the pause panel",
     [](QuickClickTest& t) { return canvasCentre(*t.screenView("buttons/pause")); },
     [](QuickClickTest&) { return dynamic_cast<PauseParent*>(tanchuang::nowPopup()) != nullptr; }},
    {"the hint reveals a letter",
     [](QuickClickTest& t) { return canvasCentre(*t.screenView("buttons/hint")); },
     [](QuickClickTest& t) { return t.prefs().getInt("TotalCoin") < 500; }},
};

class QuickClick : public QuickClickTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(QuickClick, EveryControlTakesAClickHoweverShort) {
  const ClickCase& c = kCases[std::get<0>(GetParam())];
  const bool quick = std::get<1>(GetParam());
  level();
  const Vec2 at = c.where(*this);
  // Checked after `where` has done its setup, so a pass afterwards is owed to the click and not to
  // the preparation.
  ASSERT_FALSE(c.done(*this)) << c.what << ": already done before the click";
  click(at, quick);
  EXPECT_TRUE(c.done(*this)) << c.what << (quick ? ", pressed and released in one frame" : ", held 30 ms");
}

// Five cases, each held and quick, make ten tests; the range follows the size of kCases.
INSTANTIATE_TEST_SUITE_P(Controls, QuickClick,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kCases))),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           // Test names allow no spaces, so the index stands in for `what`: {1,
                           // true} gives "case1_quick".
                           return "case" + std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_quick" : "_held");
                         });

}  // namespace
}  // namespace lantern::testing
