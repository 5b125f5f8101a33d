// Reminders: scheduled at 20:00 on the configured days when the player leaves (minimised, focus
// lost) and when the game ends, cancelled on return, the come-back gift's day moved ahead, the
// 10-minute sign-in check; the notification file and its listing; a due reminder shown through
// the freedesktop notification service on a private session bus.
#include <gtest/gtest.h>
#include <dbus/dbus.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "ads/new_celue.h"
#include "platform/core/view.h"
#include "platform/device/notifications.h"
#include "shell/shell_test_support.h"
#include "shell/tuisong.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/wall_clock.h"

namespace lantern::testing {
namespace {

using Clock = std::chrono::system_clock;

Clock::time_point localTime(int month, int day, int hour, int minute = 0) {
  std::tm t{};
  t.tm_year = 127;  // 2027
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return Clock::from_time_t(std::mktime(&t));
}

// Records what it was asked to show.
class Shown : public NotificationPresenter {
 public:
  bool show(const std::string& title, const std::string& text) override {
    seen.push_back(title + ": " + text);
    return true;
  }
  std::vector<std::string> seen;
};

class TuisongTest : public ShellTest {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    service_ = std::make_unique<LocalNotifications>(dir_ / "data");
    tuisong::service = service_.get();
    tuisong::presenter = &shown_;
    ShareClass::MaxEnglishLevel = 100;
    ShareClass::FIVersions = 1.0f;
    WallClock::pin(localTime(3, 20, 21));  // 21:00
    ASSERT_TRUE(NewCelue::single.SetUpdateConfig(
        R"({"Update": {}, "Strategies": {"Notification": {
            "Content": [{"Sentence": {"US": "Come back"}, "Days": "1"},
                        {"Sentence": {"US": "Remember {0}?"}, "Days": "2"},
                        {"Sentence": {"US": "A gift waits"}, "Days": "3"}],
            "BarDays": "1,3"}}})"));
    reminders_ = &installTuisong(*engine_);
    frame();  // its first frame
  }
  void TearDown() override {
    WallClock::reset();
    ShellTest::TearDown();
  }
  void frame(double dt = 0.1) {
    clock_.step(dt);
    engine_->frame();
  }
  std::vector<std::string> pending() {
    std::vector<std::string> out;
    for (const ScheduledNotification& n : service_->pending()) {
      out.push_back(WallClock::dateTime(n.at) + " " + n.title + ": " + n.text);
    }
    return out;
  }

  std::unique_ptr<LocalNotifications> service_;
  Shown shown_;
  tuisong* reminders_ = nullptr;
};

TEST_F(TuisongTest, LeavingSchedulesAtEightOnTheConfiguredDaysAndReturnCancels) {
  EXPECT_EQ(prefs_->getInt("NoticeState"), 1) << "missing: on";
  EXPECT_TRUE(pending().empty());
  prefs_->setString("GiftDay1_0", "03/01/2027");  // the starting gift was taken long ago
  engine_->pauseApp(true);  // minimised at 21:00: tomorrow's 20:00 is the first
  const std::vector<std::string> want = {"2027-03-21 20:00:00 Lantern Letters: Come back",
                                         "2027-03-23 20:00:00 Lantern Letters: A gift waits"};
  EXPECT_EQ(pending(), want);
  // The gift reminder starts on day 3: the come-back gift moves 3 days ahead.
  EXPECT_EQ(prefs_->getString("GiftDay1_0"), "03/23/2027");
  // Focus lost as well (the desktop tells both): still each reminder once.
  engine_->focusApp(false);
  EXPECT_EQ(pending(), want);
  engine_->pauseApp(false);
  engine_->focusApp(true);
  EXPECT_TRUE(pending().empty()) << "cancelled on return";
  // Leaving twice in a row replaces the set rather than adding to it.
  engine_->focusApp(false);
  engine_->focusApp(true);
  engine_->focusApp(false);
  EXPECT_EQ(pending(), want);
  // The listing --notifications prints.
  EXPECT_EQ(LocalNotifications::describe(service_->pending()),
            "2027-03-21 20:00:00  Lantern Letters: Come back\n"
            "2027-03-23 20:00:00  Lantern Letters: A gift waits\n");
  // The game ends while away: the reminders stay for the coming days.
  reminders_->view().destroy();
  frame();
  EXPECT_EQ(pending(), want);
}

