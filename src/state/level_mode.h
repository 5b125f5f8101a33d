#pragma once
// The level screen plays the normal levels, one after another, or a puzzle of its own kind (the
// daily puzzle). A puzzle of its own kind is a shipped level played under different books: it
// keeps its in-level record, its bonus words, its key tool and its letter hint under keys of its
// own, never moves "NowLevel" or "FinishLevel", reveals no Bible letters and asks for no level-end
// ad. Whoever opens such a puzzle sets the mode before the level screen sets the level up; the
// level screen drops it when it goes.
//
// The keys below are the ones the level screen's parts write while a level is played; each asks
// here which key is in force.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

struct LevelMode {
  // Tells one opening of the mode from the next, so a level screen that goes drops only the
  // mode it played (see setLevelMode).
  int serial = 0;
  // The shipped level played (zero-based).
  int level = 0;
  // The title above the board.
  std::string title;
  std::string recordKey;
  std::string bonusWordsKey;
  std::string keyToolKey;
  std::string letterHintKey;
  std::string keyOrderKey;
  // The last word was found: the puzzle's books (called where a normal level would record its
  // completion, before the cells have filled).
  std::function<void(const std::vector<std::string>& found)> solved;
  // The cells have filled and the keys vanished: what comes instead of the level-complete panel.
  std::function<void()> finished;
};

// The mode in force, or none while the normal levels are played.
std::optional<LevelMode>& levelMode();
inline bool inLevelMode() { return levelMode().has_value(); }
// Puts `mode` in force with a fresh serial, which it returns.
int setLevelMode(LevelMode mode);
// Drops the mode when it is still the one with `serial` (a level screen that goes).
void dropLevelMode(int serial);

// The in-level record of the level in play ("FinishWord" of the language, or the mode's).
std::string levelRecordKey();
// The bonus words found in the level in play ("ExtraWord" of the language, or the mode's).
std::string levelBonusWordsKey();
// The level the key tool was bought for ("KeyNumLevel1_0", or the mode's).
std::string levelKeyToolKey();
// The level the letter hint was used on ("MulHintLevel1_0", or the mode's).
std::string levelLetterHintKey();
// The wheel's order as the player left it ("KeyOrder1_0", or the mode's).
std::string levelKeyOrderKey();

}  // namespace lantern
