// The meanings a finished level offers: the level-complete panel's word list (one page per found
// word, most recent first, 20 coins a word, swipes and arrows to turn the pages, bought words
// shared with the board) and the bonus panel's found bonus words, whose meanings are free.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "aids/epanl.h"
#include "aids/finish_parent.h"
#include "dictionary/dictionary_panels.h"
#include "dictionary/dictionary_value.h"
#include "dictionary/level_dictionary.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "play/controller_test_support.h"
#include "rewards/scjinbi.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

// Board words per level, written as the wheel's letters, a dash, then words split by semicolons.
// ACT stands on the board but has no entry in kDefinitions, so it serves as the word that cannot
// be sold.
const std::vector<std::string> kLevels = {"CATS-CAT;CATS;ACT", "DOG-GOD;DOG"};
// One line per level, in the order of kLevels. Of these bonus words only CAST has an entry in
// kDefinitions; SAC is used as the one without a meaning.
const char* const kBonus = "CATS-CAST;SAC;ACTS;SCAT\nDOG-GO;DO\n";
const char* const kDefinitions = R"json([
  {"word":"CAT","meanPart":[{"type":"n.","mean":[{"meanAndex":["feline mammal","The cat slept"]}]}]},
  {"word":"CATS","meanPart":[{"type":"n.","mean":[{"meanAndex":["more than one cat","Cats purr"]}]}]},
  {"word":"CAST","meanPart":[{"type":"v.","mean":[{"meanAndex":["throw forcefully","He cast the net"]}]}]}])json";

// Walks the tree depth first, a parent before its children, and turns each Wtext into one string:
// its number text followed by its own text, a null part counting as empty. Hidden views are not
// filtered out, so an empty result means that no line exists under root at all. Comparing with an
// exact vector therefore checks wording, order and count together.
std::vector<std::string> linesUnder(const View& root) {
  std::vector<std::string> out;
  std::function<void(const View&)> walk = [&](const View& v) {
    if (auto* l = v.getComponent<Wtext>())
      out.push_back((l->num ? l->num->text() : "") + (l->selftext ? l->selftext->text() : ""));
    for (const auto& ch : v.children()) walk(*ch);
  };
  walk(root);
  return out;
}

class LevelDictionaryTest : public ControllerTest {
 protected:
  // The base fixture is set up first, then content and definitions are put in place before a test
  // calls open(). The four guide preferences mark the guides as already seen, so that no guide
  // panel comes up over the board or becomes the top popup.
  void SetUp() override {
    ControllerTest::SetUp();
    content(kLevels, "", kBonus);
    DictionaryValue::load(kDefinitions);
    prefs().setInt("PlayGuide", 1);
    prefs().setInt("HintGuide1_0", 1);
    prefs().setInt("MulHintLevel1_0", -1);
    prefs().setInt("KeyGuide1_0", -1);
  }
  int coins() { return prefs().getInt("TotalCoin"); }
  std::string bought() { return prefs().getString(DictionaryBuy::kKey); }
  // Pages are the direct children of DicContent in display order, so i is zero-based while the
  // page label counts from one. Neither the index nor the component is checked here: i must be
  // below the child count.
  DictionaryItem& page(LevelDictionaryPanel& p, int i) {
    return *p.DicContent->children()[static_cast<std::size_t>(i)]->getComponent<DictionaryItem>();
  }
  // Drags in five equal moves with a frame after each, so the engine sees the pointer travel
  // instead of jump. swipe(250, -250) passes x = 150, 50, -50, -150 and -250. The closing 0.4
  // seconds let the page come to rest before its position is compared.
  void swipe(float fromX, float toX) {
    input_.pointerDown({fromX, 0});
    frame();
    for (int i = 1; i <= 5; ++i) {
      input_.pointerMove({fromX + (toX - fromX) * static_cast<float>(i) / 5, 10});
      frame();
    }
    input_.pointerUp({toX, 10});
    frame();
    run(0.4);
  }
};

