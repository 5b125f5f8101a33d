// The scene pass over a real view tree: what gets recorded, in which order, with which opacity.
#include <gtest/gtest.h>

#include "gfx_test_support.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/line_drawer.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/text.h"

namespace lantern {
namespace {

// Most tests here build a small view tree under engine.root(), record it into a DrawList with
// recordScene, and compare the commands with the tree. The order and owners of commands are
// checked through sources(), while opacity, corners and clip bounds are read from the typed
// commands that list.all returns. A list is cleared before it is used again, so that the counts
// cover a single recording. Group and mask queries are also asked directly, without recording. The
// last test goes through SceneRenderer instead, where engine.frame() does the drawing.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { resetGraphicsAssets(&lantern::testing::shippedResources()); }
  // The engine and its views are still alive here, because fixture members are destroyed only
  // after TearDown.
  void TearDown() override { resetGraphicsAssets(); }

  // Turns each command into "kind:view", such as "quad:board", so one vector comparison checks
  // type, owner and order together. A command without a source shows as "?", and whatever is not
  // one of the four tested kinds counts as "unclip".
  std::vector<std::string> sources(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawCommand& c : list.commands()) {
      std::string kind = std::holds_alternative<QuadCommand>(c.payload)       ? "quad"
                         : std::holds_alternative<TextCommand>(c.payload)     ? "text"
                         : std::holds_alternative<PolylineCommand>(c.payload) ? "line"
                         : std::holds_alternative<ClipPushCommand>(c.payload) ? "clip"
                                                                              : "unclip";
      out.push_back(kind + ":" + (c.source ? c.source->name() : "?"));
    }
    return out;
  }

  // The clock has to stay above the engine: members are constructed in declaration order, and the
  // engine is built from it.
  FakeClock clock;
  Engine engine{clock};
};

TEST_F(SceneTest, RecordsInTreeOrderSkippingInactiveViewsAndDisabledGraphics) {
  View& board = engine.root().createChild("board");
  board.addComponent<Image>();
  View& title = board.createChild("title");
  title.rect().setSize({600, 100});
  title.addComponent<Text>().setText("Genesis");
  View& hidden = board.createChild("hidden");
  hidden.addComponent<Image>();
  // This image is active and enabled itself, so its absence shows that an inactive view drops its
  // whole subtree.
  hidden.createChild("under hidden").addComponent<Image>();
  hidden.setActive(false);
  View& off = board.createChild("off");
  // Here only the component is switched off; the view stays active.
  off.addComponent<Image>().setEnabled(false);
  View& path = engine.root().createChild("path");
  path.addComponent<LineDrawer>().setPoints({{0, 0}, {10, 10}});
  // Created after path but placed under board, so it is recorded before path: a view's whole
  // subtree comes before its next sibling.
  View& cell = board.createChild("cell");
  cell.addComponent<Image>();

  DrawList list;
  recordScene(engine.root(), list);
  EXPECT_EQ(sources(list),
            (std::vector<std::string>{"quad:board", "text:title", "quad:cell", "line:path"}));

  // Sibling order is drawing order.
  cell.setAsFirstSibling();
  // Moves path ahead of board, but cell only ahead of its siblings within board. Board's own quad
  // still precedes its children's.
  path.setAsFirstSibling();
  list.clear();
  recordScene(engine.root(), list);
  EXPECT_EQ(sources(list),
            (std::vector<std::string>{"line:path", "quad:board", "quad:cell", "text:title"}));
}

