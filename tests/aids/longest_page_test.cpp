// The Bible pages of the shipped text fit where they are read, at every screen size: the
// level-complete panel's page (its text and its "Genesis Chapter 1 Verse 26 (1/2)" source line)
// and the chapter browser's page cards. The longest page, read to its end, is drawn at a phone's
// and a tall phone's size; the pictures go to $LANTERN_SCREENSHOT_DIR when set
// (docs/screenshots is made that way), else the build folder.
#include <cstdlib>
#include <filesystem>

#include "aids/theme_finishpanl.h"
#include "bible/bible_panels.h"
#include "bible/recycled_list.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_check.h"
#include "play/controller_test_support.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

std::filesystem::path shotDir() {
  if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) return dir;
  const char* build = std::getenv("LANTERN_BUILD_DIR");
  return std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
         "screenshots";
}

struct Size {
  int width, height;
  bool picture;
};

// Where a text overflows its rectangle, or "" when it fits (a pixel of slack for rounding).
std::string overflow(const Text& t, const std::string& what) {
  const Vec2 need = t.preferredSize();
  const Vec2 have = t.view().rect().rectSize();
  if (need.x <= have.x + 1 && need.y <= have.y + 1) return "";
  return what + ": needs " + std::to_string(need.x) + " x " + std::to_string(need.y) + ", has " +
         std::to_string(have.x) + " x " + std::to_string(have.y);
}

class LongestPageTest : public ControllerTest, public ::testing::WithParamInterface<Size> {
 protected:
  // The layout check's faults of the page's texts under `subtree` (the panel, or one card), as
  // drawn now: the verse and its source line in their boxes, on their card, not covered and
  // readably large. Their contrast on the burnt-in page is the panel's look, checked by the
  // layout check of every panel.
  std::vector<LayoutFault> pageFaults(OffscreenRenderer& renderer, const View& subtree,
                                      const Text& text, const Text& source) {
    SceneRenderer scene(engine_, renderer);
    scene.fitCanvas();
    DrawList list;
    recordScene(engine_.root(), list);
    LayoutCheckOptions o;
    o.mapping = renderer.mapping();
    std::vector<LayoutFault> mine;
    for (LayoutFault& f : checkLayout(subtree, engine_.root(), list, o)) {
      if (f.path == text.view().path() || f.path == source.view().path()) mine.push_back(std::move(f));
    }
    return mine;
  }

  // The page with the longest text; the first of them.
  static int longestPage() {
    int best = 0;
    for (std::size_t p = 0; p < ReadBible::all.size(); ++p) {
      if (ReadBible::all[p][4].size() > ReadBible::all[static_cast<std::size_t>(best)][4].size())
        best = static_cast<int>(p);
    }
    return best;
  }
};