TEST_F(LevelDictionaryTest, TheWordListSellsEachWordForTwentyCoinsAndTurnsItsPages) {
  // Five coins short of the price of 20, so the first attempt to buy must fail.
  prefs().setInt("TotalCoin", 15);
  prefs().setString(DictionaryBuy::kKey, ",CAT");  // bought on the board before
  open();
  run(0.5);
  // The release order matters: the list shows the latest find first, which makes CATS page 0, ACT
  // page 1 and CAT page 2.
  for (const char* w : {"CAT", "ACT", "CATS"}) release(w);
  run(2.0);
  finishparent* done = finishparent::Instance.get();
  ASSERT_NE(done, nullptr);
  // The button appears some time after the last word, so frames are run until it is active, 500 at
  // most. The assertion after the loop tells a button that appeared from a wait that ran out.
  for (int i = 0; i < 500 && !done->LevelDictionaryButton->activeSelf(); ++i) frame();
  ASSERT_TRUE(done->LevelDictionaryButton->activeSelf());
  done->LevelDictionaryButton->getComponent<Button>()->click();
  frame();
  LevelDictionaryPanel* list = LevelDictionaryPanel::Instence.get();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(DictionaryPanl::IsLevelFinish);
  EXPECT_FALSE(done->LevelDictionaryButton->activeSelf());
  // Has to be an assertion that stops the test, because page() below indexes these children
  // unchecked.
  ASSERT_EQ(list->DicContent->children().size(), 3u);
  EXPECT_EQ(page(*list, 0).finishword, "CATS") << "most recently found first";
  EXPECT_EQ(page(*list, 1).finishword, "ACT");
  EXPECT_EQ(page(*list, 2).finishword, "CAT");
  EXPECT_EQ(list->indexPage->text(), "1/3");
  EXPECT_FALSE(list->leftbtn->view().activeSelf());
  EXPECT_TRUE(list->rightbtn->view().activeSelf());

  // Not enough coins: nothing is bought and nothing changes.
  DictionaryItem& cats = page(*list, 0);
  ASSERT_TRUE(cats.purchaseBtn->view().activeSelf());
  cats.purchaseBtn->click();
  run(0.5);
  EXPECT_EQ(coins(), 15);
  EXPECT_EQ(bought(), ",CAT");
  EXPECT_TRUE(cats.purchaseBtn->view().activeSelf());
  EXPECT_TRUE(linesUnder(*cats.content).empty());

  // A swipe to the right on the first page stays there.
  swipe(-250, 250);
  EXPECT_EQ(list->indexPage->text(), "1/3");
  EXPECT_FLOAT_EQ(list->context->rect().anchoredPosition().x, 0.0f);

  // 15 + 100 = 115 coins, and the purchase takes 20, which leaves the 95 expected below. CATS is
  // appended to the stored list after the earlier CAT.
  scjinbi::single.get()->addcoin(100);
  cats.purchaseBtn->click();
  run(0.5);
  EXPECT_EQ(coins(), 95);
  EXPECT_EQ(bought(), ",CAT,CATS");
  EXPECT_FALSE(cats.purchaseBtn->view().activeSelf());
  // The level is complete: examples show.
  EXPECT_EQ(linesUnder(*cats.content), (std::vector<std::string>{"More than one cat.", "Cats purr."}));

  // A swipe to the left turns to the next page: a word the definitions do not know is not sold.
  swipe(250, -250);
  EXPECT_EQ(list->indexPage->text(), "2/3");
  // The strip moves left by one page width per page turned, so page 2 rests at minus one width.
  EXPECT_FLOAT_EQ(list->context->rect().anchoredPosition().x, -LevelDictionaryPanel::kPageWidth);
  EXPECT_TRUE(list->leftbtn->view().activeSelf());
  EXPECT_FALSE(page(*list, 1).purchaseBtn->view().activeSelf());

  // The arrow on: the board's purchase shows its meanings without a price.
  list->rightbtn->click();
  run(0.4);
  EXPECT_EQ(list->indexPage->text(), "3/3");
  EXPECT_FALSE(list->rightbtn->view().activeSelf());
  DictionaryItem& cat = page(*list, 2);
  EXPECT_FALSE(cat.purchaseBtn->view().activeSelf());
  EXPECT_EQ(linesUnder(*cat.content), (std::vector<std::string>{"Feline mammal.", "The cat slept."}));
  EXPECT_EQ(coins(), 95);

  // The back key closes the list; the level-complete panel is still there with its button.
  tanchuang::BackKey({});
  run(0.5);
  EXPECT_EQ(LevelDictionaryPanel::Instence.get(), nullptr);
  EXPECT_FALSE(DictionaryPanl::IsLevelFinish);
  // Compared with the pointer taken before the list was opened: the same panel must have survived
  // beneath it, not a new one. Its button was hidden while the list was open and has to be back.
  ASSERT_EQ(finishparent::Instance.get(), done);
  EXPECT_TRUE(done->LevelDictionaryButton->activeSelf());
  EXPECT_TRUE(ShareClass::MaskPanel()->activeSelf());
  EXPECT_EQ(tanchuang::nowPopup(), done);
}

