#pragma once
// The daily puzzle's month calendar (template "DailyCalendar"): a week per row from Sunday, each
// solved day with a lantern, today ringed. The arrows page through the months, back to the month
// of the first day played and forward to today's; "Close" and the back key close it (on the level
// screen the way then leads home, as from the completion card).
//
// The grid is the template's 42 cells "grid/d0" ... "grid/d41", each with a "label" text, a
// "lantern" picture and a "today" ring; the calendar fills them for the month shown.
#include <string>

#include "platform/core/handle.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class ComponentRegistry;
class Text;
class View;

class dailyCalendar : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "DailyCalendar";
  static constexpr int kCells = 42;
  static inline Weak<dailyCalendar> single;

  Text* monthText = nullptr;
  Button* prevButton = nullptr;
  Button* nextButton = nullptr;
  Button* closeButton = nullptr;
  View* grid = nullptr;

  static View* Open();

  // The month shown (year, 1-12).
  int year() const { return year_; }
  int month() const { return month_; }
  // Pages to the month before / after, within the months that have days to show.
  void prev();
  void next();
  bool canPrev() const;
  bool canNext() const;
  // The cell index of day `d` (1-31) of the month shown.
  int cellOf(int d) const;
  // "January 2027".
  static std::string monthTitle(int year, int month);

  void awake() override;
  void start() override;
  void onDestroy() override;
  void tyback() override;
  void callback() override;
  void close();

  static void registerType(ComponentRegistry& registry);

 private:
  void show(int year, int month);
  int year_ = 1970;
  int month_ = 1;
};

}  // namespace lantern
