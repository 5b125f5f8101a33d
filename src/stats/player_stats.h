#pragma once
// The player's statistics: what the saved progress tells (levels, pages and chapters read, the
// daily streak, the time played) and counters kept from the moment this version first ran
// (words, bonus words, hints, letter hints, key tools, meanings, coins in and out, days played).
// A player who had coins before the counters began is counted as having earned them.
//
// PlayerStats listens to the game's deeds (state/play_record.h) from start() to the end of the
// run and keeps each counter in the preferences store at once, so a kill loses nothing. After
// every deed the achievements are looked at (achievements.h).
//
// Counter keys (ints): "StatsWords", "StatsBonusWords", "StatsHints", "StatsLetterHints",
// "StatsKeyTools", "StatsMeanings", "StatsCoinsEarned", "StatsCoinsSpent", "StatsDaysPlayed",
// "StatsLastDay" (the last day counted as played), "StatsNoHintLevels" (levels finished without a
// hint or a letter hint), "StatsLevelHinted" (the last normal level a hint was used on), and
// "StatsStarted" (present once the counters began).
#include <functional>
#include <string>

#include "platform/core/event_list.h"
#include <utility>
#include <vector>

namespace lantern {

class PlayerStats {
 public:
  // The figures, in the order the panel and the scenario command show them.
  struct Figure {
    std::string key;  // "levels", "bonus_words", ...
    long long value = 0;
  };
  static std::vector<Figure> figures();
  // One figure by its key (0 for an unknown key); from the snapshot while one is held.
  static long long figure(const std::string& key);
  // Holds the figures as they are now for the scope's lifetime: a look at every achievement
  // reads the saved state once, not once per achievement.
  class Snapshot {
   public:
    Snapshot();
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

   private:
    std::vector<Figure> figures_;
    const std::vector<Figure>* outer_;
  };

  // Figures read from the saved progress.
  static int levelsSolved();
  static int pagesCompleted();
  static int chaptersCompleted();
  // Every chapter of the book whose titles start with `book` (e.g. "Genesis") is read.
  static bool bookCompleted(const std::string& book);

  // Begins the counters for this folder (once) and counts today as a day played; then listens
  // to the deeds until stop(). Safe to call again (it starts once).
  static void start();
  static void stop();
  // Today as a day played (also called by start).
  static void countDay();

  // The text key of a figure's label on the panel ("StatsLevels" ...).
  static std::string labelKey(const std::string& key);
  // A figure as the panel shows it ("1 h 05 min" for the time played).
  static std::string shown(const Figure& f);

 private:
  static void add(const char* key, int n);
  template <class... Args, class F>
  static void listen(EventList<Args...>& list, F callback) {
    const SubscriptionId id = list.subscribe(std::move(callback));
    subscriptions_.push_back([&list, id] { list.unsubscribe(id); });
  }
  static inline bool listening_ = false;
  static inline const std::vector<Figure>* snapshot_ = nullptr;
  // How to leave each list listened to.
  static inline std::vector<std::function<void()>> subscriptions_;
};

}  // namespace lantern
