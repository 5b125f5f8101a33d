/*
 * Stores reminders in a JSON file and hands out those that have come due. Scheduling and delivery
 * read the list through pending(), change it and replace the whole file through write(), so the
 * file carries the state from one call to the next. Nothing here waits for a due time: deliverDue
 * has to be called with the current time. Times are kept as whole seconds since 1970.
 */
#include "platform/device/notifications.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace lantern {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

// Far enough for any reminder the configuration can ask for (ten years), and small enough that
// the seconds never overflow.
constexpr double kLongestDelay = 3650.0 * 86400.0 + 86400.0;

// Uses localtime_r because plain localtime shares one static result. The text takes 19 characters
// and a terminator, well within the buffer.
std::string localTimeText(Clock::time_point at) {
  const std::time_t t = Clock::to_time_t(at);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

LocalNotifications::LocalNotifications(fs::path dataDir) : file_(std::move(dataDir) / kFileName) {}

std::vector<ScheduledNotification> LocalNotifications::pending() const {
  std::vector<ScheduledNotification> out;
  std::error_code ec;
  if (!fs::exists(file_, ec)) return out;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off: broken or empty text yields a discarded value, which
  // the next check catches.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    spdlog::warn("[notifications]: {} is not a list of notifications; taken as empty",
                 file_.string());
    return out;
  }
  // A missing title or text falls back to null in the checks below, so it fails the string test
  // instead of throwing.
  for (const nlohmann::json& e : doc) {
    // One entry with a wrong field is left out; the rest still count.
    if (!e.is_object() || !e.contains("at") || !e["at"].is_number_integer() ||
        !e.value("title", nlohmann::json()).is_string() ||
        !e.value("text", nlohmann::json()).is_string()) {
      spdlog::warn("[notifications]: an entry of {} is not a notification; left out",
                   file_.string());
      continue;
    }
    // The clock counts nanoseconds in 64 bits, which end in April 2262: a later date (or one
    // before 1970) cannot be a time here, and converting it would overflow.
    constexpr long long kLatest =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::max().time_since_epoch())
            .count() -
        1;
    // Compared in the type the parser stored. An unsigned number beyond the signed range, read as
    // long long, would turn negative and slip under the limit. Negative numbers are stored as
    // signed, so only those need the test against zero.
    const bool tooLate = e["at"].is_number_unsigned()
                             ? e["at"].get<unsigned long long>() > static_cast<unsigned long long>(kLatest)
                             : e["at"].get<long long>() > kLatest;
    if (tooLate || (!e["at"].is_number_unsigned() && e["at"].get<long long>() < 0)) {
      spdlog::warn("[notifications]: an entry of {} is dated {} s, outside 1970 to 2262; left out",
                   file_.string(), e["at"].dump());
      continue;
    }
    ScheduledNotification n;
    n.at = Clock::time_point(std::chrono::seconds(e["at"].get<long long>()));
    n.title = e["title"].get<std::string>();
    n.text = e["text"].get<std::string>();
    out.push_back(std::move(n));
  }
  // Stable, so reminders due in the same second stay in file order.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
  return out;
}

bool LocalNotifications::write(const std::vector<ScheduledNotification>& list) {
  nlohmann::json doc = nlohmann::json::array();
  for (const ScheduledNotification& n : list) {
    // pending() reads "at" but not "time", so editing the readable time in the file has no effect.
    doc.push_back({{"at", std::chrono::duration_cast<std::chrono::seconds>(n.at.time_since_epoch()).count()},
                   {"time", localTimeText(n.at)},
                   {"title", n.title},
                   {"text", n.text}});
  }
  std::error_code ec;
  // An error here is not checked, because a missing folder makes opening the file below fail.
  fs::create_directories(file_.parent_path(), ec);
  // The list is written beside the real file and then renamed over it, so a failed write leaves
  // the old list whole. The inner block closes the stream before the rename.
  const fs::path aside = file_.string() + ".new";
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    // The replace handler substitutes invalid UTF-8 in a title or text; the default handler would
    // throw.
    out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // Flushing brings out errors from buffered data before the stream is tested.
    out.flush();
    if (!out) {
      // Once per run: a folder that cannot be written fails every save the same way.
      static bool logged = false;
      if (!logged) {
        logged = true;
        spdlog::warn("[notifications]: could not write {}; reminders are not recorded", aside.string());
      }
      fs::remove(aside, ec);
      return false;
    }
  }
  fs::rename(aside, file_, ec);
  if (ec) {
    spdlog::warn("[notifications]: could not replace {}: {}", file_.string(), ec.message());
    fs::remove(aside, ec);
    return false;
  }
  return true;
}

bool LocalNotifications::schedule(Clock::time_point now, double delaySeconds,
                                  const std::string& title, const std::string& text) {
  // Written as a negated comparison so that NaN is refused too. The upper limit is 315446400 s. A
  // refused delay still answers true, as false is kept for a list that could not be written.
  if (!(delaySeconds > 0) || delaySeconds > kLongestDelay) {
    spdlog::info("[notifications]: \"{}\" {} s from now is not in the future; not scheduled", text,
                 delaySeconds);
    return true;
  }
  std::vector<ScheduledNotification> list = pending();
  // The delay is rounded, then the sum is cut to a whole second: 100.7 s plus 4.6 s becomes 105.7
  // and is stored as 105. A delay of 0.4 s rounds to zero and is due at the next delivery.
  const auto at = std::chrono::time_point_cast<std::chrono::seconds>(
      now + std::chrono::seconds(static_cast<long long>(std::llround(delaySeconds))));
  list.push_back({at, title, text});
  spdlog::info("[notifications]: scheduled for {}: {}", localTimeText(at), text);
  return write(list);
}

bool LocalNotifications::cancelAll() {
  std::error_code ec;
  // Without a file there is nothing to cancel, and none is created.
  if (!fs::exists(file_, ec)) return true;
  return write({});
}

int LocalNotifications::deliverDue(Clock::time_point now, NotificationPresenter* presenter) {
  std::vector<ScheduledNotification> list = pending();
  std::vector<ScheduledNotification> later;
  int due = 0;
  for (ScheduledNotification& n : list) {
    // A reminder due exactly at `now` is delivered. The later ones keep their sorted order.
    if (n.at > now) {
      later.push_back(std::move(n));
      continue;
    }
    // Counted whether or not it could be shown, and not kept for another try when the presenter is
    // null or answers false.
    ++due;
    const bool shown = presenter && presenter->show(n.title, n.text);
    spdlog::info("[notifications]: due {}: {}{}", localTimeText(n.at), n.text,
                 shown ? "" : " (recorded only: no notification service)");
  }
  // The file is left untouched when nothing was due.
  if (due > 0) write(later);
  return due;
}

// Lists the entries in the order given, one line each, without sorting them.
std::string LocalNotifications::describe(const std::vector<ScheduledNotification>& list) {
  if (list.empty()) return "no reminders scheduled\n";
  std::string out;
  for (const ScheduledNotification& n : list) {
    out += localTimeText(n.at) + "  " + n.title + ": " + n.text + "\n";
  }
  return out;
}

}  // namespace lantern
