// The reminders' record read back: entries the clock cannot hold are left out, the rest count.
#include "platform/device/notifications.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lantern {
namespace {

namespace fs = std::filesystem;

// The system clock counts nanoseconds in 64 bits and ends in April 2262: a reminder dated later
// (or before 1970) is left out instead of overflowing the conversion.
TEST(LocalNotificationsRecord, DatesTheClockCannotHoldAreLeftOut) {
  const fs::path dir = fs::temp_directory_path() / ("notifications_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / LocalNotifications::kFileName) << R"([
    {"at": 1800000000, "title": "Lantern Letters", "text": "kept"},
    {"at": 9300000000, "title": "Lantern Letters", "text": "2264"},
    {"at": 9223372036854775807, "title": "Lantern Letters", "text": "the last second of 64 bits"},
    {"at": 18446744073709551615, "title": "Lantern Letters", "text": "past 64 signed bits"},
    {"at": -5, "title": "Lantern Letters", "text": "before 1970"}
  ])";
  LocalNotifications notes(dir);
  const auto list = notes.pending();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].text, "kept");
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(list[0].at.time_since_epoch()).count(),
            1800000000);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lantern
