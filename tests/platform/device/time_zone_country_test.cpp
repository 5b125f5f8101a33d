// The country of the machine's time zone, from a small folder of zone tables and links laid out
// as tzdata lays out /usr/share/zoneinfo.
#include "platform/device/time_zone_country.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace lantern {
namespace {

namespace fs = std::filesystem;

class TimeZoneCountry : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("lantern_tz_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    zoneinfo_ = root_ / "usr/share/zoneinfo";
    for (const char* dir : {"Europe", "America", "Asia", "US", "Etc", "posix/Europe"})
      fs::create_directories(zoneinfo_ / dir);
    for (const char* zone : {"Europe/Berlin", "Europe/Paris", "America/New_York", "Asia/Tokyo",
                             "Etc/UTC", "posix/Europe/Berlin"})
      std::ofstream(zoneinfo_ / zone) << "TZif";
    fs::create_symlink("../America/New_York", zoneinfo_ / "US/Eastern");
    // An alias pointing out of the folder is not followed.
    fs::create_symlink("../../../../etc/hostname", zoneinfo_ / "Europe/Outside");
    std::ofstream(zoneinfo_ / "zone.tab")
        << "# tzdata zone.tab\n"
           "DE\t+5230+01322\tEurope/Berlin\tmost of Germany\n"
           "FR\t+4852+00220\tEurope/Paris\n"
           "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\n"
           "broken line without tabs\n"
           "XYZ\t+0000+00000\tEurope/Odd\n";
    std::ofstream(zoneinfo_ / "zone1970.tab")
        << "# tzdata zone1970.tab\n"
           "JP,AU\t+353916+1394441\tAsia/Tokyo\tEyre Bird Observatory\n"
           "DE,DK,NO,SE,SJ\t+5230+01322\tEurope/Berlin\tmost of Germany\n";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path link(const std::string& target) {
    const fs::path l = root_ / "etc/localtime";
    fs::create_directories(l.parent_path());
    fs::remove(l);
    fs::create_symlink(target, l);
    return l;
  }

  fs::path root_;
  fs::path zoneinfo_;
};

TEST_F(TimeZoneCountry, ATableOfZones) {
  const struct {
    const char* zone;
    const char* country;
  } cases[] = {
      {"Europe/Berlin", "de"},     // zone.tab first: one country a line
      {"Europe/Paris", "fr"},
      {"America/New_York", "us"},
      {"Asia/Tokyo", "jp"},        // only in zone1970.tab: the first of its countries
      {"US/Eastern", "us"},        // an old alias, followed to its zone
      {"Etc/UTC", ""},             // nobody's country
      {"Europe/Odd", ""},          // a country column that is no two-letter code
      {"Europe/Outside", ""},      // a link out of the zone folder
      {"Mars/Olympus", ""},        // not a zone at all
      {"../../etc/passwd", ""},    // not a name the tables could hold
  };
  for (const auto& c : cases)
    EXPECT_EQ(countryOfTimeZone(c.zone, zoneinfo_), c.country) << c.zone;
}

TEST_F(TimeZoneCountry, TheZoneComesFromTzElseFromTheLocaltimeLink) {
  const fs::path berlin = link((zoneinfo_ / "Europe/Berlin").string());
  const struct {
    const char* tz;
    const char* name;
  } cases[] = {
      {nullptr, "Europe/Berlin"},         // TZ unset: the link
      {"Asia/Tokyo", "Asia/Tokyo"},       // TZ wins over the link
      {":America/New_York", "America/New_York"},
      {"", ""},                           // empty TZ is UTC
      {"CET-1CEST,M3.5.0,M10.5.0/3", ""},  // a POSIX rule names no zone
  };
  for (const auto& c : cases)
    EXPECT_EQ(timeZoneName(c.tz, berlin, zoneinfo_), c.name) << (c.tz ? c.tz : "(unset)");
  // Appended rather than `":" + path`: GCC 12's -O3 misreads that form as an overlapping copy.
  std::string tokyoFile = ":";
  tokyoFile += (zoneinfo_ / "Asia/Tokyo").string();
  EXPECT_EQ(timeZoneName(tokyoFile.c_str(), berlin, zoneinfo_), "Asia/Tokyo");
  EXPECT_EQ(countryFromTimeZone(nullptr, berlin, zoneinfo_), "de");
  EXPECT_EQ(countryFromTimeZone("Europe/Paris", berlin, zoneinfo_), "fr");
}

TEST_F(TimeZoneCountry, LinksThatNameNoZone) {
  // A relative link, and one into the posix branch, still name their zone.
  EXPECT_EQ(countryFromTimeZone(nullptr, link("../usr/share/zoneinfo/Europe/Paris"), zoneinfo_), "fr");
  EXPECT_EQ(countryFromTimeZone(nullptr, link((zoneinfo_ / "posix/Europe/Berlin").string()), zoneinfo_),
            "de");
  // A missing link, a dangling one, a plain file and no tables at all: no country.
  EXPECT_EQ(countryFromTimeZone(nullptr, root_ / "etc/nothing", zoneinfo_), "");
  EXPECT_EQ(countryFromTimeZone(nullptr, link("/nowhere/zoneinfo/Mars/Olympus"), zoneinfo_), "");
  const fs::path file = root_ / "etc/copied";
  std::ofstream(file) << "TZif";
  EXPECT_EQ(countryFromTimeZone(nullptr, file, zoneinfo_), "");
  EXPECT_EQ(countryFromTimeZone("Europe/Berlin", file, root_ / "empty"), "");
}

}  // namespace
}  // namespace lantern
