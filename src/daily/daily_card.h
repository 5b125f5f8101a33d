#pragma once
// The daily puzzle's completion card (template "DailyCard"): the streak and the best streak, a
// verse the player has read, and the coins of the solve, which fly to the coin counter as the
// card opens. "Calendar" opens the month calendar, "OK" (and the back key) closes it; on the level
// screen closing it goes home, since the puzzle is done and there is no next level.
//
// The coins the solve earned were owed from the moment the last word was found; the card counts
// them into the wallet and forgets them in one write, so a kill before or during the card loses
// nothing and pays nothing twice (the next card pays what is still owed).
#include <string>

#include "platform/core/handle.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class ComponentRegistry;
class Text;
class View;

class dailyCard : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "DailyCard";
  static inline Weak<dailyCard> single;

  Text* streakText = nullptr;
  Text* bestText = nullptr;
  Text* verseText = nullptr;
  Text* coinText = nullptr;
  View* coinIcon = nullptr;
  Button* calendarButton = nullptr;
  Button* okButton = nullptr;

  static View* Open();
  // A verse of the pages the player has read, the same all day: its text and reference.
  static std::string verseOfDay(long day);

  void awake() override;
  void start() override;
  void onDestroy() override;
  void tyback() override;
  void callback() override;

  void ok();
  void calendar();
  // The coins it counted into the wallet (0 when nothing was owed).
  int paid() const { return paid_; }

  static void registerType(ComponentRegistry& registry);

 private:
  bool toCalendar_ = false;
  int paid_ = 0;
};

}  // namespace lantern
