#pragma once
// What the fuzz targets share: a scratch resource folder the input is written into (the readers
// take their input from files, as the game does), the input split into parts, and a quiet log.
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/res/resources.h"

namespace lantern::fuzz {

// The input as text.
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut at every form feed: one part per file of a target that reads several files.
inline std::vector<std::string> parts(std::string_view text, std::size_t atMost) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (out.size() + 1 < atMost) {
    std::size_t end = text.find('\f', start);
    if (end == std::string_view::npos) break;
    out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  out.emplace_back(text.substr(start));
  return out;
}

// Logging off: every rejected input is logged by the readers, and that is most of them.
inline void quietLog() { spdlog::set_level(spdlog::level::off); }

// A resource root of its own under /dev/shm (memory) when there is one, removed at exit.
class ScratchRoot {
 public:
  ScratchRoot() {
    namespace fs = std::filesystem;
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    root_ = base / ("lantern_fuzz_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    resources_ = std::make_unique<Resources>(root_);
    static std::filesystem::path removeAtExit;
    removeAtExit = root_;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removeAtExit, ignored);
    });
  }

  const std::filesystem::path& root() const { return root_; }
  Resources& resources() { return *resources_; }

  void write(const std::string& relative, std::string_view bytes) {
    std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void remove(const std::string& relative) {
    std::error_code ignored;
    std::filesystem::remove_all(root_ / relative, ignored);
  }
  // Links a folder or file of the shipped assets into the scratch root.
  void linkShipped(const std::string& relative) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::absolute(defaultResourceRoot()) / relative;
    if (fs::exists(shipped) && !fs::exists(root_ / relative)) {
      fs::create_directories((root_ / relative).parent_path());
      fs::create_symlink(shipped, root_ / relative);
    }
  }

 private:
  std::filesystem::path root_;
  std::unique_ptr<Resources> resources_;
};

}  // namespace lantern::fuzz
