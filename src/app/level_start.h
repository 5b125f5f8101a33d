#pragma once
// What the level screen needs before it opens when the game starts straight on it (--start
// Game_0, the tests that play levels): the texts, the first-launch keys, the sound players, then
// the configuration step (download, cache or shipped copy, which derives the strategies and reads
// the level content), then the number of released levels. The start-up screen "Splash" takes the
// same steps in its own order.
#include <functional>
#include <string>

namespace lantern {

class Engine;
struct ConfigSource;

// The level screen the game opens on; it resumes "NowLevel".
inline constexpr const char* kLevelScreen = "Game_0";

// The services the content reading and the strategies call (the Bible reader, localised texts):
// installed before any screen, whichever the game starts on.
void installStartupServices();
// The steps before the configuration: texts, first-launch keys, sound players, and the services
// the strategies read (localised texts for prompts and reminders).
void prepareLevelStart(Engine& engine);
// Starts the configuration step on a persistent view of its own; `then` runs when it is over
// (at once when there is nothing to download). Returns whether the step is already over.
bool startConfigStep(Engine& engine, const ConfigSource& source, std::function<void()> then);
// The steps after it: without an accepted configuration the content is read here and every
// shipped level is released; in any case the playable count is bounded by the levels shipped.
void finishLevelStart();
// The configuration step, for tests and the scenario: whether it is over, and where the accepted
// configuration came from ("download", "cache", "shipped", or "" for none).
bool configStepDone();
std::string configAcceptedFrom();

// The definitions read on a worker thread (a second call while one runs waits for it first), and
// the wait for them, which everything that may look a word up (the level screen) does first.
void readDictionaryInBackground();
void waitForDictionary();

// Everything at once with the configuration from the cache or the shipped copy (no download):
// what tests and tools that open the level screen directly use.
void prepareLevelStartOffline(Engine& engine);

}  // namespace lantern
