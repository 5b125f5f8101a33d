// The calendar: pinned, following the engine's fake clock, moved by hand; the saved date and time
// texts read back, and what is not a date or a time.
#include "state/wall_clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/core/clock.h"

namespace lantern {
namespace {

WallClock::TimePoint at(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

class WallClockTest : public ::testing::Test {
 protected:
  void TearDown() override { WallClock::reset(); }
};

TEST_F(WallClockTest, FollowsTheEngineClockFromItsPinAndMovesByHand) {
  FakeClock clock(5);
  WallClock::pin(at(2027, 3, 1, 23, 0, 0));
  WallClock::follow(&clock);
  EXPECT_EQ(WallClock::dateTime(WallClock::now()), "2027-03-01 23:00:00");
  clock.step(3600 + 61);
  EXPECT_EQ(WallClock::dateTime(WallClock::now()), "2027-03-02 00:01:01") << "an hour of game time is an hour";
  WallClock::advance(86400);
  EXPECT_EQ(WallClock::shortDate(WallClock::now()), "03/03/2027");
  WallClock::advance(-2 * 86400.0);
  EXPECT_EQ(WallClock::shortDate(WallClock::now()), "03/01/2027") << "set back";
  // A new pin while following starts from there.
  WallClock::pin(at(2027, 6, 1, 9, 0, 0));
  clock.step(60);
  EXPECT_EQ(WallClock::dateTime(WallClock::now()), "2027-06-01 09:01:00");
  // Stopping keeps the calendar where it was.
  WallClock::follow(nullptr);
  clock.step(600);
  EXPECT_EQ(WallClock::dateTime(WallClock::now()), "2027-06-01 09:01:00");
}

TEST_F(WallClockTest, SavedDatesAndTimesReadBackAndAnythingElseIsNone) {
  const auto t = at(2028, 2, 29, 7, 5, 9);
  EXPECT_EQ(WallClock::parseDateTime(WallClock::dateTime(t)), t);
  EXPECT_EQ(WallClock::parseShortDate(WallClock::shortDate(t)), WallClock::dayNumber(t));
  EXPECT_EQ(WallClock::parseShortDate("01/01/1970"), 0);
  EXPECT_EQ(WallClock::parseShortDate("1/2/1970"), 1);
  for (const char* bad : {"", "2/30/2027", "2/29/2027", "13/1/2027", "0/1/2027", "1/1/0", "1/1/10000",
                          "01-01-2027", "1/1/2027 ", " 1/1/2027", "1/1", "a/b/c", "-1/1/2027", "1/1/2027x"}) {
    EXPECT_FALSE(WallClock::parseShortDate(bad)) << bad;
  }
  for (const char* bad : {"", "2027-02-29 10:00:00", "2027-01-01 24:00:00", "2027-01-01 10:60:00",
                          "2027-01-01T10:00:00", "2027-1-1 10:00:00", "1969-12-31 23:59:59",
                          "2027-01-01 10:00", "2027-01-01 10:00:00.5", "soon"}) {
    EXPECT_FALSE(WallClock::parseDateTime(bad)) << bad;
  }
  // Beyond what the clock's time points hold: read as the start of 2200, not wrapped around.
  const auto far = WallClock::parseDateTime("9999-12-31 23:59:59");
  ASSERT_TRUE(far);
  EXPECT_GT(*far, at(2199, 12, 31, 0, 0, 0));
}

}  // namespace
}  // namespace lantern
