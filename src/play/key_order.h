#pragma once
// The order of the wheel's keys, kept with the level in play: a shuffle or a key carried to
// another slot is saved under "KeyOrder1_0", and the level set up again (a restart, a resume)
// puts its keys back where they were.
//
// The record is "LEVEL;LETTERS;S0,S1,..": the level index, the wheel's letters in key order
// (as the level line gives them) and, for each key in that order, the index of its slot round
// the circle. A record of another level or other letters is not this level's and is ignored; a
// broken one is logged and ignored, and the keys take a fresh shuffle.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class GameScene;

struct KeyOrder {
  static constexpr const char* kKey = "KeyOrder1_0";

  static std::string record(int level, const std::vector<std::string>& letters,
                            const std::vector<int>& slots);
  // The slot of each key, when `text` is a whole record of this level and these letters whose
  // slots are each of 0..n-1 once.
  static std::optional<std::vector<int>> parse(std::string_view text, int level,
                                               const std::vector<std::string>& letters);

  // Saves where the scene's keys are now (their slots), for the current level.
  static void save(const GameScene& scene);
  // The saved slots of the current level's keys, if any.
  static std::optional<std::vector<int>> saved(const std::vector<std::string>& letters);
};

}  // namespace lantern