TEST_F(TuisongTest, AtTenInTheMorningTodaysEightComesFirst) {
  WallClock::pin(localTime(3, 20, 10));
  ASSERT_TRUE(NewCelue::single.SetUpdateConfig(
      R"({"Update": {}, "Strategies": {"Notification": {
          "Content": [{"Sentence": {"US": "Come back"}, "Days": "0,1"}], "BarDays": "0,1"}}})"));
  engine_->pauseApp(true);
  EXPECT_EQ(pending(), (std::vector<std::string>{"2027-03-20 20:00:00 Lantern Letters: Come back",
                                                 "2027-03-21 20:00:00 Lantern Letters: Come back"}));
  // At 21:00 today's 20:00 has passed: day 0 is not scheduled in the past.
  engine_->pauseApp(false);
  WallClock::pin(localTime(3, 20, 21));
  engine_->pauseApp(true);
  EXPECT_EQ(pending(), (std::vector<std::string>{"2027-03-21 20:00:00 Lantern Letters: Come back"}));
}

TEST_F(TuisongTest, NothingWhenSwitchedOffOrNearTheEnd) {
  struct Case {
    const char* name;
    int noticeState, finished;
    bool schedules;
  };
  for (const Case& c : {Case{"switched off", 0, 10, false}, Case{"within the last five", 1, 96, false},
                        Case{"five from the end", 1, 95, true}, Case{"on", 1, 10, true}}) {
    SCOPED_TRACE(c.name);
    prefs_->setInt("NoticeState", c.noticeState);
    prefs_->setInt(ShareClass::FINISHNUM(), c.finished);
    prefs_->setString("GiftDay1_0", "01/01/2020");
    engine_->pauseApp(true);
    EXPECT_EQ(service_->pending().size(), c.schedules ? 2u : 0u);
    EXPECT_EQ(prefs_->getString("GiftDay1_0"), c.schedules ? "03/23/2027" : "01/01/2020");
    engine_->pauseApp(false);
  }
}

TEST_F(TuisongTest, TheGiftDayMovesOnlyForward) {
  struct Case {
    const char* saved;  // nullptr: missing
    float version;
    const char* want;   // nullptr: still missing
  };
  NewCelue::giftday = 7;
  WallClock::pin(localTime(3, 20, 12));
  for (const Case& c : {Case{"03/19/2027", 1.0f, "03/27/2027"},    // yesterday -> today + 7
                        Case{"03/30/2027", 1.0f, "03/30/2027"},    // 10 days ahead: left
                        Case{"03/27/2027", 1.0f, "03/27/2027"},    // exactly the target
                        // Missing: the starting gift is still owed, so no date is made up.
                        Case{nullptr, 1.0f, nullptr},
                        Case{nullptr, 4.0f, nullptr},
                        Case{"02/30/2027", 1.0f, "03/27/2027"},    // not a date
                        Case{"tomorrow", 1.0f, "03/27/2027"}}) {
    SCOPED_TRACE(c.saved ? c.saved : "missing");
    if (c.saved) {
      prefs_->setString("GiftDay1_0", c.saved);
    } else {
      prefs_->deleteKey("GiftDay1_0");
    }
    ShareClass::FIVersions = c.version;
    tuisong::genxingGiftday();
    if (c.want) {
      EXPECT_EQ(prefs_->getString("GiftDay1_0"), c.want);
    } else {
      EXPECT_FALSE(prefs_->hasKey("GiftDay1_0"));
    }
  }
}

TEST_F(TuisongTest, WithoutAConfigurationTheGiftDayStillMoves) {
  NewCelue::single.config.reset();
  NewCelue::giftday = 7;
  prefs_->setString("GiftDay1_0", "01/01/2020");
  engine_->pauseApp(true);
  EXPECT_TRUE(service_->pending().empty());
  EXPECT_EQ(prefs_->getString("GiftDay1_0"), "03/27/2027");
}

TEST_F(TuisongTest, TheSignInIsCheckedEveryTenMinutes) {
  int checks = 0;
  ReadPuzzle::startupSteps.signInCheck = [&checks] { ++checks; };
  for (int i = 0; i < 599; ++i) frame(1.0);
  EXPECT_EQ(checks, 0);
  frame(1.0);
  frame(1.0);
  EXPECT_EQ(checks, 1);
  for (int i = 0; i < 600; ++i) frame(1.0);
  EXPECT_EQ(checks, 2);
  ReadPuzzle::startupSteps.signInCheck = nullptr;
}

TEST_F(TuisongTest, ADueReminderIsShownWhileMinimisedAndLeavesTheList) {
  engine_->pauseApp(true);
  ASSERT_EQ(service_->pending().size(), 2u);
  WallClock::pin(localTime(3, 21, 20, 0));  // tomorrow, 20:00
  for (int i = 0; i < 31; ++i) frame(1.0);
  EXPECT_EQ(shown_.seen, (std::vector<std::string>{"Lantern Letters: Come back"}));
  EXPECT_EQ(service_->pending().size(), 1u);
  // Without a notification service it is only taken off the list.
  tuisong::presenter = nullptr;
  WallClock::pin(localTime(3, 23, 20, 5));
  for (int i = 0; i < 31; ++i) frame(1.0);
  EXPECT_TRUE(service_->pending().empty());
  EXPECT_EQ(shown_.seen.size(), 1u);
}

