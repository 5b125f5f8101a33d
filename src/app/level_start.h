#pragma once
// What the level screen needs before it opens, as long as the game starts on it: the texts, the
// first-launch keys, the sound players, the shipped strategies, the level content and the number
// of released levels. The start-up screen will take these steps over, in its own order.
namespace lantern {

class Engine;

// The level screen the game opens on; it resumes "NowLevel".
inline constexpr const char* kLevelScreen = "Game_0";

void prepareLevelStart(Engine& engine);

}  // namespace lantern
