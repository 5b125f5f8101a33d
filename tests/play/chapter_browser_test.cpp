// The chapter browser as a player reaches it: the level screen's chapter button opens the page
// view of the page being read, a section card opens its section, the list button swaps the page
// view for the list, and closing the page view closes the whole browser. The cards read the
// pages read in each section; the page view shows completed pages in full, the current page with
// its revealed letters and a border, and later pages masked under a shadow; the longest section
// of the shipped text scrolls with a screenful of page views.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "aids/finish_parent.h"
#include "bible/bible_panels.h"
#include "bible/recycled_list.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/text.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "play/controller_test_support.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

// Three sections: A (3 pages of one level), B (10 pages of one level), C (2 pages of one level).
std::string sections() {
  std::string text;
  auto page = [&](const std::string& title, int n, int level) {
    text += title + "#Verse " + std::to_string(n) + "#" + std::to_string(level) + ":" +
            std::to_string(level) + "#G__ s__ the light#God saw the light\n";
  };
  for (int i = 0; i < 3; ++i) page("A", i + 1, i);
  for (int i = 0; i < 10; ++i) page("B", i + 1, 3 + i);
  for (int i = 0; i < 2; ++i) page("C", i + 1, 13 + i);
  return text;
}

class ChapterBrowserTest : public ControllerTest {
 protected:
  Genesis* genesis() { return dynamic_cast<Genesis*>(tanchuang::nowPopup()); }
  Bible* list() { return dynamic_cast<Bible*>(tanchuang::nowPopup()); }
  static RecycledList& pages(Genesis& g) { return *g.pageRoot->getComponent<RecycledList>(); }
  static RecycledList& cards(Bible& b) { return *b.SectionRoot->getComponent<RecycledList>(); }
  static Page& page(Genesis& g, int i) {
    View* v = pages(g).viewFor(i);
    EXPECT_NE(v, nullptr) << "page " << i << " has no view";
    return *v->getComponent<Page>();
  }
  static Section& card(Bible& b, int i) { return *cards(b).viewFor(i)->getComponent<Section>(); }
  enum Kind { Completed, Current, Later };
  static Kind kind(const Page& p) {
    EXPECT_FALSE(p.shadow->activeSelf() && p.border->activeSelf());
    return p.border->activeSelf() ? Current : p.shadow->activeSelf() ? Later : Completed;
  }
  float maskAlpha() { return ShareClass::MaskPanel()->getComponent<Image>()->color().a; }
  void clickChapter() {
    screenView("buttons/chapter")->getComponent<Button>()->click();
    run(0.6);
  }
};

TEST_F(ChapterBrowserTest, CardsReadThePagesReadAndOpenTheirSection) {
  content(std::vector<std::string>(15, "CAT-CAT;ACT"));
  bible(sections());
  // Seven levels done, the eighth in play: the fourth page of B is the last one read.
  prefs().setInt(ShareClass::FINISHNUM(), 7);
  ShareClass::level = 7;
  open();
  run(0.5);
  ASSERT_NE(Bible::Open(), nullptr);
  frame();
  Bible* b = list();
  ASSERT_NE(b, nullptr);
  EXPECT_LT(b->cg->alpha(), 0.1f) << "the list fades in";
  run(0.6);
  EXPECT_FLOAT_EQ(b->cg->alpha(), 1.0f);
  struct Want {
    const char* title;
    const char* collect;
    const char* index;
    float fill;
  };
  const Want want[] = {{"A", "Collect from level 1~3", "3/3", 1.0f},
                       {"B", "Collect from level 4~13", "4/10", 0.4f},
                       {"C", "Collect from level 14~15", "0/2", 0.0f}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Section& s = card(*b, i);
    EXPECT_EQ(s.Title->text(), want[i].title);
    EXPECT_EQ(s.Collect->text(), want[i].collect);
    EXPECT_EQ(s.progressIndex->text(), want[i].index);
    EXPECT_FLOAT_EQ(s.progressBar->fillAmount(), want[i].fill);
  }

  // B's card opens B at its last page, over the list.
  card(*b, 1).btn->click();
  run(0.6);
  Genesis* g = genesis();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Genesis::currentLine, 12);
  EXPECT_EQ(g->title->text(), "B");
  EXPECT_EQ(g->collectLevel->text(), "Collect from level 4~13");
  EXPECT_EQ(g->progressIndex->text(), "4/10");
  EXPECT_EQ(pages(*g).count(), 10);
  EXPECT_NE(Bible::Instance.get(), nullptr);

  // The back key closes the page view and the list under it, and the mask's tint comes back.
  tanchuang::BackKey({});
  frame();
  EXPECT_FLOAT_EQ(maskAlpha(), 0.0f) << "the mask goes clear while the browser fades";
  run(0.5);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  EXPECT_EQ(Bible::Instance.get(), nullptr);
  EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf());
  EXPECT_NEAR(maskAlpha(), 105.0f / 255.0f, 1e-6);
}