TEST_P(LongestPageTest, EveryPageFitsThePanelAndTheBrowserCards) {
  const Size size = GetParam();
  shippedContent();
  const int page = longestPage();
  const auto [first, last] = ReadBible::rangeOf(page);
  prefs().setInt("PlayGuide", 1);
  // The first-time guides and the rating request are behind the player: this is the page.
  prefs().setInt("HintGuide1_0", 1);
  prefs().setInt("MulHintLevel1_0", -1);
  prefs().setInt("KeyGuide1_0", -1);
  prefs().setInt("rted", 1);
  for (int l = first; l < last; ++l) {
    ASSERT_TRUE(ReadPuzzle::readGuan(l));
    ShareClass::level = l;
    ReadBible::RecordLevel(ReadPuzzle::lettersOf(ReadPuzzle::puzzleW));
  }
  prefs().setInt(ShareClass::FINISHNUM(), last);
  ShareClass::level = last;

  OffscreenRenderer renderer(size.width, size.height);
  ASSERT_TRUE(renderer.ok());
  renderer.fitToOutput();
  std::make_unique<SceneRenderer>(engine_, renderer).reset();
  input_.setCanvasMapping(renderer.mapping());
  Game2Control& c = open();
  run(1.0);
  ASSERT_FALSE(tanchuang::ishaveNowPopup());
  const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
  auto save = [&](const std::string& file) {
    if (!size.picture) return;
    SceneRenderer scene(engine_, renderer);
    scene.renderNow();
    std::filesystem::create_directories(shotDir());
    ASSERT_TRUE(renderer.saveScreenshot(shotDir() / file));
  };

  // The page's last level: the page completes, in full, on the level-complete panel.
  const std::vector<std::string> words = c.wordStr;
  for (const std::string& w : words) release(w);
  theme_finishpanl* panel = nullptr;
  for (int i = 0; i < 400 && !panel; ++i) {
    frame();
    panel = dynamic_cast<theme_finishpanl*>(finishparent::Instance.get());
  }
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->reveal().hasPage);
  EXPECT_EQ(panel->reveal().line, page);
  for (int i = 0; i < 2000 && !panel->revealDone(); ++i) frame();
  ASSERT_TRUE(panel->revealDone());
  // The page burnt in, the chapter bar and the gift, up to the Next button.
  for (int i = 0; i < 2000 && !panel->nextflag; ++i) frame();
  ASSERT_TRUE(panel->nextflag);
  ASSERT_NE(panel->contentText, nullptr);
  ASSERT_NE(panel->Source, nullptr);
  EXPECT_EQ(panel->contentText->text(), ReadBible::all[static_cast<std::size_t>(page)][4]);
  EXPECT_EQ(overflow(*panel->contentText, "the longest page"), "");
  const auto panelFaults = pageFaults(renderer, panel->view(), *panel->contentText, *panel->Source);
  EXPECT_TRUE(panelFaults.empty()) << describe(panelFaults);
  save("finish_longest_page_" + name + ".png");

  // Every page's text and source line in the panel's places, with the panel's line spacing.
  Text& text = *panel->contentText;
  Text& source = *panel->Source;
  const std::string shownText = text.text(), shownSource = source.text();
  for (const auto& p : ReadBible::all) {
    text.setLineSpacing(theme_finishpanl::lineSpacingFor(p[4].size()));
    text.setText(p[4]);
    EXPECT_EQ(overflow(text, p[0] + " " + p[1]), "");
    // Set as the panel sets it: a long source line at a smaller size.
    panel->showReference(p[0] + " " + p[1]);
    EXPECT_EQ(overflow(source, "source " + p[0] + " " + p[1]), "");
  }
  text.setLineSpacing(theme_finishpanl::lineSpacingFor(shownText.size()));
  text.setText(shownText);
  panel->showReference(shownSource);

  // The chapter browser's cards: the longest page's card completed, and every page in a card.
  panel->tyback();
  run(1.5);
  ASSERT_FALSE(tanchuang::ishaveNowPopup()) << (tanchuang::tcName() ? *tanchuang::tcName() : "?");
  screenView("buttons/chapter")->getComponent<Button>()->click();
  run(0.6);
  auto* g = dynamic_cast<Genesis*>(tanchuang::nowPopup());
  ASSERT_NE(g, nullptr);
  RecycledList& list = *g->pageRoot->getComponent<RecycledList>();
  const SectionNode node = ReadBible::GetSectionNode(ReadBible::GetSectionStr(page));
  list.scrollTo((page - node.startLine) / 2 * Genesis::kRowHeight);
  frame();
  View* card = list.viewFor(page - node.startLine);
  ASSERT_NE(card, nullptr);
  Page& shown = *card->getComponent<Page>();
  ASSERT_NE(shown.content, nullptr);
  EXPECT_EQ(shown.content->text(), ReadBible::all[static_cast<std::size_t>(page)][4]);
  const auto cardFaults = pageFaults(renderer, *card, *shown.content, *shown.source);
  EXPECT_TRUE(cardFaults.empty()) << describe(cardFaults);
  save("bible_longest_page_" + name + ".png");
  Text& cardText = *shown.content;
  Text& cardSource = *shown.source;
  for (const auto& p : ReadBible::all) {
    cardText.setText(p[4]);
    EXPECT_EQ(overflow(cardText, "card " + p[0] + " " + p[1]), "");
    cardSource.setText(p[0] + " " + p[1]);
    EXPECT_EQ(overflow(cardSource, "card source " + p[0] + " " + p[1]), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LongestPageTest,
                         ::testing::Values(Size{540, 960, true}, Size{1080, 2400, true},
                                           Size{720, 720, false}, Size{1920, 1080, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace lantern::testing