TEST(LocalNotificationsFile, ABrokenFileIsAnEmptyListAndIsReplacedWhole) {
  const auto dir = std::filesystem::temp_directory_path() / ("notify_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  LocalNotifications service(dir);
  for (const char* bad : {"", "{", "[1, 2]", "{\"at\": 5}", "[{\"at\": \"soon\", \"title\": \"t\", \"text\": \"x\"}]"}) {
    SCOPED_TRACE(bad);
    std::ofstream(service.file()) << bad;
    EXPECT_TRUE(service.pending().empty());
  }
  // One good entry among bad ones is kept.
  std::ofstream(service.file()) << R"([{"at": 1900000000, "title": "t", "text": "x"}, {"at": true}])";
  EXPECT_EQ(service.pending().size(), 1u);
  const auto now = Clock::from_time_t(1800000000);
  EXPECT_TRUE(service.schedule(now, 3600, "Lantern Letters", "Thy word \"is\" a lamp\n"));
  EXPECT_TRUE(service.schedule(now, -5, "Lantern Letters", "past"));  // not an error, not recorded
  ASSERT_EQ(service.pending().size(), 2u);
  EXPECT_EQ(service.pending().front().text, "Thy word \"is\" a lamp\n");
  EXPECT_FALSE(std::filesystem::exists(service.file().string() + ".new"));
  EXPECT_TRUE(service.cancelAll());
  EXPECT_TRUE(service.pending().empty());
  EXPECT_EQ(LocalNotifications::describe({}), "no reminders scheduled\n");
  std::filesystem::remove_all(dir);
}

// A private session bus (dbus-daemon) with a stand-in notification service on it: the reminder
// arrives as an org.freedesktop.Notifications.Notify call with the title and the text.
TEST(SessionBusPresenter, SendsNotifyToTheNotificationService) {
  FILE* daemon = ::popen("dbus-daemon --session --nofork --print-address=1 2>/dev/null & echo $!", "r");
  ASSERT_NE(daemon, nullptr);
  char line[512] = {0};
  std::string pid, address;
  for (int i = 0; i < 2 && std::fgets(line, sizeof line, daemon); ++i) {
    std::string l = line;
    while (!l.empty() && l.back() == '\n') l.pop_back();
    (l.find(':') != std::string::npos ? address : pid) = l;
  }
  if (address.empty()) {
    ::pclose(daemon);
    GTEST_SKIP() << "no dbus-daemon here";
  }
  DBusError err;
  dbus_error_init(&err);
  DBusConnection* service = dbus_connection_open_private(address.c_str(), &err);
  ASSERT_NE(service, nullptr) << (err.message ? err.message : "");
  ASSERT_TRUE(dbus_bus_register(service, &err));
  ASSERT_EQ(dbus_bus_request_name(service, "org.freedesktop.Notifications", 0, &err),
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER);
  auto presenter = makeSessionBusPresenter(address);
  ASSERT_TRUE(presenter->show("Lantern Letters", "Come back for a verse"));
  std::string summary, body, member;
  for (int i = 0; i < 100 && member.empty(); ++i) {
    dbus_connection_read_write(service, 20);
    while (DBusMessage* msg = dbus_connection_pop_message(service)) {
      if (dbus_message_is_method_call(msg, "org.freedesktop.Notifications", "Notify")) {
        member = dbus_message_get_member(msg);
        DBusMessageIter it;
        dbus_message_iter_init(msg, &it);
        std::vector<std::string> strings;
        do {
          if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING) {
            const char* s = nullptr;
            dbus_message_iter_get_basic(&it, &s);
            strings.push_back(s);
          }
        } while (dbus_message_iter_next(&it));
        if (strings.size() >= 4) {
          summary = strings[2];
          body = strings[3];
        }
      }
      dbus_message_unref(msg);
    }
  }
  EXPECT_EQ(member, "Notify");
  EXPECT_EQ(summary, "Lantern Letters");
  EXPECT_EQ(body, "Come back for a verse");
  dbus_connection_close(service);
  dbus_connection_unref(service);
  presenter.reset();
  if (!pid.empty()) std::system(("kill " + pid).c_str());
  ::pclose(daemon);
  // No bus at all: recorded only, never a failure of the game.
  auto none = makeSessionBusPresenter("unix:path=/nonexistent/bus");
  EXPECT_FALSE(none->show("Lantern Letters", "x"));
}

}  // namespace
}  // namespace lantern::testing