TEST_F(LevelDictionaryTest, ABoughtWordsPageShowsItsRingThenItsMeanings) {
  prefs().setString(DictionaryBuy::kKey, ",CATS");
  open();
  run(0.5);
  ShareClass::level = 0;
  // Opens the list directly, without finishing a level, so the page's first frame can be observed.
  LevelDictionaryPanel::Open({"CATS"});
  // Only one frame, since the ring is visible just briefly: a longer run here would miss the state
  // in which the ring shows and no lines exist yet.
  frame();
  LevelDictionaryPanel* list = LevelDictionaryPanel::Instence.get();
  ASSERT_NE(list, nullptr);
  DictionaryItem& p = page(*list, 0);
  EXPECT_TRUE(p.loadingRing->activeSelf());
  EXPECT_TRUE(linesUnder(*p.content).empty());
  run(0.8);
  EXPECT_FALSE(p.loadingRing->activeSelf());
  EXPECT_EQ(linesUnder(*p.content), (std::vector<std::string>{"More than one cat.", "Cats purr."}));
  EXPECT_FLOAT_EQ(p.scr->view().rect().localScale().x, 1.0f);
}

TEST_F(LevelDictionaryTest, AFoundBonusWordWithAMeaningIsAFreeLink) {
  prefs().setInt("TotalCoin", 7);
  open();
  run(0.5);
  release("CAST");
  release("SAC");
  run(1.0);
  controller().ep->dianji(true);
  run(0.5);
  Etextps* cast = nullptr;
  Etextps* sac = nullptr;
  // Entries are picked by word, not by position, so the test does not depend on the order in which
  // the panel lists them.
  for (View* v : controller().ep->dangq) {
    auto* e = v->getComponent<Etextps>();
    if (e->word == "CAST") cast = e;
    if (e->word == "SAC") sac = e;
  }
  ASSERT_NE(cast, nullptr);
  ASSERT_NE(sac, nullptr);
  EXPECT_TRUE(cast->link->activeSelf());
  EXPECT_TRUE(cast->btn->interactable);
  EXPECT_FALSE(sac->link->activeSelf()) << "no link without a meaning";
  EXPECT_FALSE(sac->btn->interactable);

  cast->btn->click();
  run(0.5);
  // The cast gives null both when no popup is open and when the top one is of another kind; the
  // assertion covers both.
  auto* meanings = dynamic_cast<DictionaryPanl*>(tanchuang::nowPopup());
  ASSERT_NE(meanings, nullptr);
  EXPECT_EQ(meanings->word->text(), "CAST");
  EXPECT_EQ(linesUnder(*meanings->content),
            (std::vector<std::string>{"Throw forcefully.", "He cast the net."}));
  EXPECT_EQ(coins(), 7) << "a found bonus word's meaning is free";
  // A free meaning must not be recorded as a purchase either.
  EXPECT_EQ(prefs().getString(DictionaryBuy::kKey), "");

  // A tap on the meaning's text belongs to the meaning: the bonus panel beneath stays open.
  const Vec2 inside = canvasCentre(*meanings->content);
  input_.pointerDown(inside);
  frame();
  input_.pointerUp(inside);
  run(0.5);
  EXPECT_TRUE(controller().ep->isOpen()) << "a tap inside the meaning closed the bonus panel";
  ASSERT_EQ(tanchuang::nowPopup(), meanings);

  meanings->closeBtn->click();
  run(0.5);
  EXPECT_TRUE(controller().ep->isOpen()) << "the bonus panel is still open";
  EXPECT_TRUE(controller().ep->view().activeSelf());
}

