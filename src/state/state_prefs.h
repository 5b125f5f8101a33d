#pragma once
// The preferences store the game's static classes use: platform().prefs. Start-up sets it before
// anything reads a key; should it still be missing, a store in memory for this run stands in (and
// the log says so once), so nothing crashes and nothing pretends to be saved for good.
//
// Saved values are outside input: a key may hold another type, or a number no version of the game
// ever wrote. savedInt tells a usable int from one that is not there, and countUp keeps a counter
// read from the store from wrapping around.
#include <climits>
#include <optional>
#include <string_view>

namespace lantern {

class Preferences;

Preferences& statePrefs();

// The int stored under key, or nullopt when the key is absent or holds another type.
std::optional<int> savedInt(std::string_view key);

// A saved counter plus n, held at INT_MIN / INT_MAX instead of wrapping.
constexpr int countUp(int a, int b) {
  long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

}  // namespace lantern
