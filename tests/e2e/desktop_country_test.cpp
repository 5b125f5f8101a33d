// The desktop's country through the real binary and the system's zone tables (tzdata): a locale
// without a territory leaves it to the time zone; a locale's territory comes first; --country
// overrides both. The `strategy` command prints what was taken.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "e2e/e2e_support.h"
#include "fixtures/scoped_env.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

TEST(DesktopCountryE2e, ALocaleWithoutTerritoryTakesTheTimeZonesCountry) {
  ASSERT_TRUE(fs::exists("/usr/share/zoneinfo/zone.tab")) << "tzdata is missing (scripts/setup installs it)";
  const fs::path work = fs::temp_directory_path() / ("e2e_country_" + std::to_string(::getpid()));
  fs::remove_all(work);
  const struct {
    const char* lang;
    const char* tz;
    std::vector<std::string> args;
    const char* country;
  } cases[] = {
      {"C.UTF-8", "Europe/Berlin", {}, "de"},
      {"C.UTF-8", "Asia/Tokyo", {}, "jp"},
      {"en_CA.UTF-8", "Europe/Berlin", {}, "ca"},        // the locale's territory first
      {"C.UTF-8", "Europe/Berlin", {"--country", "fr"}, "fr"},  // --country over both
      {"C.UTF-8", "Etc/UTC", {}, ""},
  };
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", nullptr);
  int run = 0;
  for (const auto& c : cases) {
    ScopedEnv lang("LANG", c.lang);
    ScopedEnv tz("TZ", c.tz);
    // A fresh data folder each time: the country is drawn once per install.
    const GameRunResult r = runGameScript(work / std::to_string(run++), "strategy", "strategy\n", c.args);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(("\n" + r.out).find(std::string("\ncountry=") + c.country + "\n"), std::string::npos)
        << c.lang << " " << c.tz << "\n" << r.out;
  }
  fs::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