// The player plays the first three levels of a section of three two-level pages; the chapter
// button then shows the first page complete, the second with level 3's letters, the third masked.
TEST_F(ChapterBrowserTest, AfterPlayingTheChapterButtonShowsTheThreeKindsOfPage) {
  content({"CAT-CAT;ACT", "DOG-GOD;DOG", "SUN-SUN;NUS", "RAW-WAR;RAW", "TEN-NET;TEN",
           "PAN-NAP;PAN"});
  bible("Gen 1#Verse 1#0:1#___ _re__e_ _he e_r_h#God created the earth\n"
        "Gen 1#Verse 2#2:3#__d the Lo_d ___#And the Lord saw\n"
        "Gen 1#Verse 3#4:5#__ __s _oo_#It was good\n");
  const std::vector<std::vector<std::string>> words = {{"CAT", "ACT"}, {"GOD", "DOG"}, {"SUN", "NUS"}};
  open();
  run(0.5);
  for (const auto& level : words) {
    for (const std::string& w : level) release(w);
    run(2.0);
    finishparent* panel = finishparent::Instance.get();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 2000 && !panel->nextflag; ++i) frame();
    panel->next();
    run(1.0);
  }
  ASSERT_EQ(ShareClass::level, 3);
  EXPECT_EQ(prefs().getString(ShareClass::BibleFinish.str()), "SN");

  clickChapter();
  Genesis* g = genesis();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->title->text(), "Gen 1");
  EXPECT_EQ(g->progressIndex->text(), "2/3");
  EXPECT_FLOAT_EQ(g->progressBar->fillAmount(), 2.0f / 3.0f);
  const std::pair<Kind, const char*> want[] = {
      {Completed, "God created the earth"}, {Current, "_nd the Lo_d s__"}, {Later, "__ __s _oo_"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Page& p = page(*g, i);
    EXPECT_EQ(kind(p), want[i].first);
    EXPECT_EQ(p.content->text(), want[i].second);
    EXPECT_EQ(p.source->text(), "Gen 1 Verse " + std::to_string(i + 1));
  }

  // The list button puts the list in its place; closing the list closes the browser.
  g->listBtn->click();
  run(0.6);
  Bible* b = list();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(genesis(), nullptr);
  EXPECT_EQ(cards(*b).count(), 1);
  EXPECT_EQ(card(*b, 0).progressIndex->text(), "2/3");
  b->closeBtn->click();
  run(0.5);
  EXPECT_FALSE(tanchuang::ishaveNowPopup());
  // The level goes on under it.
  EXPECT_EQ(ShareClass::level, 3);
  EXPECT_NE(GameScene::single.get(), nullptr);
}

