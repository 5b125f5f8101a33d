#pragma once
// What a scenario acts on: the running game, seen through a few questions and inputs. The real
// host (EngineScenarioHost) answers them from the engine, the screen manager and the input system;
// tests of the scenario language answer them from a small fake, so no window or engine is needed.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace lantern {

struct KeyPress;

// A view found by path from the current screen's root.
struct ScenarioView {
  bool activeSelf = false;
  bool activeInHierarchy = false;   // itself and every parent active: what the player can see
  std::optional<std::string> text;  // the text of its text component, when it has one
  Vec2 centre;                      // world position of its rectangle's centre, canvas units
};

// One line of a printed view tree, in depth-first drawing order.
struct ScenarioTreeLine {
  int depth = 0;  // 0 for the view the tree starts at
  std::string name;
  bool activeSelf = false;
  std::optional<std::string> text;
};

class ScenarioHost {
 public:
  virtual ~ScenarioHost() = default;

  // Loads the start screen; called once, before the first command that needs the game. False
  // when no screen could be opened (the script cannot run against nothing).
  virtual bool startGame() = 0;
  // Steps the clock by `seconds` and runs one frame. False once the game has asked to quit.
  virtual bool frame(double seconds) = 0;

  virtual std::optional<ScenarioView> findView(std::string_view path) = 0;
  // Empty when there is no view at the path.
  virtual std::vector<ScenarioTreeLine> tree(std::string_view path) = 0;
  virtual std::string screenName() = 0;

  // Pointer input in canvas world units (origin at the canvas centre, y up); seen next frame.
  virtual void pointerDown(Vec2 position) = 0;
  virtual void pointerMove(Vec2 position) = 0;
  virtual void pointerUp() = 0;
  virtual void backKey() = 0;
  // A keyboard key, seen next frame.
  virtual void keyPress(const KeyPress& key) = 0;
  virtual void pauseApp(bool paused) = 0;

  // Writes the current frame as a PNG. False with the cause in *error when it cannot.
  virtual bool screenshot(const std::filesystem::path& file, std::string* error) = 0;
};

}  // namespace lantern
