#include "shell/tuisong.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "ads/new_celue.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/view.h"
#include "platform/device/notifications.h"
#include "platform/store/preferences.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"

namespace lantern {

namespace {

Weak<tuisong>& instanceSlot() {
  static Weak<tuisong> slot;
  return slot;
}

[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  tuisong::tui_word.reset();
  tuisong::service = nullptr;
  tuisong::presenter = nullptr;
  instanceSlot().reset();
});

// A local calendar day as a number that orders days ("MM/dd/yyyy" -> days since 1970); none
// for text that is not such a date.
std::optional<long> dayOfShortDate(const std::string& text) {
  int month = 0, day = 0, year = 0;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &month, &day, &year, &rest) != 3) return {};
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1900 || year > 9999) return {};
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == -1 || tm.tm_mday != day) return {};  // 02/30 rolls over: not a date
  return static_cast<long>(t / 86400);
}

}  // namespace

tuisong* tuisong::single() { return instanceSlot().get(); }

void tuisong::notice(int /*id*/, double dt, const std::string& value) {
  if (!service) {
    spdlog::info("[tuisong]: reminder in {} s (no notification service): {}", dt, value);
    return;
  }
  service->schedule(WallClock::now(), dt, kTitle, value);
}

void tuisong::genxingGiftday() {
  Preferences& prefs = statePrefs();
  const WallClock::TimePoint target =
      WallClock::now() + std::chrono::hours(24) * NewCelue::giftday;
  const std::string targetText = WallClock::shortDate(target);
  // Missing, the starting gift has not been taken yet: the gift panel opens it on the next visit
  // and writes the first date when it pays. Writing one here would take that gift away.
  if (!prefs.hasKey(kGiftDayKey)) return;
  const std::string saved = prefs.getString(kGiftDayKey);
  const std::optional<long> day = dayOfShortDate(saved);
  if (!day) {
    spdlog::warn("[tuisong]: {} \"{}\" is not a date; set to {}", kGiftDayKey, saved, targetText);
    prefs.setString(kGiftDayKey, targetText);
    return;
  }
  if (*day < *dayOfShortDate(targetText)) prefs.setString(kGiftDayKey, targetText);
}

void tuisong::awake() {
  instanceSlot().reset(this);
  NewCelue::notice = [](int id, double dt, const std::string& text) { notice(id, dt, text); };
  NewCelue::noticeWord = [] { return tui_word; };
}

void tuisong::start() {
  Preferences& prefs = statePrefs();
  if (!prefs.hasKey(kNoticeKey)) prefs.setInt(kNoticeKey, 1);
  invokeRepeating("gengxcelue", kCheckSeconds, kCheckSeconds, [this] { gengxcelue(); });
}

void tuisong::gengxcelue() {
  ++checks;
  if (ReadPuzzle::startupSteps.signInCheck) ReadPuzzle::startupSteps.signInCheck();
}

void tuisong::sentNotice() {
  Preferences& prefs = statePrefs();
  if (prefs.getInt(ShareClass::FINISHNUM()) > ShareClass::MaxLevel() - 5) return;
  if (prefs.getInt(kNoticeKey, 1) == 0) return;
  if (service) service->cancelAll();
  NewCelue::single.sentNotice();
  if (moreReminders) moreReminders();
  genxingGiftday();
}

void tuisong::leave() {
  if (away_) return;
  away_ = true;
  sentNotice();
  // A minimised game still runs its timers: a reminder that falls due meanwhile is shown.
  invokeRepeating("deliver", kDeliverSeconds, kDeliverSeconds, [this] {
    if (service && engine().appPaused()) service->deliverDue(WallClock::now(), presenter);
  });
}

void tuisong::comeBack() {
  if (!away_) return;
  away_ = false;
  cancelInvoke("deliver");
  if (service) service->cancelAll();
}

void tuisong::onApplicationPause(bool paused) {
  if (paused) {
    leave();
  } else {
    comeBack();
  }
}

void tuisong::onApplicationFocus(bool focused) {
  if (!focused) {
    leave();
  } else if (!engine().appPaused()) {
    comeBack();
  }
}

void tuisong::onDestroy() {
  // The game ends: what a player leaving would get. (A new leave: the list is replaced.)
  sentNotice();
  if (instanceSlot().get() == this) instanceSlot().reset();
}

tuisong& installTuisong(Engine& engine) {
  if (tuisong* existing = tuisong::single()) return *existing;
  View& view = engine.root().createChild("tuisong");
  view.setPersistent(true);
  return view.addComponent<tuisong>();
}

}  // namespace lantern
