// The help panel's pages and its first page's demonstration, from the shipped template: the
// arrows turn the page on a click however short, the word's cells stay empty until the hand
// reaches each key and then fill with that key's letter, the keys are discs with their letters
// on, and the word the hand spells is read letter by letter, not byte by byte.
#include <gtest/gtest.h>

#include "panel_test_support.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/button.h"
#include "shell/help_parent.h"
#include "shell/language_service.h"
#include "shell/my_sprite.h"

namespace lantern {
namespace {

using testing::PanelTest;

class HelpPanelTest : public PanelTest {
 protected:
  HelpPanelTest() : PanelTest("assets/Resources") {}
  theme_help& openHelp() {
    View* v = helpParent::Helpbtn();
    EXPECT_NE(v, nullptr);
    frame();
    return *v->getComponent<theme_help>();
  }
  // A press and a release at the view's centre; `quick`: both reach the game in one frame.
  void click(View* v, bool quick) {
    ASSERT_NE(v, nullptr);
    const Vec2 at = canvasCentre(*v);
    input_->pointerDown(at);
    if (!quick) run(0.05);
    input_->pointerUp(at);
    frame();
  }
  static const Sprite* spriteOf(View* v) {
    auto* image = v ? v->getComponent<Image>() : nullptr;
    return image ? image->sprite() : nullptr;
  }
  static bool lit(const theme_help& h, int dot) {
    return spriteOf(h.dian[static_cast<std::size_t>(dot)]) == h.im[1];
  }
};

class HelpArrows : public HelpPanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HelpArrows, TurnThePageOnAnyClick) {
  const bool quick = GetParam();
  theme_help& h = openHelp();
  run(0.5);
  click(&h.btn[0]->view(), quick);
  run(0.6);
  EXPECT_EQ(h.type, 1);
  EXPECT_NEAR(h.rect->rect().anchoredPosition().x, -helpParent::kPageWidth, 0.5);
  EXPECT_TRUE(lit(h, 1));
  EXPECT_FALSE(lit(h, 0));
  EXPECT_TRUE(h.btn[1]->view().activeSelf()) << "the previous arrow is there on page 2";
  click(&h.btn[0]->view(), quick);
  run(0.6);
  EXPECT_EQ(h.type, 2);
  EXPECT_FALSE(h.btn[0]->view().activeSelf()) << "no next arrow on the last page";
  click(&h.btn[1]->view(), quick);
  run(0.6);
  click(&h.btn[1]->view(), quick);
  run(0.6);
  EXPECT_EQ(h.type, 0);
  EXPECT_NEAR(h.rect->rect().anchoredPosition().x, 0, 0.5);
  EXPECT_TRUE(lit(h, 0));
  EXPECT_FALSE(h.btn[1]->view().activeSelf());
  // A swipe still turns it after the arrows were used.
  input_->pointerDown({0, 0});
  frame();
  input_->pointerMove({-150, 0});
  frame();
  input_->pointerMove({-300, 0});
  frame();
  input_->pointerUp({-300, 0});
  frame();
  run(0.6);
  EXPECT_EQ(h.type, 1);
}

INSTANTIATE_TEST_SUITE_P(Clicks, HelpArrows, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "quick" : "held"; });

TEST_F(HelpPanelTest, TheCellsFillOneByOneAsTheHandReachesEachKey) {
  theme_help& h = openHelp();
  const std::string word = LanguageService::Instance().GetStringByKey("HelpWord", "HOPE");
  ASSERT_EQ(h.key.size(), 4u);
  // The first frame: four keys, each a disc with its letter on, and four empty cells.
  for (std::size_t i = 0; i < 4; ++i) {
    const Sprite* letter = MySprite::GetScenSprite(word.substr(i, 1));
    ASSERT_NE(letter, nullptr);
    View* onKey = h.key[i]->find("letter");
    ASSERT_NE(onKey, nullptr) << "key " << i << " has no letter on a disc";
    EXPECT_EQ(spriteOf(onKey), letter);
    EXPECT_NE(spriteOf(h.key[i]), nullptr);
    EXPECT_NE(spriteOf(h.key[i]), letter) << "key " << i << " is a bare letter";
    EXPECT_FALSE(h.value2[i]->activeInHierarchy()) << "cell " << i << " shows its letter already";
    EXPECT_NE(spriteOf(h.value[i]), letter) << "cell " << i << " is drawn as a letter";
  }
  // The hand reaches a key a second after the last (after 0.3 s): that cell fills, the next not.
  const Sprite* emptyCell = spriteOf(h.value[1]);
  run(0.3 + 1.0 + 0.1);
  EXPECT_TRUE(h.value2[0]->activeInHierarchy());
  EXPECT_EQ(spriteOf(h.value2[0]), MySprite::GetScenSprite(word.substr(0, 1)));
  EXPECT_NE(spriteOf(h.value[0]), emptyCell) << "a filled cell looks filled";
  EXPECT_FALSE(h.value2[1]->activeInHierarchy());
  run(2.0);
  EXPECT_TRUE(h.value2[1]->activeInHierarchy());
  EXPECT_FALSE(h.value2[2]->activeInHierarchy());
}

TEST_F(HelpPanelTest, TheWordIsSpelledByLettersNotBytes) {
  LanguageService::Instance().Strings["HelpWord"] = "\xC3\x9C" "BER";  // ÜBER
  theme_help& h = openHelp();
  const char* letters[] = {"\xC3\x9C", "B", "E", "R"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(spriteOf(h.key[i]->find("letter")), MySprite::GetScenSprite(letters[i])) << letters[i];
  }
  // Fewer than four letters: the game's own word.
  helpParent* open = &h;
  open->skip();
  run(0.5);
  LanguageService::Instance().Strings["HelpWord"] = "\xC3\x9C" "BE";
  theme_help& again = openHelp();
  EXPECT_EQ(spriteOf(again.key[0]->find("letter")), MySprite::GetScenSprite("H"));
}

}  // namespace
}  // namespace lantern
