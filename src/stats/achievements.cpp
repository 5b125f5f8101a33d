/*
 * Holds the table of achievements and decides which have been earned. Each entry carries a test
 * that reads the player statistics; check runs the tests of those without a saved day, then saves,
 * reports and queues the ones that pass. The saved day is the lasting record, while the queue of
 * notices lives in memory and is emptied by reset.
 */
#include "stats/achievements.h"

#include <spdlog/spdlog.h>

#include "analytics/flurry_manager.h"
#include "platform/core/engine.h"
#include "platform/store/preferences.h"
#include "shell/language_service.h"
#include "stats/player_stats.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"

namespace lantern {

namespace {

// Builds a test that reads the figure when it is called, not when the table is built. The lambda
// keeps only the pointer, so figure must outlive it, as a string literal does. A name PlayerStats
// does not know reads as 0 and would never reach the thresholds used here.
std::function<bool()> atLeast(const char* figure, long long n) {
  return [figure, n] { return PlayerStats::figure(figure) >= n; };
}

// The id is part of the save key, so renaming an id loses the day already saved for it.
std::string keyOf(const std::string& id) { return "Achieved_" + id; }

const bool kResetWithEngine = [] {
  Engine::onReset([] { Achievements::reset(); });
  return true;
}();

}  // namespace

// Table order is also the order in which achievements earned in the same check are queued.
const std::vector<Achievement>& Achievements::all() {
  static const std::vector<Achievement> list = {
      {"first_word", "First Light", "Find your first word", atLeast("words", 1)},
      {"words_1000", "Word Keeper", "Find 1,000 words", atLeast("words", 1000)},
      {"first_bonus", "Hidden Treasure", "Find your first bonus word", atLeast("bonus_words", 1)},
      {"bonus_100", "Treasure Jar", "Find 100 bonus words", atLeast("bonus_words", 100)},
      {"levels_10", "Ten Lanterns", "Finish 10 levels", atLeast("levels", 10)},
      {"levels_100", "A Hundred Lanterns", "Finish 100 levels", atLeast("levels", 100)},
      {"levels_1000", "A Sky of Lanterns", "Finish 1,000 levels", atLeast("levels", 1000)},
      {"no_hint", "By Your Own Light", "Finish a level without a hint", atLeast("no_hint_levels", 1)},
      {"no_hint_25", "Steady Flame", "Finish 25 levels without a hint", atLeast("no_hint_levels", 25)},
      {"first_hint", "A Helping Glow", "Use your first hint", atLeast("hints", 1)},
      {"letter_hint", "Every Letter Lit", "Use a letter hint", atLeast("letter_hints", 1)},
      {"key_tool", "Key Bearer", "Buy the key tool", atLeast("key_tools", 1)},
      {"meanings_10", "Curious Mind", "Read 10 meanings", atLeast("meanings", 10)},
      {"meanings_100", "Well Read", "Read 100 meanings", atLeast("meanings", 100)},
      {"first_page", "First Page", "Complete a page", atLeast("pages", 1)},
      {"first_chapter", "A Chapter Read", "Complete a chapter", atLeast("chapters", 1)},
      {"chapters_10", "Ten Chapters", "Complete 10 chapters", atLeast("chapters", 10)},
      {"genesis", "In the Beginning", "Complete the book of Genesis",
       [] { return PlayerStats::bookCompleted("Genesis"); }},
      {"daily_first", "Daily Lantern", "Solve a daily puzzle", atLeast("daily_best", 1)},
      {"daily_streak_7", "A Week of Light", "Keep a 7-day daily streak", atLeast("daily_best", 7)},
      {"daily_streak_30", "A Month of Light", "Keep a 30-day daily streak", atLeast("daily_best", 30)},
      {"days_7", "Faithful Friend", "Play on 7 different days", atLeast("days_played", 7)},
      {"coins_1000", "Full Purse", "Earn 1,000 coins", atLeast("coins_earned", 1000)},
  };
  return list;
}

const Achievement* Achievements::find(const std::string& id) {
  for (const Achievement& a : all()) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

// Day 0 is valid; a negative number or another type counts as not earned and is logged, while an
// absent key gives none silently.
std::optional<long> Achievements::unlockedOn(const std::string& id) {
  const std::optional<int> day = savedInt(keyOf(id));
  if (!day || *day < 0) {
    if (statePrefs().hasKey(keyOf(id)))
      spdlog::warn("[Achievements]: \"{}\" holds no day; the achievement counts as not earned", keyOf(id));
    return std::nullopt;
  }
  return *day;
}

std::vector<std::string> Achievements::check() {
  std::vector<std::string> fresh;
  const long today = WallClock::dayNumber(WallClock::now());
  // Lets the threshold tests in this pass read one set of figures instead of working them out per
  // entry; it must live until the loop ends.
  const PlayerStats::Snapshot now;
  for (const Achievement& a : all()) {
    // The saved day is looked up first, so an achievement already earned is neither tested nor
    // awarded again.
    if (unlockedOn(a.id) || !a.earned()) continue;
    statePrefs().setInt(keyOf(a.id), static_cast<int>(today));
    FlurryManager::LogEvent("Achievement", FlurryManager::GetDictionary("id", a.id));
    spdlog::info("[Achievements]: \"{}\" earned", a.id);
    pendingNotices().push_back(a.id);
    fresh.push_back(a.id);
  }
  return fresh;
}

std::vector<std::string>& Achievements::pendingNotices() {
  static std::vector<std::string> pending;
  return pending;
}

std::string Achievements::nameOf(const Achievement& a) {
  return LanguageService::Instance().GetStringByKey("Achv_" + a.id, a.name);
}

std::string Achievements::descriptionOf(const Achievement& a) {
  return LanguageService::Instance().GetStringByKey("AchvDesc_" + a.id, a.description);
}

void Achievements::reset() { pendingNotices().clear(); }

}  // namespace lantern
