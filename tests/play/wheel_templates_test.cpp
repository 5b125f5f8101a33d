// The shipped wheel and preview templates: they build, wire their fields, and a swipe over keys
// dealt from the key template draws the line and fills the preview with letter sprites.
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/tween_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/line_drawer.h"
#include "platform/gfx/particle_effect.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/templates.h"
#include "play/game_scene.h"
#include "play/gui_bezier_path.h"
#include "play/kthemes.h"
#include "play/wheel_components.h"
#include "play/xtthems.h"
#include "shell/my_sprite.h"
#include "state/generalfunction.h"

namespace lantern {
namespace {

// Builds the templates from the asset folder and checks that the resulting views carry working
// components. SetUp registers the component types and points the global Platform at the fixture's
// own services; build() then instantiates a template by path under a given parent. The first two
// tests inspect one template each without running a frame. The last joins wheel, keys and preview
// through a GameScene and drives them with pointer events, running a frame after each.
class WheelTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::resetStatics();
    // The template library was constructed with this registry while it was still empty, so the
    // types must be added before the first build().
    registerBuiltinComponents(registry_);
    registerWheelComponents(registry_);
    registry_.add<GameScene>("GameScene");
    platform() = Platform{};
    platform().engine = &engine_;
    platform().input = &input_;
    platform().resources = &resources_;
    platform().templates = &templates_;
    resetGraphicsAssets(&resources_);
    MySprite::initScenSprite("key");
  }
  void TearDown() override {
    // The views go, and one more frame runs, while the platform services are still set; statics
    // and pointers are cleared only afterwards.
    engine_.clearScreen();
    engine_.frame();
    Engine::resetStatics();
    platform() = Platform{};
    // The graphics assets were given a pointer to this fixture's resources, which die with it, so
    // the pointer is taken back.
    resetGraphicsAssets(nullptr);
  }
  // Returns null after recording a failure, because a fatal assertion cannot be used in a function
  // that returns a value. Callers check the result before they use it.
  View* build(const char* path, View& parent) {
    std::string error;
    View* v = templates_.instantiate(path, parent, &error);
    EXPECT_NE(v, nullptr) << path << ": " << error;
    return v;
  }
  void frame() {
    clock_.step(0.05);
    engine_.frame();
  }

  // Declaration order matters: the library needs the resources and registry, the engine needs the
  // clock, and the tween runner and input system need the engine. Destruction runs the other way
  // round.
  Resources resources_{"assets/Resources"};
  ComponentRegistry registry_;
  TemplateLibrary templates_{resources_, registry_, nullptr};
  FakeClock clock_;
  Engine engine_{clock_};
  TweenRunner tweens_{engine_};
  InputSystem input_{engine_};
};

TEST_F(WheelTemplatesTest, TheWheelRegistersItsLineAsTheKeysPath) {
  View* wheel = build("Prefabs\\play\\Wheel", engine_.root());
  ASSERT_NE(wheel, nullptr);
  View* panel = wheel->find("KeyPanel");
  ASSERT_NE(panel, nullptr);
  auto* path = panel->find("line")->getComponent<GUIBezierPath>();
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(path->iskeyxian);
  EXPECT_EQ(path->targetRect, panel);
  EXPECT_EQ(path->lineRenderer, panel->find("line")->getComponent<LineDrawer>());
  EXPECT_EQ(path->SEGMENT_COUNT, 50);
  EXPECT_FLOAT_EQ(path->scale, 0.3f);
  // No frame has run yet, so both statics must already be set when the template has been built.
  EXPECT_EQ(Kthemes::guixian.get(), path);
  EXPECT_EQ(GUIBezierPath::single.get(), path);
}

