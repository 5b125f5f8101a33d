#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/templates.h"
#include "platform/res/resources.h"
#include "platform/core/view.h"

namespace lantern {
namespace {

// A 400 x 400 viewport at the canvas centre over a 400 x 1000 list, top edges aligned.
class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    viewport_ = &engine_.root().createChild("scroll");
    viewport_->rect().setSizeDelta({400, 400});
    viewport_->addComponent<Image>().setColor(Color::clear());
    content_ = &viewport_->createChild("content");
    content_->rect().setAnchors({0.5f, 1}, {0.5f, 1});
    content_->rect().setPivot({0.5f, 1});
    content_->rect().setSizeDelta({400, 1000});
    for (int i = 0; i < 10; ++i) {
      View& item = content_->createChild("item" + std::to_string(i));
      item.rect().setAnchors({0.5f, 1}, {0.5f, 1});
      item.rect().setAnchoredPosition({0, -50.0f - 100.0f * i});
      item.rect().setSizeDelta({400, 90});
      item.addComponent<Image>();
    }
    View& bar = engine_.root().createChild("bar");
    bar.rect().setAnchoredPosition({220, 0});
    bar.rect().setSizeDelta({20, 400});
    bar.addComponent<Image>();
    handle_ = &bar.createChild("handle");
    scrollbar_ = &bar.addComponent<Scrollbar>();
    scrollbar_->handle.reset(handle_);
    scroll_ = &viewport_->addComponent<ScrollView>();
    scroll_->content.reset(content_);
    scroll_->verticalScrollbar.reset(scrollbar_);
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock_.step(1.0 / 60);
      engine_.frame();
    }
  }
  float y() const { return content_->rect().anchoredPosition().y; }
  // Presses at the centre and drags straight up by `dy` in `steps` frames, then releases.
  void drag(float dy, int steps, bool release = true) {
    input_.pointerDown({0, 0});
    frame();
    for (int i = 1; i <= steps; ++i) {
      input_.pointerMove({0, dy * i / steps});
      frame();
    }
    if (release) {
      input_.pointerUp({0, dy});
      frame();
    }
  }

  FakeClock clock_;
  Engine engine_{clock_};
  InputSystem input_{engine_};
  View* viewport_ = nullptr;
  View* content_ = nullptr;
  View* handle_ = nullptr;
  Scrollbar* scrollbar_ = nullptr;
  ScrollView* scroll_ = nullptr;
};

TEST_F(ScrollTest, ViewportClipsTheContentForDrawingAndInput) {
  DrawList list;
  recordScene(engine_.root(), list);
  const auto& cmds = list.commands();
  int push = -1, pop = -1, firstItem = -1, lastItem = -1;
  for (int i = 0; i < static_cast<int>(cmds.size()); ++i) {
    if (const auto* c = std::get_if<ClipPushCommand>(&cmds[i].payload)) {
      EXPECT_EQ(c->min, (Vec2{-200, -200}));
      EXPECT_EQ(c->max, (Vec2{200, 200}));
      push = i;
    }
    if (std::holds_alternative<ClipPopCommand>(cmds[i].payload)) pop = i;
    if (cmds[i].source && cmds[i].source->name().rfind("item", 0) == 0) {
      if (firstItem < 0) firstItem = i;
      lastItem = i;
    }
  }
  ASSERT_GE(push, 0);
  EXPECT_LT(push, firstItem);
  EXPECT_GT(pop, lastItem);
  // item5 lies below the viewport: it cannot be touched there.
  EXPECT_EQ(input_.raycast({0, -350}), nullptr);
  EXPECT_EQ(input_.raycast({0, 150}), content_->find("item0"));
}

TEST_F(ScrollTest, DragMovesTheContentAndTheScrollbarFollows) {
  scroll_->inertia = false;
  frame();
  EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(scrollbar_->size(), 0.4f);
  drag(150, 5);
  EXPECT_FLOAT_EQ(y(), 150);
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0.75f, 1e-5);
  EXPECT_NEAR(scrollbar_->value(), 0.75f, 1e-5);
  // The handle spans 40% of the bar, 75% of the way up its travel.
  EXPECT_NEAR(handle_->rect().anchorMin().y, 0.45f, 1e-5);
  EXPECT_NEAR(handle_->rect().anchorMax().y, 0.85f, 1e-5);
  frame(30);
  EXPECT_FLOAT_EQ(y(), 150);  // no inertia: stays

  scroll_->setVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(y(), 600);
  // Dragging the scrollbar's handle to the top of the bar scrolls back to the top.
  input_.pointerDown({220, 190});
  frame();
  input_.pointerUp({220, 190});
  frame();
  EXPECT_FLOAT_EQ(scrollbar_->value(), 1);
  EXPECT_NEAR(y(), 0, 1e-3);
}