TEST_F(ChapterBrowserTest, ALaterSectionOpensAtItsStartAnEarlierOneAtItsEnd) {
  content(std::vector<std::string>(15, "CAT-CAT;ACT"));
  bible(sections());
  prefs().setInt(ShareClass::FINISHNUM(), 6);
  ShareClass::level = 6;
  open();
  run(0.5);
  Genesis::currentLine = 13;  // C, after the current page
  Genesis::Open();
  run(0.6);
  Genesis* g = genesis();
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(g->pageRoot->rect().anchoredPosition().y, 0.0f);
  EXPECT_EQ(kind(page(*g, 0)), Later);
  EXPECT_EQ(g->progressIndex->text(), "0/2");
  g->Close();
  run(0.5);
  ASSERT_FALSE(tanchuang::ishaveNowPopup());

  // C's first page being read: B, all read, opens scrolled to its end.
  prefs().setInt(ShareClass::FINISHNUM(), 14);
  ShareClass::level = 14;
  Genesis::currentLine = 3;
  Genesis::Open();
  run(0.6);
  g = genesis();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->progressIndex->text(), "10/10");
  ASSERT_GT(pages(*g).maxOffset(), 0.0f);
  EXPECT_FLOAT_EQ(g->pageRoot->rect().anchoredPosition().y, pages(*g).maxOffset());
  EXPECT_EQ(kind(page(*g, 9)), Completed);
  g->Close();
  run(0.5);
}

// Replaying a level of an earlier page makes that page the current one; the letters saved belong
// to the page being read further on, and none of them shows on the replayed page.
TEST_F(ChapterBrowserTest, AReplayedPageShowsNoneOfTheLettersOfThePageBeingRead) {
  content(std::vector<std::string>(15, "CAT-CAT;ACT"));
  bible(sections());
  prefs().setInt(ShareClass::FINISHNUM(), 6);
  prefs().setInt(ShareClass::BibleLine.str(), 6);
  prefs().setString(ShareClass::BibleFinish.str(), "GOD");
  ShareClass::level = 1;  // a replay: page 1 of A
  open();
  run(0.5);
  clickChapter();
  Genesis* g = genesis();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(kind(page(*g, 1)), Current);
  EXPECT_EQ(page(*g, 1).content->text(), "G__ s__ the light");
  EXPECT_EQ(page(*g, 0).content->text(), "God saw the light");
  g->Close();
  run(0.5);

  // Back on the page being read, its letters show.
  ShareClass::level = 6;
  clickChapter();
  g = genesis();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(page(*g, 3).content->text(), "God s__ the light");
}

// Pages of one level each: the level that completes a page empties its saved letters. With the
// next page's first level in play, nothing of that page is read yet: the browser highlights the
// page just completed, in full, and the next one waits under its shadow. On the home screen (no
// level in play) the same page is the one shown read, not a masked copy of it.
TEST_F(ChapterBrowserTest, ThePageJustCompletedIsTheOneBeingReadInFull) {
  content({"CAT-CAT;ACT", "DOG-GOD;DOG", "SUN-SUN;NUS", "RAW-WAR;RAW"});
  bible("Gen 1#Verse 1#0:0#___ s__ __e l_g_t#God saw the light\n"
        "Gen 1#Verse 2#1:1#__d __ w__ __#And it was so\n"
        "Gen 1#Verse 3#2:2#__ __s _oo_#It was good\n"
        "Gen 1#Verse 4#3:3#_e__ _o__#Very good\n");
  open();
  run(0.5);
  const std::vector<std::vector<std::string>> words = {{"CAT", "ACT"}, {"GOD", "DOG"}};
  for (const auto& level : words) {
    for (const std::string& w : level) release(w);
    run(2.0);
    finishparent* panel = finishparent::Instance.get();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 2000 && !panel->nextflag; ++i) frame();
    panel->next();
    run(1.0);
  }
  ASSERT_EQ(ShareClass::level, 2);
  ASSERT_EQ(prefs().getString(ShareClass::BibleFinish.str()), "");

  clickChapter();
  Genesis* g = genesis();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->progressIndex->text(), "2/4");
  const std::pair<Kind, const char*> want[] = {{Completed, "God saw the light"},
                                               {Current, "And it was so"},
                                               {Later, "__ __s _oo_"},
                                               {Later, "_e__ _o__"}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Page& p = page(*g, i);
    EXPECT_EQ(kind(p), want[i].first);
    EXPECT_EQ(p.content->text(), want[i].second);
  }
  g->Close();
  run(0.5);
  ASSERT_FALSE(tanchuang::ishaveNowPopup());

  // As from the home screen: no level in play, the list's card opens the section.
  ShareClass::level = -1;
  ASSERT_NE(Bible::Open(), nullptr);
  run(0.6);
  Bible* b = list();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(card(*b, 0).progressIndex->text(), "2/4");
  card(*b, 0).btn->click();
  run(0.6);
  g = genesis();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(kind(page(*g, 1)), Current);
  EXPECT_EQ(page(*g, 1).content->text(), "And it was so");
  EXPECT_EQ(kind(page(*g, 2)), Later);
}

