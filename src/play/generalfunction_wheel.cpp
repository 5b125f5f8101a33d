// The wheel half of Generalfunction: where the letter keys sit on their circle, and the shuffle
// that gives each key a new slot.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/platform.h"
#include "state/generalfunction.h"

namespace lantern {

void Generalfunction::InitPosition(int num, float l) {
  // A radius of 0 with the same count means "keep the circle, just shuffle it again".
  if (l != 0 || num != vnum) {
    vnum = num;
    position.clear();
    if (num > 0) position.reserve(static_cast<std::size_t>(num));
    // Odd counts start at the top, even counts at the left, so the wheel looks balanced either way.
    const double start = num % 2 == 1 ? 0.0 : -std::numbers::pi / 2;
    for (int i = 0; i < num; ++i) {
      const double theta = start + 2 * std::numbers::pi * i / num;
      position.push_back(Vec2{static_cast<float>(l * std::sin(theta)),
                              static_cast<float>(l * std::cos(theta) + 10)});
    }
    slots = position;
  }
  suiji();
}

int Generalfunction::slotIndex(Vec2 p) const {
  int best = -1;
  float bestD = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const float dx = slots[i].x - p.x, dy = slots[i].y - p.y;
    const float d = dx * dx + dy * dy;
    if (best < 0 || d < bestD) {
      best = static_cast<int>(i);
      bestD = d;
    }
  }
  return best;
}

void Generalfunction::suiji() {
  Engine* engine = platform().engine;
  if (!engine) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      spdlog::warn("[Generalfunction.suiji]: no engine, the wheel slots keep their order");
    }
    return;
  }
  // Each pass takes one slot from the not-yet-drawn front part and moves it to the back.
  const int count = std::min(vnum, static_cast<int>(position.size()));
  for (int m = count; m >= 1; --m) {
    const int pick = engine->randomRange(0, m);
    const Vec2 slot = position[static_cast<std::size_t>(pick)];
    position.erase(position.begin() + pick);
    position.push_back(slot);
  }
}

}  // namespace lantern