TEST_F(ScrollTest, EndsStretchAndSpringBackOrStopByMovementType) {
  struct Case {
    ScrollView::Movement movement;
    float whileHeldMin, whileHeldMax;  // content y while held 200 past the top
    float after;                       // a second after the release
  } cases[] = {
      {ScrollView::Movement::Clamped, 0, 0, 0},
      {ScrollView::Movement::Elastic, -200 + 1, -1, 0},
      {ScrollView::Movement::Unrestricted, -200, -200, -200},
  };
  for (const Case& c : cases) {
    content_->rect().setAnchoredPosition({0, 0});
    scroll_->movementType = c.movement;
    scroll_->inertia = false;
    drag(-200, 4, false);
    EXPECT_GE(y(), c.whileHeldMin) << static_cast<int>(c.movement);
    EXPECT_LE(y(), c.whileHeldMax) << static_cast<int>(c.movement);
    input_.pointerUp({0, -200});
    frame(60);
    EXPECT_NEAR(y(), c.after, 0.5f) << static_cast<int>(c.movement);
  }
}

TEST_F(ScrollTest, InertiaCarriesAFlickOnAndSlowsDown) {
  drag(100, 4);
  float released = y();
  frame();
  float v1 = scroll_->velocity().y;
  float after1 = y();
  frame(10);
  float v2 = scroll_->velocity().y;
  EXPECT_GT(after1, released);
  EXPECT_GT(y(), after1);
  EXPECT_GT(v1, v2);
  EXPECT_GT(v2, 0);
  frame(600);
  // It comes to rest, inside the ends.
  EXPECT_EQ(scroll_->velocity(), (Vec2{0, 0}));
  EXPECT_LE(y(), 600.01f);
  // A tap on a list item does not move it.
  float rest = y();
  input_.pointerDown({0, 0});
  frame();
  input_.pointerUp({0, 0});
  frame(10);
  EXPECT_FLOAT_EQ(y(), rest);
}

// A list of buttons built from a template: a drag across a button scrolls and does not click it,
// a tap clicks the button under the finger.
TEST(ScrollTemplate, DragsScrollTheListAndTapsClickItsButtons) {
  std::string items;
  for (int i = 0; i < 12; ++i) {
    items += std::string(i ? "," : "") + R"({"name": "row)" + std::to_string(i) +
             R"(", "rect": {"sizeDelta": [400, 100]}, "components": [{"type": "Image"}, {"type": "Button"}]})";
  }
  const std::string json = R"({"name": "browser", "rect": {"sizeDelta": [400, 500]},
    "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0]}},
                   {"type": "ScrollView", "fields": {"content": "content", "inertia": false}}],
    "children": [{"name": "content",
                  "rect": {"anchor": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [400, 0]},
                  "components": [{"type": "VerticalLayoutGroup", "fields": {"spacing": 20}},
                                 {"type": "ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}}],
                  "children": [)" + items + "]}]}";
  ComponentRegistry registry;
  registerBuiltinComponents(registry);
  TemplateParseResult parsed = parseTemplate(json, "Browser", "Browser.json", registry, {});
  ASSERT_TRUE(parsed.tmpl) << parsed.error;
  FakeClock clock;
  Engine engine(clock);
  InputSystem input(engine);
  Resources resources(".");
  TemplateLibrary library(resources, registry, nullptr);
  View* browser = library.instantiate(*parsed.tmpl, engine.root());
  forceLayoutTree(*browser);
  auto frame = [&] {
    clock.step(1.0 / 60);
    engine.frame();
  };
  std::vector<int> clicked;
  for (int i = 0; i < 12; ++i) {
    browser->find("content/row" + std::to_string(i))->getComponent<Button>()->onClick.subscribe(
        [&clicked, i] { clicked.push_back(i); });
  }
  View* content = browser->find("content");
  EXPECT_FLOAT_EQ(content->rect().rectSize().y, 12 * 100 + 11 * 20);
  // Row 1 sits at 120..220 below the top (250): its centre is at y = 80.
  input.pointerDown({0, 80});
  frame();
  for (int step = 1; step <= 6; ++step) {
    input.pointerMove({0, 80.0f + 60 * step});
    frame();
  }
  input.pointerUp({0, 440});
  frame();
  EXPECT_TRUE(clicked.empty());
  EXPECT_FLOAT_EQ(content->rect().anchoredPosition().y, 360);
  // Scrolled up by 360: 400 below the viewport's top is 760 into the list, row 6 (720..820).
  input.pointerDown({0, -150});
  frame();
  input.pointerUp({0, -150});
  frame();
  EXPECT_EQ(clicked, (std::vector<int>{6}));
}

// The mouse wheel over the list: a notch down shows what is below by a fifth of the view, a notch
// up goes back, and no turn of the wheel takes it past either end.
TEST_F(ScrollTest, TheMouseWheelScrollsWithinTheEnds) {
  frame();
  const float top = y();
  input_.wheel({0, 0}, {0, -1});
  frame();
  EXPECT_NEAR(y(), top + 400 * ScrollView::kWheelShare, 0.01);
  input_.wheel({0, 0}, {0, 1});
  frame();
  EXPECT_NEAR(y(), top, 0.01);
  input_.wheel({0, 0}, {0, 3});
  frame();
  EXPECT_NEAR(y(), top, 0.01) << "not above the first item";
  input_.wheel({0, 0}, {0, -40});
  frame();
  EXPECT_NEAR(y(), top + 600, 0.01) << "not below the last item";
  // Outside the list the wheel moves nothing.
  input_.wheel({0, 500}, {0, 5});
  frame();
  EXPECT_NEAR(y(), top + 600, 0.01);
}

}  // namespace
}  // namespace lantern
