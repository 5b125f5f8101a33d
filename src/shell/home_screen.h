#pragma once
// The home screen "Start_0" as the level screen sees it. Until it is built the start screen is a
// title and nothing else, with no way back into a level, so nothing in a level leads there: the
// pause panel hides its Home button, and Next after the last level shows the finished-every-level
// card on the level screen instead. The home screen sets `built` when it comes; tests switch it
// on to pin the way home (the engine's reset switches it off again).
namespace lantern {

struct HomeScreen {
  static constexpr const char* kName = "Start_0";
  static inline bool built = false;
};

}  // namespace lantern
