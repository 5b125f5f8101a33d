#pragma once
// Local notifications on the desktop: what a phone's notification package would hold, kept in the
// data folder. A scheduled notification is recorded (its time, title and text) in
// "notifications.json"; cancelling all clears the file; `lantern-letters --notifications` lists
// the pending ones. The file is replaced whole (written aside, then renamed), so a kill leaves the
// old list or the new one, never half of either.
//
// While the game runs in the background, a notification whose time has come is handed to the
// desktop's notification service (the freedesktop interface on the session bus, when there is
// one) and leaves the list; without a session bus it is only taken off the list. Nothing here
// ever fails the game: a file that cannot be read is an empty list, one that cannot be written is
// logged.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lantern {

struct ScheduledNotification {
  std::chrono::system_clock::time_point at;
  std::string title;
  std::string text;
};

// Shows a notification now; false when it could not be handed over.
class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;
  virtual bool show(const std::string& title, const std::string& text) = 0;
};

// The freedesktop notification service (org.freedesktop.Notifications.Notify) on the session bus
// at `address` (a D-Bus address); an empty address means the session's own: the
// DBUS_SESSION_BUS_ADDRESS variable, else $XDG_RUNTIME_DIR/bus when that socket exists. No bus is
// started for us. Without one, show() logs once and answers false.
std::unique_ptr<NotificationPresenter> makeSessionBusPresenter(std::string address = {});
// The browser's notifications, shown only where the player has already allowed them for the page
// (the game never asks by itself). Browser build only.
std::unique_ptr<NotificationPresenter> makeBrowserPresenter();

class LocalNotifications {
 public:
  static constexpr const char* kFileName = "notifications.json";

  explicit LocalNotifications(std::filesystem::path dataDir);

  // Records one notification `delaySeconds` after `now`. One whose time has already passed is
  // not recorded (logged). False when the list could not be written.
  bool schedule(std::chrono::system_clock::time_point now, double delaySeconds,
                const std::string& title, const std::string& text);
  // Removes every scheduled notification.
  bool cancelAll();
  // Every recorded notification, earliest first.
  std::vector<ScheduledNotification> pending() const;
  // Takes the notifications due by `now` off the list and hands each to `presenter` (when there
  // is one). Returns how many were due.
  int deliverDue(std::chrono::system_clock::time_point now, NotificationPresenter* presenter);

  const std::filesystem::path& file() const { return file_; }

  // The listing `--notifications` prints: one line per notification, "yyyy-MM-dd HH:mm:ss  title:
  // text" in local time, or "no reminders scheduled".
  static std::string describe(const std::vector<ScheduledNotification>& list);

 private:
  bool write(const std::vector<ScheduledNotification>& list);
  std::filesystem::path file_;
};

}  // namespace lantern