// The page view opens on whole rows, so no page stands cut at its head (where its text is) at
// the top of the view: where two rows fit, the current page's row comes second, under the row
// before it.
TEST_F(ChapterBrowserTest, ThePageViewOpensOnWholeRows) {
  content(std::vector<std::string>(15, "CAT-CAT;ACT"));
  bible(sections());
  // B's sixth page (row 2 of B) the last one read.
  prefs().setInt(ShareClass::FINISHNUM(), 9);
  ShareClass::level = 9;
  open();
  run(0.5);
  clickChapter();
  Genesis* g = genesis();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->firstLine(), 3);
  RecycledList& list = pages(*g);
  ASSERT_GT(list.maxOffset(), 2 * Genesis::kRowHeight);
  const float offset = g->pageRoot->rect().anchoredPosition().y;
  const float rows = offset / Genesis::kRowHeight;
  EXPECT_FLOAT_EQ(rows, std::round(rows)) << "the view opens " << offset << " down";
  const float room = list.viewportHeight();
  const float currentTop = 2 * Genesis::kRowHeight;
  EXPECT_LE(offset, currentTop);
  EXPECT_GE(offset + room, currentTop + Genesis::kRowHeight) << "the current row is in full view";
  if (room >= 2 * Genesis::kRowHeight) {
    EXPECT_FLOAT_EQ(offset, Genesis::kRowHeight);
  }
}

// The longest section of the shipped text (62 pages) with the current page in its middle: the
// view opens with the current page on screen, and scrolling from one end to the other keeps a
// screenful of views, each showing the page at its place.
TEST_F(ChapterBrowserTest, TheLongestSectionScrollsWithAScreenfulOfViews) {
  shippedContent();
  int longest = 0;
  SectionNode node;
  for (const auto& [title, n] : ReadBible::SectionDic()) {
    if (n.lineCount > longest) {
      longest = n.lineCount;
      node = n;
    }
  }
  ASSERT_GE(longest, 40);
  const int current = node.startLine + longest / 2;
  // A level of it finished, the next one in play.
  const int level = ReadBible::rangeOf(current).first + 1;
  prefs().setInt(ShareClass::FINISHNUM(), level);
  ShareClass::level = level;
  open();
  run(0.5);
  clickChapter();
  Genesis* g = genesis();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->firstLine(), node.startLine);
  RecycledList& list = pages(*g);
  ASSERT_EQ(list.count(), longest);
  EXPECT_EQ(kind(page(*g, current - node.startLine)), Current);
  const int built = list.builtViews();
  EXPECT_LE(built, 12) << "views for what is on screen, not for " << longest << " pages";

  auto checkOnScreen = [&] {
    const float offset = g->pageRoot->rect().anchoredPosition().y;
    const int firstRow = static_cast<int>(offset / Genesis::kRowHeight);
    for (int i = firstRow * 2; i < std::min(longest, firstRow * 2 + 4); ++i) {
      const Page& p = page(*g, i);
      const auto& fields = ReadBible::GetContent(node.startLine + i);
      EXPECT_EQ(p.source->text(), fields[0] + " " + fields[1]) << "page " << i;
      const Kind k = node.startLine + i < current ? Completed
                     : node.startLine + i == current ? Current : Later;
      EXPECT_EQ(kind(p), k) << "page " << i;
    }
  };
  for (float y = 0; y <= list.maxOffset() + 200; y += 173) {
    list.scrollTo(y);
    frame();
    checkOnScreen();
  }
  EXPECT_FLOAT_EQ(g->pageRoot->rect().anchoredPosition().y, list.maxOffset());
  EXPECT_EQ(kind(page(*g, longest - 1)), Later);

  // A finger drag scrolls the list back up, and the views follow.
  list.scrollTo(list.maxOffset());
  frame();
  input_.pointerDown({0, -300});
  for (int i = 1; i <= 20; ++i) {
    input_.pointerMove({0, -300 - 40.0f * i});
    frame();
  }
  input_.pointerUp({0, -1100});
  run(1.0);
  EXPECT_LT(g->pageRoot->rect().anchoredPosition().y, list.maxOffset() - 700);
  checkOnScreen();
  EXPECT_LE(list.builtViews(), built + 2);
}

