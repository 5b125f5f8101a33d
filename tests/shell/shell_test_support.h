#pragma once
// A clean process for each shell test: an engine on a fake clock with a tween runner, an
// in-memory preferences store, silent audio that writes down what it would play, a resource
// folder of the test's own (or the shipped assets), and every static back at its start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/anim/tween_runner.h"
#include "platform/audio/audio.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"

namespace lantern::testing {

class ShellTest : public ::testing::Test {
 public:
  void SetUp() override {
    static std::atomic<int> serial{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("shell_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(dir_);
    prefs_ = Preferences::inMemory();
    engine_ = std::make_unique<Engine>(clock_);
    tweens_ = std::make_unique<TweenRunner>(*engine_);
    platform() = Platform{};
    platform().engine = engine_.get();
    platform().prefs = prefs_.get();
    platform().audio = &audio_;
    useResources(dir_);
    Engine::resetStatics();
  }

  void TearDown() override {
    Engine::resetStatics();
    tweens_.reset();
    engine_.reset();
    resetGraphicsAssets();
    platform() = Platform{};
    std::filesystem::remove_all(dir_);
  }

  // Reads resources from `root` from now on (pictures too).
  void useResources(const std::filesystem::path& root) {
    resources_ = std::make_unique<Resources>(root);
    platform().resources = resources_.get();
    resetGraphicsAssets(resources_.get());
  }
  void useShippedAssets() { useResources(defaultResourceRoot()); }

  // Writes a file under the test's resource folder.
  void writeFile(const std::string& relative, const std::string& text) {
    std::filesystem::path file = dir_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // Advances the fake clock and runs one frame.
  void frame(double seconds = 1.0 / 60) {
    clock_.step(seconds);
    engine_->frame();
  }

 protected:
  std::filesystem::path dir_;
  FakeClock clock_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<TweenRunner> tweens_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<Resources> resources_;
  NullAudio audio_;
};

}  // namespace lantern::testing