// The word list of the shipped first level, drawn at a phone's size and on a tall phone: a bought
// page with its meanings and examples, and a page with its price. Pictures go to
// $LANTERN_SCREENSHOT_DIR when set.
class LevelDictionaryScreenshotTest : public LevelDictionaryTest,
                                      public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LevelDictionaryScreenshotTest, DrawsABoughtPageAndAPageForSale) {
  const auto [w, h] = GetParam();
  OffscreenRenderer renderer(w, h);
  ASSERT_TRUE(renderer.ok());
  shippedContent();
  // The link puts the dictionary archive into the test's own resource root, and has to exist
  // before DictionaryValue::init() runs.
  std::filesystem::create_symlink(std::filesystem::absolute(defaultResourceRoot()) / "space.zip",
                                  root_ / "space.zip");
  DictionaryValue::init();
  prefs().setInt("TotalCoin", 900);
  ShareClass::level = 0;
  renderer.fitToOutput();
  // This scene renderer is destroyed on the same line; only effects of its construction that
  // outlast it count here. save() builds its own for each picture.
  std::make_unique<SceneRenderer>(engine_, renderer).reset();
  input_.setCanvasMapping(renderer.mapping());
  open();
  run(1.0);
  // The board words of the first level: "LETTERS-WORD;WORD...".
  const std::string& line = ReadPuzzle::levelword[0];
  const std::size_t dash = line.find('-');
  ASSERT_NE(dash, std::string::npos);
  // Without a second dash find gives npos, and min turns that into the end of the line.
  const std::size_t stop = std::min(line.find('-', dash + 1), line.size());
  // For "CATS-CAT;CATS;ACT" the dash is at 4 and stop is 17, so the pieces are 5 to 8, 9 to 13 and
  // 14 to 17. The last one finds no semicolon and ends at stop. Empty pieces are skipped.
  for (std::size_t at = dash + 1, end; at < stop; at = end + 1) {
    end = std::min(line.find(';', at), stop);
    if (end > at) release(line.substr(at, end - at));
  }
  run(2.0);
  finishparent* done = finishparent::Instance.get();
  ASSERT_NE(done, nullptr);
  for (int i = 0; i < 800 && !done->LevelDictionaryButton->activeSelf(); ++i) frame();
  done->LevelDictionaryButton->getComponent<Button>()->click();
  run(0.5);
  LevelDictionaryPanel* list = LevelDictionaryPanel::Instence.get();
  ASSERT_NE(list, nullptr);
  // Two pages are needed: the first is bought for one picture, the second is shown for the other.
  ASSERT_GE(list->DicContent->children().size(), 2u);
  page(*list, 0).purchaseBtn->click();
  run(0.6);
  // Pictures go to LANTERN_SCREENSHOT_DIR itself when set, otherwise to a "screenshots" folder
  // under LANTERN_BUILD_DIR or the temporary directory. A failed assertion in here leaves only the
  // lambda: the test is marked failed but goes on.
  auto save = [&](const std::string& name) {
    SceneRenderer scene(engine_, renderer);
    scene.renderNow();
    const char* env = std::getenv("LANTERN_SCREENSHOT_DIR");
    const char* build = std::getenv("LANTERN_BUILD_DIR");
    const std::filesystem::path dir =
        env ? std::filesystem::path(env)
            : std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
                  "screenshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(renderer.saveScreenshot(dir / name));
  };
  // The size is part of the file name so that the two parameter runs do not overwrite each other's
  // pictures.
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  EXPECT_FALSE(linesUnder(*page(*list, 0).content).empty());
  save("level_dictionary_bought_" + size + ".png");
  list->rightbtn->click();
  run(0.5);
  save("level_dictionary_for_sale_" + size + ".png");
}

// The bonus panel with a found bonus word that has a meaning (its book mark) beside one without.
TEST_F(LevelDictionaryTest, DrawsTheBonusPanelsLinks) {
  OffscreenRenderer renderer(540, 960);
  ASSERT_TRUE(renderer.ok());
  renderer.fitToOutput();
  std::make_unique<SceneRenderer>(engine_, renderer).reset();
  input_.setCanvasMapping(renderer.mapping());
  open();
  run(0.5);
  // Both are bonus words of the first level, but only CAST has a definition, so the picture shows
  // an entry with the link next to one without.
  release("CAST");
  release("SAC");
  run(1.0);
  controller().ep->dianji(true);
  run(0.6);
  SceneRenderer scene(engine_, renderer);
  scene.renderNow();
  const char* env = std::getenv("LANTERN_SCREENSHOT_DIR");
  const char* build = std::getenv("LANTERN_BUILD_DIR");
  const std::filesystem::path dir =
      env ? std::filesystem::path(env)
          : std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
                "screenshots";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(renderer.saveScreenshot(dir / "bonus_panel_meaning_link_540x960.png"));
}

// Both sizes share the width of 540 and differ only in height.
INSTANTIATE_TEST_SUITE_P(Sizes, LevelDictionaryScreenshotTest,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(540, 1170)));

}  // namespace
}  // namespace lantern::testing
