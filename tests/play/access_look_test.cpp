// Large letters and high contrast on the real level screen: the palette's pairs measured, the
// drawn picture measured where letters meet their keys and cells, the hinted cell told by shape,
// and the switches taking effect at once and back. The picture goes to $LANTERN_SCREENSHOT_DIR
// when set (docs/screenshots is made that way), else the build folder.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/gfx/graphic.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/text.h"
#include "play/access_look.h"
#include "play/controller_test_support.h"
#include "play/kthemes.h"
#include "play/vthemes.h"
#include "state/share_event.h"

namespace lantern::testing {
namespace {

std::filesystem::path shotDir() {
  if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) return dir;
  const char* build = std::getenv("LANTERN_BUILD_DIR");
  return std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
         "screenshots";
}

TEST(AccessPalette, EveryHighContrastPairReadsAtSevenToOneOrMore) {
  EXPECT_NEAR(access::contrastRatio(Color::black(), Color::white()), 21.0, 1e-6);
  EXPECT_NEAR(access::contrastRatio(Color::white(), Color::white()), 1.0, 1e-6);
  // The normal look's brown letter on the gold key is what high contrast is for.
  EXPECT_LT(access::contrastRatio(Color{0x4a / 255.0f, 0x2a / 255.0f, 0x12 / 255.0f, 1},
                                  Color{0xdc / 255.0f, 0x9b / 255.0f, 0x2c / 255.0f, 1}),
            7.0);
  for (const access::Pair& p : access::highContrastPairs()) {
    EXPECT_GE(access::contrastRatio(p.text, p.background), 7.0) << p.what;
  }
}

double luminance(PixelBuffer::Rgba c) {
  return access::contrastRatio(Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}, Color::black()) *
             0.05 -
         0.05;
}

// The contrast between the dark and the light of a square of the picture around a view's centre
// (half its side): the 3rd and 97th percentile of luminance, so a few edge pixels do not count.
double drawnContrast(const PixelBuffer& px, const CanvasMapping& m, const View& v, float side) {
  const Vec3 w = v.rect().worldPosition();
  const Vec2 c = m.canvasToPixel({w.x, w.y});
  const int half = std::max(3, static_cast<int>(side * 0.25f * m.scale));
  std::vector<double> l;
  for (int y = static_cast<int>(c.y) - half; y <= static_cast<int>(c.y) + half; ++y) {
    for (int x = static_cast<int>(c.x) - half; x <= static_cast<int>(c.x) + half; ++x) {
      if (x >= 0 && y >= 0 && x < px.width && y < px.height) l.push_back(luminance(px.at(x, y)));
    }
  }
  std::sort(l.begin(), l.end());
  const double dark = l[l.size() * 3 / 100], light = l[l.size() * 97 / 100];
  return (light + 0.05) / (dark + 0.05);
}

TEST_F(ControllerTest, HighContrastWithLargeLettersIsDrawnAtSevenToOneAndHintsByShape) {
  shippedContent();
  const int level = 2280;  // seven letters, fourteen words
  ShareClass::level = level;
  prefs().setInt("PlayGuide", 1);
  prefs().setInt("HintGuide1_0", 1);
  prefs().setInt("MulHintLevel1_0", -1);
  prefs().setInt("KeyGuide1_0", -1);
  prefs().setInt(ShareClass::FINISHNUM(), level);
  prefs().setInt("TotalCoin", 480);
  prefs().setInt("HighContrast", 1);
  prefs().setInt("LargeLetters", 1);

  OffscreenRenderer renderer(540, 960);
  ASSERT_TRUE(renderer.ok());
  renderer.fitToOutput();
  std::make_unique<SceneRenderer>(engine_, renderer).reset();
  input_.setCanvasMapping(renderer.mapping());
  Game2Control& c = open();
  run(2.0);
  for (int i = 0; i < 4; ++i) release(c.wordStr[static_cast<std::size_t>(i) * 3]);
  run(2.0);
  c.hintbtn();  // one hinted letter
  run(2.0);
  // Two keys selected, as a swipe under way: one yellow face among white ones.
  input_.pointerDown(c.keylist[0]->view().rect().worldPosition().xy());
  frame();
  input_.pointerMove(c.keylist[1]->view().rect().worldPosition().xy());
  frame();
  frame();
  ASSERT_EQ(KeyParent::keys.size(), 2u);

  SceneRenderer scene(engine_, renderer);
  scene.renderNow();
  std::filesystem::create_directories(shotDir());
  ASSERT_TRUE(renderer.saveScreenshot(shotDir() / "level_high_contrast_large_540x960.png"));
  const PixelBuffer px = renderer.readPixels();
  const CanvasMapping m = renderer.mapping();

  for (KeyParent* key : c.keylist) {
    auto* k = dynamic_cast<Kthemes*>(key);
    ASSERT_NE(k, nullptr);
    // Larger than the normal letter, and still on its disc.
    const float letter = k->btn->view().rect().sizeDelta().x;
    EXPECT_GT(letter, 150.0f);
    EXPECT_LE(letter, k->view().find("face")->rect().sizeDelta().x * 0.9f + 0.01f);
    EXPECT_GE(drawnContrast(px, m, k->view(), 150), 7.0) << "key " << k->v;
  }
  int hinted = 0, found = 0;
  for (const auto& word : c.valuearr) {
    for (WordParent* cell : word) {
      auto* v = dynamic_cast<Vthemes*>(cell);
      ASSERT_NE(v, nullptr);
      View* mark = v->view().find("hintmark");
      const bool marked = mark && mark->activeSelf();
      EXPECT_EQ(marked, v->Vtype == 1) << "a hinted cell, and only it, carries the mark";
      if (v->Vtype == 0) continue;
      (v->Vtype == 1 ? hinted : found) += 1;
      EXPECT_GE(drawnContrast(px, m, v->view(), c.Vsize), 7.0) << "cell " << v->value;
      EXPECT_FLOAT_EQ(v->valueim->color().a, 1.0f) << "full strength, hinted or found";
    }
  }
  EXPECT_GE(hinted, 1);
  EXPECT_GE(found, 8);
  // The title on the darkened sky.
  EXPECT_EQ(c.LevelText->color(), access::kLabel);
}

