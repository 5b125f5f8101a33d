/*
 * Registers the daily components and fills the hooks through which the home screen, the puzzle and
 * the reminders reach them.
 */
#include "daily/daily_components.h"

#include "daily/daily_calendar.h"
#include "daily/daily_card.h"
#include "daily/daily_puzzle.h"
#include "platform/ui/component_registry.h"
#include "shell/home/theme_start.h"
#include "shell/tuisong.h"

namespace lantern {

void registerDailyComponents(ComponentRegistry& registry) {
  dailyCard::registerType(registry);
  dailyCalendar::registerType(registry);
}

void wireDaily() {
  Theme_start::sideButtons["daily"] = [] {
    if (DailyPuzzle::solvedOn(DailyPuzzle::today())) {
      dailyCard::Open();
    } else {
      DailyPuzzle::play();
    }
  };
  // The dot needs an unsolved day and a level to play; todayLevel() is -1 when the pool is empty.
  Theme_start::sideButtonDots["daily"] = [] {
    return !DailyPuzzle::solvedOn(DailyPuzzle::today()) && DailyPuzzle::todayLevel() >= 0;
  };
  // Lets the puzzle code open the card without including it.
  DailyPuzzle::openCard = [] { dailyCard::Open(); };
  tuisong::moreReminders = [] { DailyPuzzle::remind(); };
}

}  // namespace lantern
