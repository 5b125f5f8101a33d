/*
 * Chooses the folder for the game's data, creates it, and keeps a second process from using it at
 * the same time. ensureDir() has to succeed before DataDirLock::acquire(), which creates the lock
 * file but not its folder. The lock lasts as long as the returned object.
 */
#include "platform/store/data_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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
    // A relative value is ignored, as the folder would otherwise change with the working
    // directory.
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

std::unique_ptr<DataDirLock> DataDirLock::acquire(const fs::path& dir, std::string* error) {
  const fs::path file = dir / kFileName;
  // O_CLOEXEC keeps programs started by the game from inheriting the descriptor, which would hold
  // the lock after the game has exited.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot use the data folder " + dir.string() + " (" + std::strerror(errno) + ")";
    return nullptr;
  }
  // The lock belongs to the open descriptor, not to the file's existence, so a file left behind by
  // a crash does not block the next start.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since pread and close may overwrite errno.
    const int cause = errno;
    char owner[32] = {};
    const ssize_t got = ::pread(fd, owner, sizeof owner - 1, 0);
    ::close(fd);
    std::string pid = got > 0 ? std::string(owner, static_cast<std::size_t>(got)) : "";
    while (!pid.empty() && std::isspace(static_cast<unsigned char>(pid.back()))) pid.pop_back();
    const std::string who = pid.empty() ? "" : " (process " + pid + ")";
    *error =
        cause == EWOULDBLOCK
            ? "another copy of Lantern Letters" + who +
                  " is already playing with the data "
                  "folder " +
                  dir.string() + "; close it first, or give this one its own folder with --data-dir"
            : "cannot lock the data folder " + dir.string() + " (" + std::strerror(cause) + ")";
    return nullptr;
  }
  // The file is emptied before writing because a shorter id would leave old digits behind: "123"
  // written over "45678" would read as "123", a newline, then "8".
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Should this fail, only the message of a refused second copy misses the process id.
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

// Closing the descriptor releases the lock; the file itself stays in the folder.
DataDirLock::~DataDirLock() { ::close(fd_); }

}  // namespace lantern
