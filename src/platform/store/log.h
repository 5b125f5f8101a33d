#pragma once
// The platform log. Game code logs with spdlog directly, in the game's own voice:
//
//   spdlog::warn("[ZipUtility.UnzipFile]: {}", error);
//
// initLogging sends those lines to stderr and to a size-capped rotating file in the data folder, so
// a player's report can come with the last few megabytes of history and the folder never grows.
#include <spdlog/common.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

inline constexpr const char* kLogFileName = "lantern-letters.log";
inline constexpr std::size_t kLogFileBytes = 1024 * 1024;  // per file
inline constexpr std::size_t kLogFileCount = 3;  // rotated copies kept besides the live one

// Makes the default logger write to stderr and to dataDir/lantern-letters.log. Returns false (and
// keeps logging to stderr alone, saying why) when the file cannot be opened.
bool initLogging(const std::filesystem::path& dataDir);

// Writes a line to the log file (and the test captures) but not to stderr: for what the program has
// already told the player on stderr in its own words.
void logToFileOnly(spdlog::level::level_enum level, std::string_view text);

// Test helper: collects every line logged through the default logger while it lives, also after
// initLogging replaced that logger. Lines below the logger's level (info unless changed) are not
// logged, so they are not collected either. Lines logged from other threads are collected too.
class LogCapture {
 public:
  struct Entry {
    spdlog::level::level_enum level;
    std::string text;  // the message as logged, without time or level
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  std::vector<Entry> entries() const;
  // Some line contains `text`.
  bool contains(std::string_view text) const;
  // Some line of exactly this level contains `text`.
  bool contains(spdlog::level::level_enum level, std::string_view text) const;
  void clear();

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace lantern