// Large letters on a three-letter wheel: the keys grow, each letter grows with its key and
// stays on its disc. The picture goes to docs/screenshots as the others do.
TEST_F(ControllerTest, LargeLettersOnAThreeLetterWheelStayOnTheirKeys) {
  content(std::vector<std::string>(10, "TEA-TEA;ATE;EAT"));
  prefs().setInt("PlayGuide", 1);
  prefs().setInt("HintGuide1_0", 1);
  prefs().setInt("LargeLetters", 1);
  prefs().setInt(ShareClass::FINISHNUM(), 5);
  ShareClass::level = 5;
  OffscreenRenderer renderer(540, 960);
  ASSERT_TRUE(renderer.ok());
  renderer.fitToOutput();
  input_.setCanvasMapping(renderer.mapping());
  Game2Control& c = open();
  run(2.0);
  release("EAT");
  run(1.5);
  ASSERT_EQ(c.keylist.size(), 3u);
  for (KeyParent* key : c.keylist) {
    auto* k = dynamic_cast<Kthemes*>(key);
    ASSERT_NE(k, nullptr);
    const float face = k->view().find("face")->rect().sizeDelta().x;
    const float letter = k->btn->view().rect().sizeDelta().x;
    EXPECT_GT(face, 170.0f) << "a roomy wheel's keys grow with large letters";
    EXPECT_GT(letter, 150.0f * 1.15f);
    EXPECT_LE(letter, face * 0.9f + 0.01f) << "key " << k->v;
  }
  SceneRenderer scene(engine_, renderer);
  scene.renderNow();
  std::filesystem::create_directories(shotDir());
  ASSERT_TRUE(renderer.saveScreenshot(shotDir() / "level_large_letters_three_keys_540x960.png"));
}

TEST_F(ControllerTest, TheLookSwitchesTakeEffectAtOnceAndBack) {
  content({"CAT-CAT;ACT"});
  prefs().setInt("PlayGuide", 1);
  Game2Control& c = open();
  run(1.0);
  auto* key = dynamic_cast<Kthemes*>(c.keylist[0]);
  ASSERT_NE(key, nullptr);
  Image* face = key->view().find("face")->getComponent<Image>();
  const Sprite* gold = face->sprite();
  const Color title = c.LevelText->color();
  auto* cell = dynamic_cast<Vthemes*>(c.valuearr[0][0]);
  const Vec2 cellMin = cell->valueim->view().rect().anchorMin();

  prefs().setInt("HighContrast", 1);
  prefs().setInt("LargeLetters", 1);
  ShareEvent::lookEvent.fire();
  EXPECT_NE(face->sprite(), gold);
  EXPECT_EQ(key->btn->color(), access::kInk);
  EXPECT_EQ(c.LevelText->color(), access::kLabel);
  EXPECT_LT(cell->valueim->view().rect().anchorMin().x, cellMin.x) << "a bigger share of the cell";
  EXPECT_GT(key->btn->view().rect().sizeDelta().x, 150.0f) << "a bigger letter";

  prefs().setInt("HighContrast", 0);
  prefs().setInt("LargeLetters", 0);
  ShareEvent::lookEvent.fire();
  EXPECT_EQ(face->sprite(), gold);
  EXPECT_EQ(key->btn->color(), Color::white());
  EXPECT_EQ(c.LevelText->color(), title);
  EXPECT_EQ(cell->valueim->view().rect().anchorMin(), cellMin);
  EXPECT_FLOAT_EQ(key->btn->view().rect().sizeDelta().x, 150);
}

}  // namespace
}  // namespace lantern::testing
