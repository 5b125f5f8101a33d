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

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
#ifdef __EMSCRIPTEN__
  // The page's folder mounted from IndexedDB (web_storage.js): what is written there is kept.
  return fs::path("/saves") / "lantern-letters";
#endif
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

namespace {

// The process id a holder wrote into the lock file, or "".
std::string ownerOf(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  char owner[32] = {};
  const ssize_t got = ::pread(fd, owner, sizeof owner - 1, 0);
  ::close(fd);
  std::string pid = got > 0 ? std::string(owner, static_cast<std::size_t>(got)) : "";
  while (!pid.empty() && std::isspace(static_cast<unsigned char>(pid.back()))) pid.pop_back();
  return pid;
}

std::string anotherCopy(const fs::path& dir, const std::string& pid) {
  const std::string who = pid.empty() ? "" : " (process " + pid + ")";
  return "another copy of Lantern Letters" + who + " is already playing with the data folder " +
         dir.string() + "; close it first, or give this one its own folder with --data-dir";
}

}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::acquire(const fs::path& dir, std::string* error,
                                                  bool markFile) {
  // The hold is on the folder itself, which works whether or not the folder can be written (a
  // read-only folder or mount still plays from what it holds); the lock file beside it only
  // carries the holder's process id for the message, where it can be written.
#ifdef __EMSCRIPTEN__
  // The browser's tabs share no process: web_storage.js took the page's Web Lock before the game
  // started, and a page that did not get it must not touch the saves.
  if (EM_ASM_INT({ return Module['lanternAnotherCopy'] ? 1 : 0; }) != 0) {
    *error = "another copy of Lantern Letters is already playing in this browser (another tab or "
             "window); close it first, then reload this page";
    return nullptr;
  }
#endif
  int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    *error = "cannot use the data folder " + dir.string() + " (" + std::strerror(errno) + ")";
    return nullptr;
  }
  const fs::path file = dir / kFileName;
  if (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    ::close(folder);
    *error = cause == EWOULDBLOCK ? anotherCopy(dir, ownerOf(file))
                                  : "cannot lock the data folder " + dir.string() + " (" +
                                        std::strerror(cause) + ")";
    return nullptr;
  }
  int fd = markFile ? ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644) : -1;
  if (fd >= 0) {
    // Also held, for a copy of an earlier version that looks only at the file.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int cause = errno;
      ::close(fd);
      ::close(folder);
      *error = cause == EWOULDBLOCK ? anotherCopy(dir, ownerOf(file))
                                    : "cannot lock the data folder " + dir.string() + " (" +
                                          std::strerror(cause) + ")";
      return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Should this fail, only the message of a refused second copy misses the process id.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return std::unique_ptr<DataDirLock>(new DataDirLock(folder, fd));
}

bool DataDirLock::folderWritable() const { return file_ >= 0; }

DataDirLock::~DataDirLock() {
  if (file_ >= 0) ::close(file_);
  ::close(fd_);
}

}  // namespace lantern
