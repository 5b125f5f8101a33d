#pragma once
// What the player does, told as it happens, for whoever keeps the player's statistics and
// achievements. The parts of the game that do these things fire the events; nothing here is
// saved. Every event fires on the main thread, once per deed.
#include "platform/core/event_list.h"

namespace lantern {

struct PlayRecord {
  // A board word found by the player (a swipe, typing, or a hint's last letter); restored words
  // are not found again.
  static inline EventList<> wordFound;
  static inline EventList<> bonusWordFound;
  // A hint paid for (or taken free in its guide), and the letter hint likewise.
  static inline EventList<> hintUsed;
  static inline EventList<> letterHintUsed;
  // The key tool bought for a level.
  static inline EventList<> keyToolBought;
  // A word's meaning shown to the player.
  static inline EventList<> meaningRead;
  // Coins into the wallet (positive) or out of it (negative).
  static inline EventList<int> coinsChanged;
  // A normal level finished for the first time (its index).
  static inline EventList<int> levelSolved;
  // The daily puzzle of a day solved.
  static inline EventList<> dailySolved;

  static void reset();
};

}  // namespace lantern