TEST_F(SceneTest, GroupOpacityMultipliesDownTheTreeUnlessAGroupIgnoresItsParents) {
  View& panel = engine.root().createChild("panel");
  panel.addComponent<CanvasGroup>().setAlpha(0.5f);
  View& inner = panel.createChild("inner");
  inner.addComponent<CanvasGroup>().setAlpha(0.5f);
  Image& img = inner.createChild("img").addComponent<Image>();
  img.setColor(Color{1, 0, 0, 0.8f});
  View& free = panel.createChild("free");
  auto& freeGroup = free.addComponent<CanvasGroup>();
  freeGroup.setAlpha(0.9f);
  // Leaves panel's 0.5 out, so the image in this view ends at 0.9 and not 0.45.
  freeGroup.setIgnoreParentGroups(true);
  free.addComponent<Image>();
  View& gone = panel.createChild("gone");
  gone.addComponent<CanvasGroup>().setAlpha(0.0f);
  gone.addComponent<Image>();

  DrawList list;
  recordScene(engine.root(), list);
  const auto quads = list.all<QuadCommand>();
  ASSERT_EQ(quads.size(), 2u);  // the fully transparent group draws nothing
  // The groups give 0.5 * 0.5 = 0.25, and the image's own alpha of 0.8 brings the quad to 0.2.
  EXPECT_NEAR(quads[0]->color.a, 0.8f * 0.25f, 1e-6);
  EXPECT_EQ(quads[0]->color.r, 1.0f);
  EXPECT_NEAR(quads[1]->color.a, 0.9f, 1e-6);
  // The group query leaves out the image's own alpha, hence 0.25 and not 0.2.
  EXPECT_NEAR(groupAlpha(img.view()), 0.25f, 1e-6);

  // Recording a subtree alone keeps the groups above it.
  list.clear();
  // Recording starts below panel, yet panel's 0.5 must still count; without it the alpha would be
  // 0.8 * 0.5 = 0.4.
  recordScene(inner, list);
  ASSERT_EQ(list.all<QuadCommand>().size(), 1u);
  EXPECT_NEAR(list.all<QuadCommand>()[0]->color.a, 0.8f * 0.25f, 1e-6);
}

// The walk keeps its own short list per view of what draws, fades and clips: it has to follow
// components added among plain ones, subclasses, and destruction in the middle of a frame.
TEST_F(SceneTest, DrawnGroupedAndClippedComponentsFollowAdditionAndDestruction) {
  // Plain gives the walk a component that neither draws, fades nor clips. Tile adds nothing to
  // Image, so it is drawn only if subclasses are recognised as well.
  struct Plain : Component {};
  struct Tile : Image {};
  View& cell = engine.root().createChild("cell");
  cell.rect().setSize({100, 100});
  cell.addComponent<Plain>();
  Image& back = cell.addComponent<Image>();
  auto& group = cell.addComponent<CanvasGroup>();
  group.setAlpha(0.5f);
  cell.addComponent<Plain>();
  Tile& tile = cell.addComponent<Tile>();
  tile.setColor(Color{0, 1, 0, 1});
  // Added last, yet its clip must open before both quads and close after them: component order
  // does not decide where the clip goes.
  auto& mask = cell.addComponent<RectMask>();

  DrawList list;
  recordScene(engine.root(), list);
  EXPECT_EQ(sources(list),
            (std::vector<std::string>{"clip:cell", "quad:cell", "quad:cell", "unclip:cell"}));
  ASSERT_EQ(list.all<QuadCommand>().size(), 2u);
  EXPECT_NEAR(list.all<QuadCommand>()[1]->color.a, 0.5f, 1e-6);
  EXPECT_EQ(list.all<QuadCommand>()[1]->color.g, 1.0f);

  // Destroyed in this frame: gone from the very next recording, before the end of the frame.
  back.destroy();
  group.destroy();
  mask.destroy();
  list.clear();
  recordScene(engine.root(), list);
  EXPECT_EQ(sources(list), (std::vector<std::string>{"quad:cell"}));
  EXPECT_NEAR(list.all<QuadCommand>()[0]->color.a, 1.0f, 1e-6);
  // The cell reaches only 50 units from its centre, so this point can pass only if the destroyed
  // mask no longer counts.
  EXPECT_TRUE(insideClipMasks(cell, Vec2{500, 500}));

  engine.frame();  // the destroyed ones are freed
  cell.addComponent<CanvasGroup>().setAlpha(0.25f);
  cell.addComponent<Image>().setColor(Color{1, 0, 0, 1});
  list.clear();
  recordScene(engine.root(), list);
  const auto quads = list.all<QuadCommand>();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0]->color.g, 1.0f);  // the tile first, as it was added first
  EXPECT_EQ(quads[1]->color.r, 1.0f);
  EXPECT_NEAR(quads[1]->color.a, 0.25f, 1e-6);
  EXPECT_NEAR(groupAlpha(cell), 0.25f, 1e-6);
}

