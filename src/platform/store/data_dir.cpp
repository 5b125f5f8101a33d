#include "platform/store/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace lantern {

namespace fs = std::filesystem;

namespace {

fs::path homeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // A service account or a bare container may have no HOME; the password database still knows.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return fs::current_path();
}

}  // namespace

fs::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    fs::path base(xdg);
    if (base.is_absolute()) return base / "lantern-letters";
  }
  return homeDir() / ".local" / "share" / "lantern-letters";
}

bool ensureDir(const fs::path& dir, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  if (fs::exists(dir, ec)) {
    if (error) *error = "the data folder " + dir.string() + " exists but is not a folder";
    return false;
  }
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    if (error) {
      *error = "cannot create the data folder " + dir.string() + ": " +
               (ec ? ec.message() : std::string("unknown cause"));
    }
    return false;
  }
  return true;
}

}  // namespace lantern
