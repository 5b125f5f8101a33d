/*
 * Fills the completion card from saved progress and pays the coins still owed as it starts.
 * start() takes the streak, best streak and debt from DailyPuzzle, then hands the coins to the
 * counter on screen or straight to the wallet and clears the debt. ok() and calendar() record
 * which way the player leaves in toCalendar_, and callback() reads it to open the calendar or
 * finish.
 */
#include "daily/daily_card.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "bible/read_bible.h"
#include "daily/daily_calendar.h"
#include "daily/daily_puzzle.h"
#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/screens.h"
#include "rewards/scjinbi.h"
#include "shell/home_screen.h"
#include "shell/language_service.h"
#include "shell/play_sound.h"
#include "state/level_mode.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {

// The same key as in daily_puzzle.cpp, where recordSolved() adds to it; the two spellings must
// stay equal or a paid debt would remain on record.
constexpr const char* kOwedKey = "DailyRewardOwed";

std::string cardText(const char* key, const char* fallback) {
  return LanguageService::Instance().GetStringByKey(key, fallback);
}

}  // namespace

View* dailyCard::Open() { return CreatPrefabsForName(kTemplateName, 0, true); }

std::string dailyCard::verseOfDay(long day) {
  const std::size_t read = ReadBible::readPages();
  if (read == 0) return "";
  // The start depends on the day and the number of read pages. With 10 pages, day 3 starts at
  // 23757 % 10 = 7 and day 4 at 6. Negative days count as 0.
  const std::size_t start = static_cast<std::size_t>(std::max(0L, day)) * 7919 % read;
  for (std::size_t k = 0; k < read; ++k) {
    // Pages that give no quote are passed over in order, wrapping at the end, so each read page is
    // tried once at most.
    std::string quoted = ReadBible::quotedVerse((start + k) % read, 240);
    if (!quoted.empty()) return quoted;
  }
  return "";
}

void dailyCard::awake() {
  single.reset(this);
  Weak<dailyCard> self(this);
  if (okButton) okButton->onClick.subscribe([self] {
    if (auto* c = self.get()) c->ok();
  });
  if (calendarButton) calendarButton->onClick.subscribe([self] {
    if (auto* c = self.get()) c->calendar();
  });
}

void dailyCard::start() {
  const long day = inLevelMode() && DailyPuzzle::modeDay() >= 0 ? DailyPuzzle::modeDay() : DailyPuzzle::today();
  // A puzzle finished after midnight belongs to yesterday, but its streak is judged from today,
  // where a solve yesterday still counts.
  const int streak = DailyPuzzle::streakOn(std::max(day, DailyPuzzle::today()));
  if (streakText) {
    const std::string line = streak == 1 ? cardText("DailyStreakOne", "Streak: {0} day")
                                         : cardText("DailyStreak", "Streak: {0} days in a row");
    streakText->setText(fmt::format(fmt::runtime(line), streak));
  }
  if (bestText) bestText->setText(fmt::format(fmt::runtime(cardText("DailyBest", "Best streak: {0}")), DailyPuzzle::best()));
  if (verseText) verseText->setText(verseOfDay(day));
  const int owed = DailyPuzzle::rewardOwed();
  if (coinText) coinText->setText(owed > 0 ? fmt::format("+{}", owed) : cardText("DailyDone", "Solved"));
  if (owed <= 0) return;
  scjinbi* counter = scjinbi::single.get();
  Preferences& prefs = statePrefs();
  // The batch spans both the payment and the deletion of the debt, so the two must stay inside its
  // scope.
  Preferences::Batch batch(prefs);
  if (counter) {
    counter->addcoin(owed, coinIcon ? coinIcon : &view(), 0.3, false);
  } else {
    // No counter on this screen: the coins go straight into the wallet.
    scjinbi::deposit(owed);
    spdlog::warn("[dailyCard]: no coin counter on screen; {} coins stored directly", owed);
  }
  prefs.deleteKey(kOwedKey);
  paid_ = owed;
}

void dailyCard::onDestroy() {
  if (single.get() == this) single.reset();
}

void dailyCard::ok() {
  PlaySound::Psound.playsound(0);
  // Set before backAction because callback() chooses its route by this flag.
  toCalendar_ = false;
  backAction(view(), 0);
}

void dailyCard::calendar() {
  PlaySound::Psound.playsound(0);
  toCalendar_ = true;
  backAction(view(), 0);
}

void dailyCard::tyback() {
  tanchuang::tyback();
  ok();
}

void dailyCard::callback() {
  if (scjinbi* counter = scjinbi::single.get()) counter->AddFast();
  view().setActive(false);
  if (toCalendar_) {
    // The mask stays up for the calendar and is lowered here only if that fails to open. Going
    // home is then left to the calendar's own callback().
    if (!dailyCalendar::Open()) ShareEvent::MaskPanelset(false);
    return;
  }
  ShareEvent::MaskPanelset(false);
  // The puzzle is done: from the level screen the way is home.
  if (inLevelMode() && HomeScreen::built) {
    if (ScreenManager* screens = platform().screens) screens->load(HomeScreen::kName);
  }
}

void dailyCard::registerType(ComponentRegistry& registry) {
  registry.add<dailyCard>("dailyCard")
      .field("streakText", &dailyCard::streakText)
      .field("bestText", &dailyCard::bestText)
      .field("verseText", &dailyCard::verseText)
      .field("coinText", &dailyCard::coinText)
      .field("coinIcon", &dailyCard::coinIcon)
      .field("calendarButton", &dailyCard::calendarButton)
      .field("okButton", &dailyCard::okButton);
}

}  // namespace lantern