TEST_F(SceneTest, GroupsAnswerForInputAndMasksClipTheirSubtree) {
  View& panel = engine.root().createChild("panel");
  auto& group = panel.addComponent<CanvasGroup>();
  View& button = panel.createChild("button");
  button.rect().setSize({100, 100});
  EXPECT_TRUE(groupsInteractable(button));
  group.setInteractable(false);
  EXPECT_FALSE(groupsInteractable(button));
  // The two flags are independent: turning off interaction leaves raycast blocking as it was.
  EXPECT_TRUE(groupsBlockRaycasts(button));
  group.setBlocksRaycasts(false);
  EXPECT_FALSE(groupsBlockRaycasts(button));
  // Both flags are still false at this point, so the answer turns true only because a disabled
  // group is skipped.
  group.setEnabled(false);
  EXPECT_TRUE(groupsInteractable(button));
  // Groups that come and go: the parents' walk sees the ones there now.
  group.setEnabled(true);
  // Enabled again with both flags false, then destroyed with no engine.frame() in between: the
  // queries must skip it before it is freed.
  group.destroy();
  EXPECT_TRUE(groupsInteractable(button));
  EXPECT_TRUE(groupsBlockRaycasts(button));
  engine.root().addComponent<CanvasGroup>().setInteractable(false);
  EXPECT_FALSE(groupsInteractable(button));
  auto& shield = button.addComponent<CanvasGroup>();
  // The walk stops at this group, so the root's refusal does not reach the button until shield is
  // destroyed.
  shield.setIgnoreParentGroups(true);
  EXPECT_TRUE(groupsInteractable(button));
  shield.destroy();
  EXPECT_FALSE(groupsInteractable(button));

  View& viewport = engine.root().createChild("viewport");
  viewport.rect().setSize({200, 100});
  viewport.addComponent<RectMask>();
  View& item = viewport.createChild("item");
  item.addComponent<Image>();
  // The 200 x 100 viewport is centred on the origin and spans x -100..100 and y -50..50. (90, 40)
  // is therefore inside, while (0, 60) is above its top edge.
  EXPECT_TRUE(insideClipMasks(item, Vec2{90, 40}));
  EXPECT_FALSE(insideClipMasks(item, Vec2{0, 60}));
  EXPECT_TRUE(insideClipMasks(panel, Vec2{0, 60}));  // not under the mask

  DrawList list;
  recordScene(viewport, list);
  EXPECT_EQ(sources(list),
            (std::vector<std::string>{"clip:viewport", "quad:item", "unclip:viewport"}));
  const auto clip = list.all<ClipPushCommand>()[0];
  EXPECT_EQ(clip->min, (Vec2{-100, -50}));
  EXPECT_EQ(clip->max, (Vec2{100, 50}));
}

TEST_F(SceneTest, ImagesFollowTheirRectangleFillAndAspect) {
  View& v = engine.root().createChild("v");
  v.rect().setSize({200, 100});
  // A quarter turn counter-clockwise takes (x, y) to (-y, x), so the bottom-left corner (-100,
  // -50) lands on (50, -100).
  v.rect().setLocalRotationZ(90);
  Image& img = v.addComponent<Image>();
  img.setType(ImageType::Filled);
  img.setFillMethod(FillMethod::Horizontal);
  // Amounts above 1 are clamped, so 1.5 reads back as 1.
  img.setFillAmount(1.5f);
  EXPECT_EQ(img.fillAmount(), 1.0f);
  img.setFillAmount(0.25f);
  img.setFillOrigin(static_cast<int>(FillOrigin::Right));

  DrawList list;
  recordScene(engine.root(), list);
  ASSERT_EQ(list.all<QuadCommand>().size(), 1u);
  // q refers to a command held by the list, so it must be read before the list.clear() below.
  const QuadCommand& q = *list.all<QuadCommand>()[0];
  EXPECT_TRUE(q.fill.enabled);
  EXPECT_EQ(q.fill.amount, 0.25f);
  EXPECT_EQ(q.fill.origin, 1);
  // Turned a quarter: the bottom-left corner is now at the bottom-right of the screen box.
  EXPECT_NEAR(q.corners[0].x, 50, 1e-3);
  EXPECT_NEAR(q.corners[0].y, -100, 1e-3);

  // An empty fill records no command at all, rather than a quad without area.
  img.setFillAmount(0);
  list.clear();
  recordScene(engine.root(), list);
  EXPECT_TRUE(list.empty());

  // Preserve aspect: a 2:1 picture in a square stays 2:1, centred.
  SpriteLibrary lib(&lantern::testing::fixtureResources());
  View& icon = engine.root().createChild("icon");
  icon.rect().setSize({100, 100});
  Image& badge = icon.addComponent<Image>();
  badge.setSprite(lib.sprite("badge"));
  badge.setPreserveAspect(true);
  list.clear();
  recordScene(icon, list);
  const QuadCommand& b = *list.all<QuadCommand>()[0];
  // The 2:1 picture takes the full width of 100 and so a height of 50, which puts its bottom at
  // -25 and its top at 25.
  EXPECT_NEAR(b.corners[0].x, -50, 1e-3);
  EXPECT_NEAR(b.corners[0].y, -25, 1e-3);
  EXPECT_NEAR(b.corners[2].y, 25, 1e-3);
  // Resizes the view itself to the picture's own 40 x 20, replacing the 100 x 100 set above.
  badge.setNativeSize();
  EXPECT_EQ(icon.rect().rectSize(), (Vec2{40, 20}));
}

