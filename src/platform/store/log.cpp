#include "platform/store/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace lantern {

namespace {

// Every capture hangs off this one sink. Its own list is locked, so captures come and go while
// other threads log; the logger's sink list changes only when the hub is first attached.
std::shared_ptr<spdlog::sinks::dist_sink_mt> captureHub() {
  static auto hub = std::make_shared<spdlog::sinks::dist_sink_mt>();
  return hub;
}

void attachHub(spdlog::logger& logger) {
  auto hub = captureHub();
  auto& sinks = logger.sinks();
  if (std::find(sinks.begin(), sinks.end(), hub) == sinks.end()) sinks.push_back(hub);
}

// Attached to spdlog's own default logger before main runs, while no other thread can be logging.
const bool kHubOnDefaultLogger = (attachHub(*spdlog::default_logger()), true);

}  // namespace

void logToFileOnly(spdlog::level::level_enum level, std::string_view text) {
  const std::shared_ptr<spdlog::logger> logger = spdlog::default_logger();
  if (!logger->should_log(level)) return;
  const spdlog::details::log_msg msg(logger->name(), level,
                                     spdlog::string_view_t(text.data(), text.size()));
  for (const spdlog::sink_ptr& sink : logger->sinks()) {
    // The terminal's sinks: ours on stderr, and spdlog's own on stdout before initLogging ran.
    if (std::dynamic_pointer_cast<spdlog::sinks::stderr_color_sink_mt>(sink) ||
        std::dynamic_pointer_cast<spdlog::sinks::stdout_color_sink_mt>(sink))
      continue;
    if (sink->should_log(level)) sink->log(msg);
  }
  logger->flush();
}

bool initLogging(const std::filesystem::path& dataDir) {
  auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  console->set_pattern("%^%l%$: %v");
  std::vector<spdlog::sink_ptr> sinks{console};
  std::string fileError;
  try {
    auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
        (dataDir / kLogFileName).string(), kLogFileBytes, kLogFileCount);
    file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    sinks.push_back(file);
  } catch (const spdlog::spdlog_ex& e) {
    fileError = e.what();
  }
  sinks.push_back(captureHub());
  auto logger = std::make_shared<spdlog::logger>("lantern", sinks.begin(), sinks.end());
  // Warnings and errors are what a report needs; flushing them at once keeps them when the
  // process is killed right after.
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
  if (!fileError.empty()) {
    spdlog::warn("[Log.init]: no log file in {}: {}", dataDir.string(), fileError);
    return false;
  }
  return true;
}

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<Entry> entries() {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    entries_.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}

 private:
  std::vector<Entry> entries_;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
  attachHub(*spdlog::default_logger());
  captureHub()->add_sink(sink_);
}

LogCapture::~LogCapture() { captureHub()->remove_sink(sink_); }

std::vector<LogCapture::Entry> LogCapture::entries() const { return sink_->entries(); }

std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> out;
  for (auto& e : sink_->entries()) out.push_back(e.text);
  return out;
}

bool LogCapture::contains(std::string_view text) const {
  for (auto& e : sink_->entries()) {
    if (e.text.find(text) != std::string::npos) return true;
  }
  return false;
}

bool LogCapture::contains(spdlog::level::level_enum level, std::string_view text) const {
  for (auto& e : sink_->entries()) {
    if (e.level == level && e.text.find(text) != std::string::npos) return true;
  }
  return false;
}

void LogCapture::clear() { sink_->clear(); }

}  // namespace lantern
