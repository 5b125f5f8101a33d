/*
 * Keeps the player's counters in the preferences and works out the other figures from saved
 * progress when asked. start counts the day and subscribes to the PlayRecord events; their
 * handlers update the counters and then run Achievements::check, which reads the results back
 * through figure. A Snapshot freezes the figures for such a pass, and stop ends the subscriptions
 * without touching what is saved.
 */
#include "stats/player_stats.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "analytics/record_activetime.h"
#include "bible/read_bible.h"
#include "daily/daily_puzzle.h"
#include "platform/core/engine.h"
#include "platform/store/preferences.h"
#include "shell/language_service.h"
#include "state/level_mode.h"
#include "state/play_record.h"
#include "state/share_class.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"
#include "stats/achievements.h"

namespace lantern {

namespace {

// These names are the save format: a renamed key reads as absent, so its count starts again from
// 0.
constexpr const char* kWords = "StatsWords";
constexpr const char* kBonusWords = "StatsBonusWords";
constexpr const char* kHints = "StatsHints";
constexpr const char* kLetterHints = "StatsLetterHints";
constexpr const char* kKeyTools = "StatsKeyTools";
constexpr const char* kMeanings = "StatsMeanings";
constexpr const char* kCoinsEarned = "StatsCoinsEarned";
constexpr const char* kCoinsSpent = "StatsCoinsSpent";
constexpr const char* kDaysPlayed = "StatsDaysPlayed";
constexpr const char* kLastDay = "StatsLastDay";
constexpr const char* kNoHintLevels = "StatsNoHintLevels";
// Holds a level number, not a flag: the last normal level on which a hint was used.
constexpr const char* kLevelHinted = "StatsLevelHinted";
constexpr const char* kStarted = "StatsStarted";

// A saved counter; 0 when absent, of another type or negative (logged once per key).
int counter(const char* key) {
  const std::optional<int> v = savedInt(key);
  if (v && *v >= 0) return *v;
  if (statePrefs().hasKey(key)) {
    static std::vector<std::string> logged;
    if (std::find(logged.begin(), logged.end(), key) == logged.end()) {
      logged.push_back(key);
      spdlog::warn("[PlayerStats]: \"{}\" is no count; it reads as 0", key);
    }
  }
  return 0;
}

int finished() { return std::max(0, statePrefs().getInt(ShareClass::FINISHNUM())); }

// A hint on a normal level marks that level as hinted (a daily puzzle's hints do not).
void markHinted() {
  if (!inLevelMode() && ShareClass::level >= 0) statePrefs().setInt(kLevelHinted, ShareClass::level);
}

const bool kResetWithEngine = [] {
  Engine::onReset([] { PlayerStats::stop(); });
  return true;
}();

}  // namespace

int PlayerStats::levelsSolved() { return finished(); }

// A page is complete when its last level is below the number finished, as levels count from 0:
// with 5 finished, a page ending at level 4 counts and one ending at 5 does not.
int PlayerStats::pagesCompleted() {
  const int done = finished();
  int pages = 0;
  for (int last : ReadBible::SectionOfLevel) {
    if (last < done) ++pages;
  }
  return pages;
}

int PlayerStats::chaptersCompleted() {
  const int done = finished();
  int chapters = 0;
  for (const auto& [title, node] : ReadBible::SectionDic()) {
    if (node.lineCount > 0 && node.endLevel < done) ++chapters;
  }
  return chapters;
}

// The space after the book name keeps a longer name with the same beginning from matching. A book
// with no matching title is not complete, and one unfinished chapter settles the answer.
bool PlayerStats::bookCompleted(const std::string& book) {
  const int done = finished();
  bool any = false;
  for (const auto& [title, node] : ReadBible::SectionDic()) {
    if (title.rfind(book + " ", 0) != 0) continue;
    any = true;
    if (node.lineCount <= 0 || node.endLevel >= done) return false;
  }
  return any;
}

std::vector<PlayerStats::Figure> PlayerStats::figures() {
  const long today = DailyPuzzle::today();
  return {
      {"levels", levelsSolved()},
      {"words", counter(kWords)},
      {"bonus_words", counter(kBonusWords)},
      {"hints", counter(kHints)},
      {"letter_hints", counter(kLetterHints)},
      {"key_tools", counter(kKeyTools)},
      {"meanings", counter(kMeanings)},
      {"coins_earned", counter(kCoinsEarned)},
      {"coins_spent", counter(kCoinsSpent)},
      {"pages", pagesCompleted()},
      {"chapters", chaptersCompleted()},
      {"days_played", counter(kDaysPlayed)},
      {"daily_streak", DailyPuzzle::streakOn(today)},
      {"daily_best", DailyPuzzle::best()},
      {"no_hint_levels", counter(kNoHintLevels)},
      {"time_played", std::max(0, statePrefs().getInt(RecordActivetime::kKey))},
  };
}

// Works out the figures once and makes figure read them until destruction. The previous snapshot
// is remembered so that nested ones can restore it, which needs them destroyed in reverse order.
PlayerStats::Snapshot::Snapshot() : figures_(figures()), outer_(snapshot_) { snapshot_ = &figures_; }

PlayerStats::Snapshot::~Snapshot() { snapshot_ = outer_; }

long long PlayerStats::figure(const std::string& key) {
  if (snapshot_) {
    for (const Figure& f : *snapshot_) {
      if (f.key == key) return f.value;
    }
    return 0;
  }
  for (const Figure& f : figures()) {
    if (f.key == key) return f.value;
  }
  return 0;
}

void PlayerStats::add(const char* key, int n) {
  statePrefs().setInt(key, countUp(counter(key), n));
}

void PlayerStats::countDay() {
  const long today = WallClock::dayNumber(WallClock::now());
  const std::optional<int> last = savedInt(kLastDay);
  // A clock set back does not count days twice: with day 100 saved, day 99 returns here and day
  // 101 counts.
  if (last && *last >= today) return;
  Preferences& prefs = statePrefs();
  Preferences::Batch batch(prefs);
  prefs.setInt(kLastDay, static_cast<int>(today));
  add(kDaysPlayed, 1);
}

void PlayerStats::start() {
  Preferences& prefs = statePrefs();
  if (!prefs.hasKey(kStarted)) {
    // The coins a player already has were earned before anything was counted.
    Preferences::Batch batch(prefs);
    prefs.setInt(kStarted, 1);
    if (!prefs.hasKey(kCoinsEarned)) prefs.setInt(kCoinsEarned, std::max(0, prefs.getInt("TotalCoin")));
  }
  countDay();
  // A second start still counts a new day but must not subscribe again, or each event would be
  // counted double.
  if (listening_) return;
  listening_ = true;
  // The count goes up before the check, so the check sees the event that triggered it.
  auto counted = [](const char* key) {
    return [key] {
      add(key, 1);
      Achievements::check();
    };
  };
  listen(PlayRecord::wordFound, counted(kWords));
  listen(PlayRecord::bonusWordFound, counted(kBonusWords));
  listen(PlayRecord::hintUsed, [] {
    markHinted();
    add(kHints, 1);
    Achievements::check();
  });
  listen(PlayRecord::letterHintUsed, [] {
    markHinted();
    add(kLetterHints, 1);
    Achievements::check();
  });
  listen(PlayRecord::keyToolBought, counted(kKeyTools));
  listen(PlayRecord::meaningRead, counted(kMeanings));
  listen(PlayRecord::coinsChanged, std::function<void(int)>([](int n) {
    if (n > 0) add(kCoinsEarned, n);
    // INT_MIN has no positive int counterpart, so negating it would overflow.
    if (n < 0) add(kCoinsSpent, n == INT_MIN ? INT_MAX : -n);
    Achievements::check();
  }));
  listen(PlayRecord::levelSolved, std::function<void(int)>([](int level) {
    const std::optional<int> hinted = savedInt(kLevelHinted);
    // After a hint on level 7, solving 7 adds nothing, while solving 8 without one adds 1.
    if (!hinted || *hinted != level) add(kNoHintLevels, 1);
    Achievements::check();
  }));
  listen(PlayRecord::dailySolved, [] { Achievements::check(); });
  // Picks up what is already due from saved progress or the day just counted.
  Achievements::check();
}

// Runs each stored unsubscriber, then clears the flag so that start can subscribe again.
void PlayerStats::stop() {
  for (auto& drop : subscriptions_) drop();
  subscriptions_.clear();
  listening_ = false;
}

// Turns a figure key into a text key: "bonus_words" gives "StatsBonusWords". Each word must start
// with a lowercase letter, because the change to upper case is plain arithmetic.
std::string PlayerStats::labelKey(const std::string& key) {
  std::string out = "Stats";
  bool upper = true;
  for (char c : key) {
    if (c == '_') {
      upper = true;
      continue;
    }
    out += upper ? static_cast<char>(c - 'a' + 'A') : c;
    upper = false;
  }
  return out;
}

std::string PlayerStats::shown(const Figure& f) {
  if (f.key == "time_played") {
    // Whole minutes, rounded down: 3725 seconds is 62 minutes, shown as "1 h 02 min".
    const long long minutes = f.value / 60;
    if (minutes < 60) return fmt::format("{} min", minutes);
    return fmt::format("{} h {:02} min", minutes / 60, minutes % 60);
  }
  return std::to_string(f.value);
}

}  // namespace lantern
