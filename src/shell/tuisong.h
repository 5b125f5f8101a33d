#pragma once
// Local reminders (tuisong: push notification). When the player leaves the game — the window
// minimised or its focus lost on the desktop, the app paused on a phone — and when the game ends,
// the reminders of the coming days are scheduled (NewCelue::sentNotice: 20:00 local time on each
// configured day, with that day's text) and the come-back gift's day moves ahead; when the player
// returns they are cancelled. While the game runs, the sign-in reward's due check is made every
// 10 minutes. While the window is minimised, a reminder whose time has come is shown through the
// desktop's notification service.
//
// Nothing is scheduled while "NoticeState" is 0 (the settings and pause panels switch it; 1 when
// missing) or once the player is within the last five levels; then the gift day stays as it is.
//
// One instance lives on a persistent view for the whole run (installTuisong).
#include <optional>
#include <functional>
#include <string>

#include "platform/core/component.h"

namespace lantern {

class Engine;
class LocalNotifications;
class NotificationPresenter;
class View;

class tuisong : public Component {
 public:
  static constexpr const char* kNoticeKey = "NoticeState";
  static constexpr const char* kGiftDayKey = "GiftDay1_0";
  // The game's display name, the title of every reminder.
  static constexpr const char* kTitle = "Lantern Letters";
  static constexpr double kCheckSeconds = 600;
  // How often a minimised game looks for a reminder that has come due.
  static constexpr double kDeliverSeconds = 30;

  // The word a "word" reminder mentions: the first unfound word of the level (set by the level).
  static inline std::optional<std::string> tui_word;
  // Where reminders are recorded, and the desktop's notification service (null: record only).
  static inline LocalNotifications* service = nullptr;
  static inline NotificationPresenter* presenter = nullptr;
  // The last instance.
  static tuisong* single();

  // Schedules one reminder `dt` seconds from now with `value` as its text (the id is not used).
  static void notice(int id, double dt, const std::string& value);
  // Reminders other parts of the game add when the player leaves, after the configured ones and
  // under the same rules (the reminder switch, the last levels): the daily puzzle's.
  static inline std::function<void()> moreReminders;
  // Moves "GiftDay1_0" to today + NewCelue::giftday days unless it is already that far ahead. A
  // missing one stays missing: the starting gift is still owed (the gift panel writes the date).
  static void genxingGiftday();

  void awake() override;
  void start() override;
  void onApplicationPause(bool paused) override;
  void onApplicationFocus(bool focused) override;
  void onDestroy() override;

  // Cancels what was scheduled and schedules the reminders again (see above).
  void sentNotice();
  // The 10-minute check: is a sign-in reward due.
  void gengxcelue();
  // How many 10-minute checks have run.
  int checks = 0;

 private:
  void leave();
  void comeBack();
  bool away_ = false;
};

// The persistent view "tuisong" with its component; made once.
tuisong& installTuisong(Engine& engine);

}  // namespace lantern
