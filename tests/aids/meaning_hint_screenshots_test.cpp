// Pictures of the meaning hint as a player sees it at a phone's size: its button beside the hints
// with the price, and its card over the level with the marked row behind. Both checked to sit on
// the screen without covering the hint buttons. They go to $LANTERN_SCREENSHOT_DIR when set
// (docs/screenshots is made that way), else the build folder.
#include <cstdlib>
#include <filesystem>

#include "aids/meaning_hint.h"
#include "ads/new_celue.h"
#include "dictionary/dictionary_value.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/sdl_renderer.h"
#include "platform/gfx/text.h"
#include "play/controller_test_support.h"
#include "shell/tanchuang.h"

namespace lantern::testing {
namespace {

// The first variable is used as given, while the build and temporary folders get a "screenshots"
// subfolder. The result may name a folder that does not exist yet, so save() creates it before
// writing.
std::filesystem::path shotDir() {
  if (const char* dir = std::getenv("LANTERN_SCREENSHOT_DIR")) return dir;
  const char* build = std::getenv("LANTERN_BUILD_DIR");
  return std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) /
         "screenshots";
}

struct Box {
  Vec2 lo, hi;
  // The comparisons are strict, so boxes that merely share an edge do not overlap: x ranges 0 to
  // 10 and 10 to 20 give false.
  bool overlaps(const Box& o) const {
    return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
  }
};

class MeaningHintScreenshotTest : public ControllerTest {
 protected:
  // Takes two opposite corners of the view's local rectangle through world space to pixels. The
  // corners are then sorted per axis, because a mapping that flips an axis would swap them, and
  // overlaps() and onScreen() both rely on lo being no greater than hi.
  Box pixels(const View& v) {
    const CanvasMapping m = renderer_.mapping();
    const RectTransform& r = v.rect();
    const Rect local = r.localRect();
    const Vec2 a = m.canvasToPixel(r.localToWorld(local.min()));
    const Vec2 b = m.canvasToPixel(r.localToWorld(local.max()));
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  }
  // The limits repeat the size given to renderer_ and must change with it. A box ending exactly at
  // 540 or 960 still counts as on the screen.
  bool onScreen(const Box& b) {
    return b.lo.x >= 0 && b.lo.y >= 0 && b.hi.x <= 540 && b.hi.y <= 960;
  }
  // Renders the current state afresh, so call it once the screen has settled. A failed assertion
  // here leaves save() but not the test that called it.
  void save(const std::string& name) {
    SceneRenderer scene(engine_, renderer_);
    scene.renderNow();
    std::filesystem::create_directories(shotDir());
    ASSERT_TRUE(renderer_.saveScreenshot(shotDir() / name));
  }
  OffscreenRenderer renderer_{540, 960};
};

TEST_F(MeaningHintScreenshotTest, DrawsTheButtonAndItsCard) {
  shippedContent();
  // The link target is made absolute because a relative one would be resolved from the link's own
  // folder, root_. It has to exist before the dictionary is initialised on the next statement.
  std::filesystem::create_symlink(std::filesystem::absolute(defaultResourceRoot()) / "space.zip",
                                  root_ / "space.zip");
  DictionaryValue::init();
  ASSERT_TRUE(renderer_.ok());
  const int level = NewCelue::single.GetMeaningHintLevel() + 30;  // the letter hint shows too
  ShareClass::level = level;
  prefs().setInt("PlayGuide", 1);
  prefs().setInt("HintGuide1_0", 1);
  prefs().setInt("MulHintLevel1_0", -1);
  prefs().setInt("KeyGuide1_0", -1);
  prefs().setInt(ShareClass::FINISHNUM(), level);
  prefs().setInt("TotalCoin", 500);
  renderer_.fitToOutput();
  // This renderer is destroyed within the statement; save() builds its own for each picture.
  std::make_unique<SceneRenderer>(engine_, renderer_).reset();
  input_.setCanvasMapping(renderer_.mapping());
  open();
  run(2.0);
  MeaningHint* hint = MeaningHint::single.get();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->view().activeInHierarchy());
  const Box button = pixels(hint->view());
  EXPECT_TRUE(onScreen(button));
  {
    const Box p = pixels(hint->priceText->view());
    EXPECT_TRUE(onScreen(p)) << p.lo.x << "," << p.lo.y << " " << p.hi.x << "," << p.hi.y;
  }
  // The price is compared as well as the button, since it is a view with its own rectangle and
  // could cover a neighbour while the button does not.
  for (const char* other : {"buttons/hint", "buttons/multihint", "buttons/hint/price"}) {
    View* v = screenView(other);
    ASSERT_NE(v, nullptr);
    // A hidden view still has a rectangle, which would report overlaps the player cannot see. A
    // view that is absent altogether fails the assertion above instead.
    if (!v->activeInHierarchy()) continue;
    EXPECT_FALSE(button.overlaps(pixels(*v))) << other;
    EXPECT_FALSE(pixels(hint->priceText->view()).overlaps(pixels(*v))) << other;
  }
  save("meaning_hint_button_540x960.png");

  hint->press();
  run(0.8);
  auto* card = dynamic_cast<meaningHintCard*>(tanchuang::nowPopup());
  ASSERT_NE(card, nullptr);
  ASSERT_NE(hint->mark(), nullptr);
  const Box cardBox = pixels(card->view());
  EXPECT_TRUE(onScreen(cardBox));
  // Containment is tested in pixels against the card's own box, edges included, so a label that
  // spills off the card fails even when it is still on the screen.
  for (Text* t : {card->pattern, card->partText, card->meaningText}) {
    const Box b = pixels(t->view());
    EXPECT_TRUE(b.lo.x >= cardBox.lo.x && b.hi.x <= cardBox.hi.x && b.lo.y >= cardBox.lo.y &&
                b.hi.y <= cardBox.hi.y);
  }
  EXPECT_FALSE(card->meaningText->text().empty());
  save("meaning_hint_card_540x960.png");
}

}  // namespace
}  // namespace lantern::testing
