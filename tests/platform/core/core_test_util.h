#pragma once
// Shared fixture of the core tests: an engine on a fake clock, and a component that writes every
// hook it receives into a log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace lantern::testing {

class EngineTest : public ::testing::Test {
 protected:
  // One frame, `dt` seconds after the previous one.
  void step(double dt = 0.1) {
    clock.step(dt);
    engine.frame();
  }
  std::string logText() const {
    std::string out;
    for (const std::string& s : log) out += (out.empty() ? "" : " ") + s;
    return out;
  }
  std::string takeLog() {
    std::string out = logText();
    log.clear();
    return out;
  }

  // Declared before the engine: its teardown still calls hooks that write here.
  std::vector<std::string> log;
  FakeClock clock;
  Engine engine{clock};
};

class Recorder : public Component {
 public:
  Recorder(std::string tag, std::vector<std::string>& log) : tag_(std::move(tag)), log_(log) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override {
    if (recordFixed) note("fixed");
  }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void onApplicationPause(bool paused) override { note(paused ? "paused" : "resumed"); }
  void onApplicationFocus(bool focused) override { note(focused ? "focused" : "unfocused"); }

  bool recordFixed = false;

 protected:
  void note(const char* hook) { log_.push_back(tag_ + "." + hook); }
  std::string tag_;
  std::vector<std::string>& log_;
};

}  // namespace lantern::testing
