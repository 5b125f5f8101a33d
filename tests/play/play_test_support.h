#pragma once
// A level screen in a test: a fake clock stepped 10 ms per frame (so waits of 0.3, 0.02 and 0.2 s
// land on exact frames), the engine with its tweens and input, an in-memory store, the shipped
// templates, and a screen built by hand with the level core, the pools, the preview, the toast
// and the mask. Every static starts clean.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "shell/home/theme_start.h"
#include "aids/epanl.h"
#include "aids/hintshake_p.h"
#include "platform/anim/tween_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/templates.h"
#include "play/board_components.h"
#include "play/game_scene.h"
#include "play/tishi.h"
#include "play/value_keyarry.h"
#include "play/word_parent.h"
#include "play/xs_text_p.h"
#include "shell/play_sound.h"
#include "shell/sound_players.h"
#include "state/generalfunction.h"
#include "state/share_class.h"

namespace lantern::testing {

inline constexpr double kFrame = 0.01;

class PlayTest : public ::testing::Test {
 public:
  void SetUp() override {
    Engine::resetStatics();
    platform() = Platform{};
    platform().engine = &engine_;
    platform().prefs = prefs_.get();
    platform().resources = &resources_;
    platform().templates = &templates_;
    platform().input = &input_;
    // Pictures and fonts read through this test's resources, and are dropped with them.
    resetGraphicsAssets(&resources_);
    // Every type, so the shipped panels (the pause panel) open for real: a panel that cannot be
    // built leaves nothing on the stack.
    registerGameComponents(registry_);
  }

  void TearDown() override {
    engine_.clearScreen();
    frame();
    Engine::resetStatics();
    platform() = Platform{};
    resetGraphicsAssets();
  }

  void frame() {
    clock_.step(kFrame);
    engine_.frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  // The level screen's views the judge and the board work with.
  GameScene& buildScreen() {
    View& root = engine_.root().createChild("Game_0");
    root.setActive(false);
    View& mask = root.createChild("MaskPanel");
    mask.addComponent<Image>().setColor(Color{0, 0, 0, 0.6f});
    mask.setActive(false);
    View& board = root.createChild("board");
    board.rect().setSizeDelta({1015, 1000});
    View& wordPanel = board.createChild("WordPanel");
    wordPanel.rect().setSizeDelta({1015, 1000});
    View& keyPanel = root.createChild("KeyPanel");
    View& preview = root.createChild("preview");
    View& box = preview.createChild("box");
    box.setActive(false);
    View& toastView = root.createChild("toast");
    View& toastText = toastView.createChild("text");
    View& bonus = root.createChild("bonus");
    View& ying = bonus.createChild("BonusYing");
    ying.setActive(false);

    auto& pools = root.addComponent<valueKeyarry>();
    pools.WordPanel = &wordPanel;
    pools.KeyPanel = &keyPanel;
    auto& text = preview.addComponent<xsTextP>();
    text.rect = &box;
    text.Ewposition = &bonus;
    auto& toast = toastView.addComponent<tishi>();
    toast.text = &toastText.addComponent<Text>();
    toast.group = &toastView.addComponent<CanvasGroup>();
    // The bonus panel is hidden until opened; the button it opens from is `bonus`.
    View& bonusPanel = root.createChild("BonusPanel");
    bonusPanel.setActive(false);
    epanl_ = &bonusPanel.addComponent<FakeEpanl>();
    epanl_->eBtn = &bonus;
    auto& scene = root.addComponent<CountingScene>();
    scene.MaskPanel = &mask;
    scene.xText = &text;
    scene.vkarry = &pools;
    scene.ep = epanl_;
    scene.BonusYing = &ying;
    root.setActive(true);
    scene_ = &scene;
    return scene;
  }

  // Sets up a level's board as the controller will: sorted words, one pooled cell per letter,
  // laid out and scaled in.
  void setUpBoard(std::vector<std::string> words, Vec2 area = {1015, 1000}) {
    GameScene& scene = *scene_;
    Generalfunction::cipaixu(words);
    scene.wordStr = words;
    scene.valuearr.clear();
    scene.wordLength.clear();
    for (const std::string& w : words) {
      scene.wordLength.push_back(static_cast<int>(w.size()));
      std::vector<WordParent*> cells;
      for (std::size_t i = 0; i < w.size(); ++i) {
        WordParent* cell = scene.vkarry->Getvbtn();
        EXPECT_NE(cell, nullptr);
        cell->ClearEvent();
        cell->view().rect().setLocalScale({1, 1, 1});
        cells.push_back(cell);
      }
      scene.valuearr.push_back(cells);
    }
    Generalfunction::setPanV(area);
    scene.Vsize = Generalfunction::instance().initValue(scene.valuearr);
    scene.initGame();
    scene.sucflag = false;
  }

  // A swipe released: the preview holds the word, the finger lifts.
  void release(const std::string& word) {
    scene_->xText->str = word;
    input_.pointerDown({0, -600});
    frame();
    input_.pointerUp({0, -600});
    frame();
  }

  std::vector<int> cellStates(int word) const {
    std::vector<int> out;
    for (WordParent* c : scene_->valuearr[word]) out.push_back(c->Vtype);
    return out;
  }

  RecentList<int>& sounds() { return PlaySound::Psound.played; }

  // Classifies bonus words as the test says.
  struct FakeEpanl : Epanl {
    std::vector<std::string> fresh, old;
    int containtype(const std::string& w) override {
      for (auto& f : fresh)
        if (f == w) return 1;
      for (auto& o : old)
        if (o == w) return 2;
      return 0;
    }
  };

  // The controller's completion path, counted: success opens the panel unless told an ad shows.
  struct CountingScene : GameScene {
    int successCalls = 0, panelOpens = 0, saves = 0;
    void success(bool) override {
      ++successCalls;
      startSuccesstor();
    }
    void ADfinish() override { ++panelOpens; }
    void jiluJINdu() override { ++saves; }
  };
  CountingScene& scene() { return *static_cast<CountingScene*>(scene_); }

  FakeClock clock_;
  Engine engine_{clock_};
  TweenRunner tweens_{engine_};
  InputSystem input_{engine_};
  std::unique_ptr<Preferences> prefs_ = Preferences::inMemory();
  Resources resources_{"assets/Resources"};
  ComponentRegistry registry_;
  TemplateLibrary templates_{resources_, registry_, nullptr};
  GameScene* scene_ = nullptr;
  FakeEpanl* epanl_ = nullptr;
};

}  // namespace lantern::testing
