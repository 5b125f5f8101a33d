#pragma once
// The desktop's stand-in for a phone's network country, second guess: the country of the time
// zone the machine is set to. A desktop whose locale names no territory (LANG=C.UTF-8 is common)
// is still set to a zone, and the zone tables of the system (tzdata) say whose zone it is.
#include <filesystem>
#include <string>
#include <string_view>

namespace lantern {

inline constexpr const char* kLocaltimeLink = "/etc/localtime";
inline constexpr const char* kZoneinfoDir = "/usr/share/zoneinfo";

// The zone's name ("Europe/Berlin"): from `tz` when it is set (a leading ':' dropped, a path into
// `zoneinfo` read as the name below it; empty means UTC), else from where the `localtime` link
// points below a "zoneinfo/" folder. "" when neither names one (a POSIX rule like "CET-1", a
// missing link, a plain file).
std::string timeZoneName(const char* tz, const std::filesystem::path& localtime = kLocaltimeLink,
                         const std::filesystem::path& zoneinfo = kZoneinfoDir);

// The country of zone `name`, lower case: its line in `zoneinfo`/zone.tab, else the first country
// of its line in zone1970.tab; a name the tables do not list (an old alias like "US/Eastern") is
// followed to the zone file it links to. "" when no table lists it (UTC, Etc/GMT+3) or there are
// no tables. Lines longer than a table's are skipped, never read as a country.
std::string countryOfTimeZone(std::string_view name,
                              const std::filesystem::path& zoneinfo = kZoneinfoDir);

// The two together.
std::string countryFromTimeZone(const char* tz,
                                const std::filesystem::path& localtime = kLocaltimeLink,
                                const std::filesystem::path& zoneinfo = kZoneinfoDir);

}  // namespace lantern
