#pragma once
// The scenario host of a real run: paths are looked up from the current screen's root, input goes
// through the input system, frames run on the run's fake clock.
#include "app/scenario_host.h"

namespace lantern {

class GameRun;
class View;

class EngineScenarioHost : public ScenarioHost {
 public:
  explicit EngineScenarioHost(GameRun& run) : run_(run) {}

  bool startGame() override;
  bool frame(double seconds) override;
  std::optional<ScenarioView> findView(std::string_view path) override;
  std::vector<ScenarioTreeLine> tree(std::string_view path) override;
  std::string screenName() override;
  void pointerDown(Vec2 position) override;
  void pointerMove(Vec2 position) override;
  void pointerUp() override;
  void backKey() override;
  void keyPress(const KeyPress& key) override;
  void pauseApp(bool paused) override;
  bool screenshot(const std::filesystem::path& file, std::string* error) override;

 private:
  View* lookUp(std::string_view path);

  GameRun& run_;
  Vec2 pointer_{};
  bool held_ = false;
};

}  // namespace lantern
