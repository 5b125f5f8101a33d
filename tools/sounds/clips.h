#pragma once
// The game's sound effects and music, each made by one function.
#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace sounds {

struct Clip {
  std::string name;  // file name without extension, under Sounds/
  std::function<Buffer()> make;
};

// Every effect, in sound-number order (0 click ... 16 the longest praise).
std::vector<Clip> effectClips();

// The background loop, "bgm_lantern".
Buffer musicLoop();

}  // namespace sounds
