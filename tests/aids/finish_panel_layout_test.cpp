// Every page of the shipped Bible text laid out on the level-complete panel's card at a phone's
// and a tall phone's size: hidden and whole, each page's text stays inside its rectangle, which
// stays inside the card, and the card, the reference, the keys, the chapter bar and the buttons
// neither overlap nor leave the screen; every page's reference is on one line in its place, which
// the speaker button beside it leaves free.
#include <algorithm>

#include "aids/theme_finishpanl.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/text.h"
#include "platform/ui/layout.h"
#include "play/controller_test_support.h"

namespace lantern::testing {
namespace {

struct Box {
  Vec2 min, max;
  bool inside(const Box& o, float slack = 0.5f) const {
    return min.x >= o.min.x - slack && min.y >= o.min.y - slack && max.x <= o.max.x + slack &&
           max.y <= o.max.y + slack;
  }
  bool overlaps(const Box& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};
Box boundsOf(const View& v) {
  Box b;
  worldBounds(v, b.min, b.max);
  return b;
}

class FinishPanelLayoutTest : public ControllerTest,
                              public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FinishPanelLayoutTest, EveryShippedPageFitsTheCard) {
  const auto [width, height] = GetParam();
  shippedContent();
  ASSERT_TRUE(ReadBible::problems().empty());
  ASSERT_GT(ReadBible::all.size(), 100u);
  OffscreenRenderer renderer(width, height);
  ASSERT_TRUE(renderer.ok());
  renderer.fitToOutput();
  std::make_unique<SceneRenderer>(engine_, renderer).reset();
  open();
  // The panel as the framework builds it, held inactive so that its sequence does not start.
  View& holder = screens_->currentRoot()->createChild("holder");
  holder.setActive(false);
  View* panelView = templates_->instantiate("Prefabs\\theme\\Theme_finishpanl", holder);
  ASSERT_NE(panelView, nullptr);
  auto* panel = panelView->getComponent<theme_finishpanl>();
  ASSERT_NE(panel, nullptr);
  Text& text = *panel->contentText;

  // The panel's parts apart from each other and on the screen.
  const Vec2 canvas = renderer.mapping().canvasSize;
  const Box screen{{-canvas.x / 2, -canvas.y / 2}, {canvas.x / 2, canvas.y / 2}};
  const Box card = boundsOf(*panel->BG);
  const std::vector<const View*> parts = {&panel->Source->view(), panel->BG,
                                          &panel->KeyRoot->view(), panel->chapterPanl,
                                          panelView->find("buttons")};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_TRUE(boundsOf(*parts[i]).inside(screen)) << parts[i]->name();
    for (std::size_t k = i + 1; k < parts.size(); ++k) {
      EXPECT_FALSE(boundsOf(*parts[i]).overlaps(boundsOf(*parts[k])))
          << parts[i]->name() << " and " << parts[k]->name();
    }
  }
  const Box rect = boundsOf(text.view());
  EXPECT_TRUE(rect.inside(card));
  const Rect local = text.view().rect().localRect();
  const Vec2 room{local.width, local.height};

  float tallest = 0;
  int tallestPage = -1;
  for (std::size_t p = 0; p < ReadBible::all.size(); ++p) {
    const std::vector<std::string>& page = ReadBible::all[p];
    for (const std::string& shown : {page[3], page[4]}) {
      text.setText(shown);
      text.setLineSpacing(theme_finishpanl::lineSpacingFor(decodeUtf8(shown).size()));
      const TextLayout& layout = text.layout();
      ASSERT_FALSE(layout.lines.empty()) << "page " << p;
      EXPECT_LE(layout.size.y, room.y) << "page " << p << " runs off the card: " << shown;
      for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, room.x + 0.5f) << "page " << p << " line \"" << line.text << "\"";
      }
      if (layout.size.y > tallest) {
        tallest = layout.size.y;
        tallestPage = static_cast<int>(p);
      }
    }
  }
  std::printf("tallest page %d: %.0f of %.0f units (%zu pages)\n", tallestPage, tallest, room.y,
              ReadBible::all.size());

  // Every page's reference on one line inside its rectangle, which the speaker button beside it
  // never overlaps.
  Text& source = *panel->Source;
  View* speak = panelView->find("speak");
  ASSERT_NE(speak, nullptr);
  EXPECT_TRUE(boundsOf(*speak).inside(screen));
  EXPECT_FALSE(boundsOf(*speak).overlaps(boundsOf(source.view()))) << "the speaker button on the reference";
  const float across = source.view().rect().localRect().width;
  float smallest = source.fontSize();
  std::string smallestReference;
  for (const std::vector<std::string>& page : ReadBible::all) {
    const std::string reference = page[0] + " " + page[1];
    panel->showReference(reference);
    const TextLayout& layout = source.layout();
    ASSERT_EQ(layout.lines.size(), 1u) << reference;
    EXPECT_LE(layout.lines[0].width, across + 0.5f) << reference;
    EXPECT_GE(source.fontSize(), theme_finishpanl::kSmallestReference) << reference;
    if (source.fontSize() < smallest) {
      smallest = source.fontSize();
      smallestReference = reference;
    }
  }
  std::printf("smallest reference size %.0f units (\"%s\") in %.0f units across\n", smallest,
              smallestReference.c_str(), across);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FinishPanelLayoutTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 2400}));

}  // namespace
}  // namespace lantern::testing
