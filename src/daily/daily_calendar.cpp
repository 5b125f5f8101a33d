/*
 * Keeps a year and month as its state and redraws the whole grid from saved puzzle progress
 * whenever they change. start() shows the month of DailyPuzzle::today(), and prev() and next() go
 * through the same show(), which fills each cell and sets the arrows. Opening and closing run
 * through the tanchuang base: close() starts backAction, and callback() hides the view, lowers the
 * mask and may load the home screen.
 */
#include "daily/daily_calendar.h"

#include <fmt/format.h>

#include "daily/daily_puzzle.h"
#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/screens.h"
#include "shell/home_screen.h"
#include "shell/language_service.h"
#include "shell/play_sound.h"
#include "state/level_mode.h"
#include "state/share_event.h"

namespace lantern {

namespace {

// Puts months on one number line so that they compare across years: December 2026 is 24323 and
// January 2027 is 24324.
int monthIndex(int year, int month) { return year * 12 + (month - 1); }

}  // namespace

View* dailyCalendar::Open() { return CreatPrefabsForName(kTemplateName, 0, true); }

std::string dailyCalendar::monthTitle(int year, int month) {
  static const char* const kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  // The English name is the fallback passed with the key, so month must be 1 to 12 to pick the
  // right one.
  const std::string name = LanguageService::Instance().GetStringByKey(
      fmt::format("Month{}", month), kNames[(month - 1) % 12]);
  return fmt::format("{} {}", name, year);
}

void dailyCalendar::awake() {
  single.reset(this);
  // The handlers hold a weak handle, so a click that arrives after the calendar is destroyed finds
  // null and does nothing.
  Weak<dailyCalendar> self(this);
  if (prevButton) prevButton->onClick.subscribe([self] {
    if (auto* c = self.get()) c->prev();
  });
  if (nextButton) nextButton->onClick.subscribe([self] {
    if (auto* c = self.get()) c->next();
  });
  if (closeButton) closeButton->onClick.subscribe([self] {
    if (auto* c = self.get()) c->close();
  });
}

void dailyCalendar::start() {
  const long today = DailyPuzzle::today();
  show(DailyPuzzle::yearOf(today), DailyPuzzle::monthOf(today));
}

void dailyCalendar::onDestroy() {
  // A newer calendar may already have taken single, and its handle must survive the old one's
  // destruction.
  if (single.get() == this) single.reset();
}

bool dailyCalendar::canPrev() const {
  const std::optional<long> first = DailyPuzzle::firstDay();
  // Before a first day is saved, the lower end is today's month, so there is nothing to page back
  // to.
  const long from = first ? *first : DailyPuzzle::today();
  return monthIndex(year_, month_) > monthIndex(DailyPuzzle::yearOf(from), DailyPuzzle::monthOf(from));
}

bool dailyCalendar::canNext() const {
  const long today = DailyPuzzle::today();
  return monthIndex(year_, month_) < monthIndex(DailyPuzzle::yearOf(today), DailyPuzzle::monthOf(today));
}

void dailyCalendar::prev() {
  if (!canPrev()) return;
  PlaySound::Psound.playsound(0);
  month_ == 1 ? show(year_ - 1, 12) : show(year_, month_ - 1);
}

void dailyCalendar::next() {
  if (!canNext()) return;
  PlaySound::Psound.playsound(0);
  month_ == 12 ? show(year_ + 1, 1) : show(year_, month_ + 1);
}

// The blank cells before day 1 equal its weekday, with Sunday as 0. January 2027 starts on a
// Friday (5), so day 1 is cell 5 and day 31 is cell 35.
int dailyCalendar::cellOf(int d) const {
  return DailyPuzzle::weekday(DailyPuzzle::firstOfMonth(year_, month_)) + d - 1;
}

void dailyCalendar::show(int year, int month) {
  // These must be set first, since canPrev() and canNext() below read them.
  year_ = year;
  month_ = month;
  if (monthText) monthText->setText(monthTitle(year, month));
  if (prevButton) prevButton->setInteractable(canPrev());
  if (nextButton) nextButton->setInteractable(canNext());
  if (prevButton) prevButton->view().setActive(canPrev());
  if (nextButton) nextButton->view().setActive(canNext());
  if (!grid) return;
  const long today = DailyPuzzle::today();
  const long first = DailyPuzzle::firstOfMonth(year, month);
  const int days = DailyPuzzle::daysInMonth(year, month);
  const int bits = DailyPuzzle::monthBits(year, month);
  const int lead = DailyPuzzle::weekday(first);
  for (int i = 0; i < kCells; ++i) {
    View* cell = grid->find(fmt::format("d{}", i));
    if (!cell) continue;
    // The inverse of cellOf(): with a lead of 5, cell 5 gives day 1 and cells 0 to 4 give -4 to 0,
    // which are hidden.
    const int d = i - lead + 1;
    const bool inMonth = d >= 1 && d <= days;
    cell->setActive(inMonth);
    // Leaving here also keeps the shift by d - 1 below within 0 to 30.
    if (!inMonth) continue;
    if (View* label = cell->find("label")) {
      if (auto* t = label->getComponent<Text>()) t->setText(std::to_string(d));
    }
    if (View* lantern = cell->find("lantern")) lantern->setActive((bits >> (d - 1)) & 1);
    if (View* ring = cell->find("today")) ring->setActive(first + d - 1 == today);
  }
}

void dailyCalendar::close() {
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

void dailyCalendar::tyback() {
  tanchuang::tyback();
  close();
}

void dailyCalendar::callback() {
  view().setActive(false);
  ShareEvent::MaskPanelset(false);
  // Home is loaded only when the calendar closes over a level; elsewhere the screen beneath simply
  // stays.
  if (inLevelMode() && HomeScreen::built) {
    if (ScreenManager* screens = platform().screens) screens->load(HomeScreen::kName);
  }
}

void dailyCalendar::registerType(ComponentRegistry& registry) {
  registry.add<dailyCalendar>("dailyCalendar")
      .field("monthText", &dailyCalendar::monthText)
      .field("prevButton", &dailyCalendar::prevButton)
      .field("nextButton", &dailyCalendar::nextButton)
      .field("closeButton", &dailyCalendar::closeButton)
      .field("grid", &dailyCalendar::grid);
}

}  // namespace lantern