TEST_F(WheelTemplatesTest, AKeyFromItsTemplateHasItsFaceSparklesAndBadge) {
  View* key = build("Prefabs\\play\\KeyItem", engine_.root());
  ASSERT_NE(key, nullptr);
  auto* k = key->getComponent<KeyParent>();
  ASSERT_NE(k, nullptr);
  auto* themed = dynamic_cast<Kthemes*>(k);
  ASSERT_NE(themed, nullptr);
  ASSERT_NE(themed->btn, nullptr);
  EXPECT_EQ(themed->btn->view().name(), "letter");
  // The count is asserted fatally because the lines below index both entries.
  ASSERT_EQ(themed->lizi.size(), 2u);
  EXPECT_NE(themed->lizi[0], nullptr);
  EXPECT_NE(themed->lizi[1], nullptr);
  EXPECT_FALSE(themed->lizi[0]->isEmitting());
  themed->lizibof();
  EXPECT_TRUE(themed->lizi[0]->isEmitting());
  EXPECT_TRUE(themed->lizi[1]->isEmitting());
  ASSERT_NE(themed->NumInGameT, nullptr);
  KeyParent::buykey = true;  // the badge shows counts while the key tool is active
  themed->NuminG(3);
  EXPECT_EQ(themed->NumInGameT->text(), "3");
  // The flag is static and so shared between keys; it is put back before the remaining checks.
  KeyParent::buykey = false;
  ASSERT_NE(themed->yinimage, nullptr);
  themed->yingactive(true);
  EXPECT_TRUE(themed->yinimage->view().activeSelf());
  themed->tvalue("E");
  EXPECT_EQ(themed->btn->sprite(), MySprite::GetScenSprite("E"));
  // The comparison above would also hold if both sprites were null, so the picture's presence is
  // checked separately.
  EXPECT_NE(themed->btn->sprite(), nullptr) << "the letter set has a picture for E";
}

TEST_F(WheelTemplatesTest, ASwipeOverDealtKeysDrawsTheLineAndSpellsThePreview) {
  View& screen = engine_.root().createChild("Game_0");
  View* wheel = build("Prefabs\\play\\Wheel", screen);
  View* preview = build("Prefabs\\play\\Preview", screen);
  ASSERT_TRUE(wheel && preview);
  preview->rect().setLocalPosition({0, 400, 0});
  auto* xText = preview->getComponent<xsTextP>();
  ASSERT_NE(xText, nullptr);
  EXPECT_EQ(xText->rect, preview->find("box"));
  EXPECT_NE(xText->xingspr, nullptr);
  GameScene& scene = screen.addComponent<GameScene>();
  // The keys refresh the preview through the scene, so this link has to be in place before the
  // swipe.
  scene.xText = xText;

  View* panel = wheel->find("KeyPanel");
  Generalfunction slots;
  // An engine is set, so the slots come shuffled. Letters follow the key index and the swipe asks
  // each key for its centre, which makes the result independent of the deal.
  slots.InitPosition(3, 250);
  KeyParent::keySize = 3;
  const char* letters[] = {"C", "A", "T"};
  std::vector<KeyParent*> keys;
  for (int i = 0; i < 3; ++i) {
    View* v = build("Prefabs\\play\\KeyItem", *panel);
    ASSERT_NE(v, nullptr);
    auto* k = v->getComponent<KeyParent>();
    k->rectposition(slots.position[static_cast<std::size_t>(i)]);
    k->tvalue(letters[i]);
    keys.push_back(k);
  }
  frame();
  EXPECT_FLOAT_EQ(keys[0]->view().rect().localScale().x, 0.95f);
  EXPECT_EQ(keys[0]->view().rect().rectSize(), (Vec2{190, 190}));

  // Each pointer step gets its own frame, so the keys are taken in index order: C, A, T.
  input_.pointerDown(canvasCentre(keys[0]->view()));
  frame();
  input_.pointerMove(canvasCentre(keys[1]->view()));
  frame();
  input_.pointerMove(canvasCentre(keys[2]->view()));
  frame();
  // The pointer moves on from the last key but is never lifted, so the word stays selected and the
  // line still has an end following the pointer.
  input_.pointerMove({0, -560});
  frame();
  EXPECT_EQ(xText->str, std::optional<std::string>("CAT"));
  auto* line = panel->find("line")->getComponent<LineDrawer>();
  // Three keys and the pointer make three stretches, C to A, A to T and T to the pointer; at 50
  // points each that gives 150.
  EXPECT_EQ(line->points().size(), 150u);
  ASSERT_EQ(xText->now.size(), 3u);
  // Tile 1 is the second letter of the word, hence A.
  auto* letterA = xText->now[1]->find("letter")->getComponent<Image>();
  EXPECT_EQ(letterA->sprite(), MySprite::GetScenSprite("A"));
  EXPECT_NE(letterA->sprite(), nullptr);
  EXPECT_TRUE(preview->find("box")->activeSelf());
}

}  // namespace
}  // namespace lantern
