#pragma once
// A level screen's wheel built by hand for the wheel tests: a key panel with its swipe path, keys
// on given slots, the preview and the level core that the keys refresh it through, on a fake clock
// with an input system that tests feed pointers to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/tween_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/line_drawer.h"
#include "platform/platform.h"
#include "platform/ui/input.h"
#include "play/game_scene.h"
#include "play/gui_bezier_path.h"
#include "play/kthemes.h"
#include "play/xtthems.h"
#include "shell/play_sound.h"
#include "state/share_class.h"

namespace lantern::testing_wheel {

class WheelTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.05;

  void SetUp() override {
    Engine::resetStatics();
    platform() = Platform{};
    platform().engine = &engine_;
    platform().input = &input_;
    engine_.seed(11);

    View& screen = engine_.root().createChild("Game_0");
    screen.setActive(false);  // fields are filled before the components wake
    panel_ = &screen.createChild("KeyPanel");
    panel_->rect().setSize({800, 800});
    View& line = panel_->createChild("line");
    line.addComponent<LineDrawer>();
    path_ = &line.addComponent<GUIBezierPath>();
    path_->iskeyxian = true;
    path_->targetRect = panel_;

    preview_ = &screen.createChild("preview");
    preview_->rect().setLocalPosition({0, 500, 0});
    box_ = &preview_->createChild("box");
    box_->addComponent<Image>();
    xText_ = &preview_->addComponent<xtthems>();
    xText_->rect = box_;
    bonus_ = &screen.createChild("bonus");
    bonus_->rect().setLocalPosition({400, -800, 0});
    xText_->Ewposition = bonus_;

    mask_ = &screen.createChild("MaskPanel");
    mask_->addComponent<Image>();
    mask_->setActive(false);
    scene_ = &screen.addComponent<GameScene>();
    scene_->xText = xText_;
    scene_->MaskPanel = mask_;
    screen.setActive(true);
  }

  void TearDown() override {
    engine_.clearScreen();
    engine_.frame();
    Engine::resetStatics();
    platform() = Platform{};
  }

  // A themed key with letter `letter` placed at once on `slot` (panel coordinates = canvas here).
  Kthemes& addKey(const std::string& letter, Vec2 slot) {
    View& v = panel_->createChild("key" + letter);
    v.setActive(false);
    View& face = v.createChild("btn");
    Image& image = face.addComponent<Image>();
    Kthemes& key = v.addComponent<Kthemes>();
    key.btn = &image;
    key.rectposition(slot);  // shows it
    key.tvalue(letter);
    keys_.push_back(&key);
    scene_->keylist.push_back(&key);
    return key;
  }
  // Keys A, B, C, D on the four slots of a 250 wheel.
  void fourKeys() {
    const Vec2 slots[] = {{-250, 10}, {0, 260}, {250, 10}, {0, -240}};
    const char* letters[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) addKey(letters[i], slots[i]);
  }

  void frame(double dt = kFrame) {
    clock_.step(dt);
    engine_.frame();
  }
  void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  Vec2 at(const KeyParent& key) const { return canvasCentre(key.view()); }

  // The selection as letters.
  static std::string selection() {
    std::string s;
    for (const KeyParent* k : KeyParent::keys) s += k->tvalue();
    return s;
  }
  static int soundCount(int n) {
    int count = 0;
    for (int played : PlaySound::Psound.played) count += played == n;
    return count;
  }

  FakeClock clock_;
  Engine engine_{clock_};
  TweenRunner tweens_{engine_};
  InputSystem input_{engine_};
  View* panel_ = nullptr;
  View* preview_ = nullptr;
  View* box_ = nullptr;
  View* bonus_ = nullptr;
  View* mask_ = nullptr;
  GUIBezierPath* path_ = nullptr;
  xtthems* xText_ = nullptr;
  GameScene* scene_ = nullptr;
  std::vector<Kthemes*> keys_;
};

}  // namespace lantern::testing_wheel