TEST_F(SceneTest, TextRecordsItsLinesAndKnowsWhereEachLetterIs) {
  View& v = engine.root().createChild("word");
  v.rect().setSize({600, 200});
  v.rect().setLocalPosition({100, 300, 0});
  Text& t = v.addComponent<Text>();
  t.setText("LIGHT");
  t.setFontSize(80);
  t.setAlignment(TextAnchor::MiddleCenter);
  t.setColor(Color{0.2f, 0.3f, 0.4f, 1});
  t.setOutline(true);
  t.setOutlineWidth(3);

  DrawList list;
  recordScene(engine.root(), list);
  ASSERT_EQ(list.all<TextCommand>().size(), 1u);
  const TextCommand& cmd = *list.all<TextCommand>()[0];
  EXPECT_EQ(cmd.text, "LIGHT");
  EXPECT_EQ(cmd.fontSize, 80);
  EXPECT_EQ(cmd.outlineWidth, 3);
  EXPECT_NE(cmd.font, nullptr);
  EXPECT_LT(cmd.topLeft.x, 100);  // centred on the view at x = 100

  // Letters run left to right on the line through the view's centre, in canvas units.
  Vec2 prev = t.characterWorldPosition(0);
  EXPECT_NEAR(prev.y, 300, 1);
  for (int i = 1; i < 5; ++i) {
    const Vec2 p = t.characterWorldPosition(i);
    EXPECT_GT(p.x, prev.x);
    prev = p;
  }
  // The midpoint of the first and last letters is only roughly the view's centre, since letters
  // differ in width; hence the wide tolerance.
  EXPECT_NEAR((t.characterWorldPosition(0).x + t.characterWorldPosition(4).x) / 2, 100, 25);
  EXPECT_EQ(t.characterWorldPosition(99), (Vec2{100, 300}));  // out of range: the centre

  // A scaled view scales its letters.
  v.rect().setLocalScale({0.5f, 0.5f, 1});
  list.clear();
  recordScene(engine.root(), list);
  // The view's scale is already in the recorded size: 80 * 0.5 = 40.
  EXPECT_EQ(list.all<TextCommand>()[0]->fontSize, 40);
}

TEST_F(SceneTest, SceneRendererSizesTheCanvasAndDrawsEveryFrame) {
  NullRenderer renderer(Vec2{1080, 2400});
  SceneRenderer scene(engine, renderer);
  engine.root().createChild("a").addComponent<Image>();
  clock.step(1.0 / 60);
  // Nothing calls the scene directly: constructing SceneRenderer is enough for engine.frame() to
  // draw.
  engine.frame();
  EXPECT_EQ(renderer.framesEnded(), 1);
  EXPECT_EQ(renderer.lastFrame().size(), 1u);
  EXPECT_EQ(engine.root().rect().rectSize(), (Vec2{1080, 2400}));  // match width by default
  engine.frame();
  EXPECT_EQ(renderer.framesEnded(), 2);

  // A headless run draws only when asked: frames still fit the canvas to the output.
  scene.setDrawEveryFrame(false);
  renderer.setOutputSize(Vec2{1080, 1920});
  engine.frame();
  // The count stays at 2, so this frame did not draw, although the root did take the new output
  // size.
  EXPECT_EQ(renderer.framesBegun(), 2);
  EXPECT_EQ(engine.root().rect().rectSize(), (Vec2{1080, 1920}));
  // Draws at once even though drawing every frame is off, which brings the finished frames to 3.
  scene.renderNow();
  EXPECT_EQ(renderer.framesEnded(), 3);
  EXPECT_EQ(scene.lastDrawList().size(), 1u);
}

}  // namespace
}  // namespace lantern
