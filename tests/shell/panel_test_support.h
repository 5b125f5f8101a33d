#pragma once
// A headless screen for panel tests: fake clock, engine with a tween runner, input, templates,
// screens, an in-memory store, and a "Canvas" with a background and an inactive full-screen
// "MaskPanel" (what a real screen template carries). Panel templates are written into a resource
// folder of the test's own, or read from the shipped assets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/game_components.h"
#include "shell/home/theme_start.h"
#include "platform/anim/tween_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/screens.h"
#include "platform/ui/templates.h"
#include "shell/play_sound.h"
#include "shell/pre_loading.h"
#include "shell/sound_players.h"
#include "shell/tanchuang.h"
#include "state/share_class.h"
#include "state/share_event.h"

namespace lantern::testing {

// A panel that records what the framework asks of it. With hideMask its callback hides the mask
// (the last panel on the mask does that); otherwise it hides only itself.
class ProbePanel : public tanchuang {
 public:
  bool hideMask = true;
  // closeFreesScreen(): its callback only lowers the mask.
  bool freesScreen = false;
  int tybacks = 0;
  int callbacks = 0;

  void tyback() override {
    tanchuang::tyback();
    ++tybacks;
    backAction(view(), 0);
  }
  bool closeFreesScreen() const override { return freesScreen; }
  void callback() override {
    ++callbacks;
    if (hideMask) {
      ShareEvent::MaskPanelset(false);
    } else {
      view().setActive(false);
    }
  }
};

class PanelTest : public ::testing::Test {
 protected:
  // `resourceRoot` empty: a temp folder the test writes its templates into.
  explicit PanelTest(std::filesystem::path resourceRoot = {}) {
    static std::atomic<int> serial{0};
    if (resourceRoot.empty()) {
      dir_ = std::filesystem::temp_directory_path() /
             ("shell_panels_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
      std::filesystem::create_directories(dir_ / "Prefabs" / "theme");
      resourceRoot = dir_;
    }
    resources_ = std::make_unique<Resources>(resourceRoot);
    Engine::resetStatics();
    PlaySound::Psound.played.clear();
    registerGameComponents(registry_);
    registry_.add<ProbePanel>("ProbePanel")
        .field("hideMask", &ProbePanel::hideMask)
        .field("freesScreen", &ProbePanel::freesScreen)
        .field("clearflag", &ProbePanel::clearflag);
    templates_ = std::make_unique<TemplateLibrary>(*resources_, registry_, nullptr);
    engine_ = std::make_unique<Engine>(clock_);
    runner_ = std::make_unique<TweenRunner>(*engine_);
    input_ = std::make_unique<InputSystem>(*engine_);
    screens_ = std::make_unique<ScreenManager>(*engine_, *templates_);
    prefs_ = Preferences::inMemory();

    Platform& p = platform();
    p = Platform{};
    p.engine = engine_.get();
    p.prefs = prefs_.get();
    p.resources = resources_.get();
    p.templates = templates_.get();
    p.screens = screens_.get();
    p.input = input_.get();
    resetGraphicsAssets(resources_.get());

    canvas_ = &engine_->root().createChild("Canvas");
    canvas_->rect().setAnchors({0, 0}, {1, 1});
    canvas_->rect().setSizeDelta({0, 0});
    View& background = canvas_->createChild("background");
    stretch(background);
    background.addComponent<Image>().setColor(Color::rgba8(40, 90, 60));
    mask_ = &canvas_->createChild("MaskPanel");
    stretch(*mask_);
    mask_->addComponent<Image>().setColor(Color::rgba8(0, 0, 0, 160));
    mask_->setActive(false);
    frame();
  }

  ~PanelTest() override {
    screens_.reset();
    input_.reset();
    runner_.reset();
    engine_.reset();
    templates_.reset();
    Engine::resetStatics();
    resetGraphicsAssets();
    platform() = Platform{};
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  static void stretch(View& v) {
    v.rect().setAnchors({0, 0}, {1, 1});
    v.rect().setSizeDelta({0, 0});
  }

  // A panel template "Theme_<name>" with a ProbePanel on its root and a close child.
  void writePanel(const std::string& name, const std::string& probeFields = "{}") {
    writeFile("Prefabs/theme/Theme_" + name + ".json", R"({"name": "Theme_)" + name +
                                                           R"(", "rect": {"sizeDelta": [800, 1000]},
                 "components": [{"type": "Image", "fields": {"color": "#F3E6C4"}},
                                {"type": "ProbePanel", "fields": )" +
                                                           probeFields + R"(}],
                 "children": [{"name": "close"}]})");
  }
  void writeFile(const std::string& relative, const std::string& text) {
    const std::filesystem::path file = dir_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

  // One frame after `seconds` of fake time.
  void frame(double seconds = 1.0 / 60) {
    clock_.step(seconds);
    engine_->frame();
  }
  // Frames of `step` seconds until `seconds` have passed.
  void run(double seconds, double step = 0.05) {
    const int n = static_cast<int>(seconds / step + 0.5);
    for (int i = 0; i < n; ++i) frame(step);
  }
  // Frames until the preloader has nothing under way (background parses are real threads), at
  // most a few wall-clock seconds.
  bool runUntilLoaded() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      frame();
      if (PreLoading::instance()->isLoadOver()) return true;
      std::this_thread::yield();
    }
    return false;
  }

  static float scaleOf(const View* v) { return v ? v->rect().localScale().x : -1; }
  ProbePanel* probe(View* v) { return v ? v->getComponent<ProbePanel>() : nullptr; }
  int panelsUnderMask() const { return mask_->childCount(); }

  std::filesystem::path dir_;
  std::unique_ptr<Resources> resources_;
  ComponentRegistry registry_;
  std::unique_ptr<TemplateLibrary> templates_;
  FakeClock clock_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<TweenRunner> runner_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<ScreenManager> screens_;
  std::unique_ptr<Preferences> prefs_;
  View* canvas_ = nullptr;
  View* mask_ = nullptr;
};

}  // namespace lantern::testing
