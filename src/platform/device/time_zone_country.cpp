#include "platform/device/time_zone_country.h"


#include <cctype>
#include <fstream>
#include <system_error>

namespace lantern {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongestLine = 4096;
constexpr std::size_t kLongestName = 256;

// A zone name as the tables write it: letters, digits and "/_-+", no "." segment, not absolute.
bool plausibleZoneName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName || name.front() == '/') return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '/' && c != '_' && c != '-' && c != '+') return false;
  }
  return true;
}

// What follows the last "zoneinfo/" folder of `path`, without the "posix/" or "right/" branches
// that hold the same zones; "" when the path has none.
std::string nameBelowZoneinfo(const fs::path& path) {
  const std::string text = path.lexically_normal().generic_string();
  static constexpr std::string_view kFolder = "zoneinfo/";
  const std::size_t at = text.rfind(kFolder);
  if (at == std::string::npos) return {};
  std::string name = text.substr(at + kFolder.size());
  for (std::string_view branch : {"posix/", "right/"}) {
    if (name.rfind(branch, 0) == 0) name.erase(0, branch.size());
  }
  return plausibleZoneName(name) ? name : std::string();
}

std::string lower(std::string_view code) {
  std::string out;
  for (char c : code) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The country column of `name`'s line in a table (its first code when several are listed).
std::string lookUp(const fs::path& table, std::string_view name) {
  std::ifstream in(table);
  if (!in) return {};
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.size() > kLongestLine) continue;
    const std::size_t tab1 = line.find('\t');
    if (tab1 == std::string::npos) continue;
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) continue;
    const std::size_t tab3 = line.find('\t', tab2 + 1);
    const std::string_view zone = std::string_view(line).substr(
        tab2 + 1, tab3 == std::string::npos ? std::string::npos : tab3 - tab2 - 1);
    if (zone != name) continue;
    std::string_view codes = std::string_view(line).substr(0, tab1);
    codes = codes.substr(0, codes.find(','));
    if (codes.size() == 2 && std::isalpha(static_cast<unsigned char>(codes[0])) &&
        std::isalpha(static_cast<unsigned char>(codes[1])))
      return lower(codes);
    return {};
  }
  return {};
}

std::string lookUpBoth(const fs::path& zoneinfo, std::string_view name) {
  std::string country = lookUp(zoneinfo / "zone.tab", name);
  if (country.empty()) country = lookUp(zoneinfo / "zone1970.tab", name);
  return country;
}

}  // namespace

std::string timeZoneName(const char* tz, const fs::path& localtime, const fs::path& zoneinfo) {
  if (tz) {
    std::string_view value(tz);
    if (!value.empty() && value.front() == ':') value.remove_prefix(1);
    if (value.empty()) return {};  // UTC
    if (value.front() == '/') {
      const fs::path file = fs::path(value).lexically_normal();
      const fs::path below = file.lexically_relative(zoneinfo.lexically_normal());
      if (!below.empty() && below.native().rfind("..", 0) != 0)
        return plausibleZoneName(below.generic_string()) ? below.generic_string() : std::string();
      return nameBelowZoneinfo(file);
    }
    return plausibleZoneName(value) ? std::string(value) : std::string();
  }
  std::error_code ec;
  const fs::path target = fs::read_symlink(localtime, ec);
  if (ec) return {};  // missing, or a copied file that names no zone
  return nameBelowZoneinfo(target);
}

std::string countryOfTimeZone(std::string_view name, const fs::path& zoneinfo) {
  if (!plausibleZoneName(name)) return {};
  std::string country = lookUpBoth(zoneinfo, name);
  if (!country.empty()) return country;
  // An alias kept for old settings is a link to the zone it stands for, inside the same folder.
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(zoneinfo, ec);
  if (ec) return {};
  const fs::path file = fs::canonical(zoneinfo / std::string(name), ec);
  if (ec) return {};
  const fs::path below = file.lexically_relative(base);
  if (below.empty() || below.native().rfind("..", 0) == 0) return {};
  const std::string canonicalName = below.generic_string();
  if (canonicalName == name || !plausibleZoneName(canonicalName)) return {};
  return lookUpBoth(zoneinfo, canonicalName);
}

std::string countryFromTimeZone(const char* tz, const fs::path& localtime, const fs::path& zoneinfo) {
  const std::string name = timeZoneName(tz, localtime, zoneinfo);
  return name.empty() ? std::string() : countryOfTimeZone(name, zoneinfo);
}

}  // namespace lantern
