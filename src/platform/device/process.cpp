#include "platform/device/process.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

namespace lantern {

std::filesystem::path findProgram(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::string_view dirs(path);
  while (!dirs.empty()) {
    auto colon = dirs.find(':');
    std::string_view dir = dirs.substr(0, colon);
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
    if (dir.empty()) continue;  // an empty entry would mean the working folder: never
    std::filesystem::path candidate = std::filesystem::path(dir) / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

bool launchDetached(const std::filesystem::path& program, const std::vector<std::string>& args) {
  // Everything the child needs is built before fork: after it only exec and _exit are safe.
  std::string programPath = program.string();
  std::vector<char*> argv;
  argv.push_back(programPath.data());
  std::vector<std::string> copies(args);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The grandchild reports a failed exec through this pipe; a successful exec closes it silently.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    spdlog::warn("[device] cannot start {}: {}", programPath, std::strerror(errno));
    return false;
  }
  pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    spdlog::warn("[device] cannot start {}: {}", programPath, std::strerror(errno));
    return false;
  }
  if (child == 0) {
    // Fork twice so the program is adopted by init and we never have to reap it.
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::close(report[0]);
      ::execv(argv[0], argv.data());
      int error = errno;
      [[maybe_unused]] auto n = ::write(report[1], &error, sizeof error);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  bool forked = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  int execError = 0;
  ssize_t n;
  while ((n = ::read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (!forked) {
    spdlog::warn("[device] cannot start {}: fork failed", programPath);
    return false;
  }
  if (n > 0) {
    spdlog::warn("[device] cannot start {}: {}", programPath, std::strerror(execError));
    return false;
  }
  return true;
}

long long residentBytes() {
  // The second field of statm is the resident page count.
  std::ifstream statm("/proc/self/statm");
  long long total = 0, resident = 0;
  if (!(statm >> total >> resident)) return 0;
  const long page = ::sysconf(_SC_PAGESIZE);
  return page > 0 ? resident * page : 0;
}

namespace {

const auto kLoadedAt = std::chrono::steady_clock::now();

// The process's start in seconds since boot, from field 22 of /proc/self/stat; < 0 if unknown.
double processStartSinceBoot() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  // The command name (field 2) may hold spaces and parentheses: count from its last ')'.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i != 22) continue;
    const long ticks = sysconf(_SC_CLK_TCK);
    char* end = nullptr;
    const unsigned long long start = std::strtoull(field.c_str(), &end, 10);
    if (ticks <= 0 || end == field.c_str()) return -1;
    return static_cast<double>(start) / static_cast<double>(ticks);
  }
  return -1;
}

}  // namespace

long msSinceProcessStart() {
  const double start = processStartSinceBoot();
  timespec now{};
  if (start >= 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
    const double elapsed = static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - start;
    if (elapsed >= 0) return std::lround(elapsed * 1000);
  }
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - kLoadedAt)
                               .count());
}

std::filesystem::path executablePath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self;
}

}  // namespace lantern