// The browser on the shipped text, drawn at a phone's size and on a tall phone: the page view of
// a section read to its fifth page (two pages done, the current one half revealed, later ones
// masked) and the section list. Pictures go to $LANTERN_SCREENSHOT_DIR when set.
class ChapterBrowserScreenshotTest : public ChapterBrowserTest,
                                     public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  static std::filesystem::path shotDir() {
    if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) return dir;
    const char* build = std::getenv("LANTERN_BUILD_DIR");
    return std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
           "screenshots";
  }
};

TEST_P(ChapterBrowserScreenshotTest, DrawsThePageViewAndTheSectionList) {
  const auto [w, h] = GetParam();
  OffscreenRenderer renderer(w, h);
  ASSERT_TRUE(renderer.ok());
  shippedContent();
  // The fifth page of the second section is being read; some of its letters are out.
  const SectionNode second = ReadBible::SectionDic().at(1).second;
  const int current = second.startLine + 4;
  const int level = ReadBible::rangeOf(current).first + 1;
  prefs().setInt(ShareClass::FINISHNUM(), level);
  prefs().setInt(ShareClass::BibleLine.str(), current);
  prefs().setString(ShareClass::BibleFinish.str(), "TEAHR");
  prefs().setInt("PlayGuide", 1);
  prefs().setInt("HintGuide1_0", 1);
  prefs().setInt("MulHintLevel1_0", -1);
  prefs().setInt("KeyGuide1_0", -1);
  ShareClass::level = level;
  renderer.fitToOutput();
  std::make_unique<SceneRenderer>(engine_, renderer).reset();
  input_.setCanvasMapping(renderer.mapping());
  open();
  run(1.0);
  ASSERT_FALSE(tanchuang::ishaveNowPopup()) << "a first-time guide is open over the level";
  auto save = [&](const std::string& name) {
    SceneRenderer scene(engine_, renderer);
    scene.renderNow();
    std::filesystem::create_directories(shotDir());
    ASSERT_TRUE(renderer.saveScreenshot(shotDir() / name));
  };
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  clickChapter();
  Genesis* g = genesis();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(kind(page(*g, 3)), Completed);
  EXPECT_EQ(kind(page(*g, 4)), Current);
  EXPECT_EQ(kind(page(*g, 5)), Later);
  save("bible_pages_" + size + ".png");
  g->listBtn->click();
  run(0.6);
  ASSERT_NE(list(), nullptr);
  save("bible_sections_" + size + ".png");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChapterBrowserScreenshotTest,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(540, 1170)));

}  // namespace
}  // namespace lantern::testing
