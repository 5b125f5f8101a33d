/*
 * Checks that log lines can be captured in memory and that they reach a size-capped file in the
 * data folder. Both work on spdlog's default logger, which the whole process shares, so the tests
 * put back what they change there. Captures are tried nested, against a logging thread and across
 * a change of logger. The file tests then read the folder to check content, rotation and the
 * fallback when no file can be made.
 */
#include "platform/store/log.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/store/store_test_dir.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so a search in it fails instead of throwing.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LogCaptureTest, CollectsLinesOnlyWhileAlive) {
  spdlog::set_level(spdlog::level::info);
  spdlog::warn("before the capture");
  std::vector<std::string> afterward;
  {
    LogCapture log;
    spdlog::warn("[ZipUtility.UnzipFile]: {}", "bad password");
    spdlog::info("level {} loaded", 3);
    {
      LogCapture inner;
      spdlog::error("nested");
      // The inner capture sees only its own line, while the outer one receives it as well:
      // captures add to each other and do not replace each other.
      EXPECT_EQ(inner.lines(), std::vector<std::string>{"nested"});
    }
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[ZipUtility.UnzipFile]: bad password",
                                                     "level 3 loaded", "nested"}));
    EXPECT_TRUE(log.contains("[ZipUtility.UnzipFile]: "));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "bad password"));
    EXPECT_FALSE(log.contains(spdlog::level::err, "bad password"));
    EXPECT_FALSE(log.contains("before the capture"));
    log.clear();
    EXPECT_TRUE(log.lines().empty());
  }
  // The sink is gone: logging afterwards must not touch a destroyed capture.
  spdlog::warn("after the capture");
}

TEST(LogCaptureTest, CapturesComeAndGoWhileAnotherThreadLogs) {
  auto console = spdlog::default_logger()->sinks().front();
  console->set_level(spdlog::level::off);  // thousands of lines nobody needs to read
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    while (!stop) spdlog::info("[TemplateLibrary.worker]: parsed");
  });
  for (int i = 0; i < 200; ++i) {
    LogCapture log;
    // Earlier rounds may end without having seen a line; they only exercise attaching and
    // detaching. The last one waits for a line, which proves the worker was really logging into
    // captures.
    if (i == 199) {
      while (!log.contains("[TemplateLibrary.worker]: parsed")) std::this_thread::yield();
    }
  }
  stop = true;
  worker.join();
  console->set_level(spdlog::level::trace);
}

class InitLoggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = spdlog::default_logger();
    dir_ = testing::freshTestDir("log");
  }
  void TearDown() override {
    // The old logger returns before the folder is removed, so later lines no longer go through the
    // logger this test installed.
    spdlog::set_default_logger(previous_);
    fs::remove_all(dir_);
  }
  std::shared_ptr<spdlog::logger> previous_;
  fs::path dir_;
};

TEST_F(InitLoggingTest, WritesTheGameLinesToTheDataFolderFile) {
  LogCapture log;  // made before the new logger, and still collects from it
  ASSERT_TRUE(initLogging(dir_));
  spdlog::warn("[ZipUtility.UnzipFile]: {}", "entry missing");
  // The file sink may still hold the line in its buffer, so it is flushed before the file is read.
  spdlog::default_logger()->flush();
  std::string text = readFile(dir_ / kLogFileName);
  EXPECT_NE(text.find("warning [ZipUtility.UnzipFile]: entry missing"), std::string::npos) << text;
  EXPECT_TRUE(log.contains("entry missing"));
}

TEST_F(InitLoggingTest, FileIsCappedByRotation) {
  ASSERT_TRUE(initLogging(dir_));
  // Only the first sink is silenced; the file sink still gets every line.
  spdlog::default_logger()->sinks().front()->set_level(spdlog::level::off);  // quiet stderr
  std::string line(1000, 'x');
  for (int i = 0; i < 6000; ++i) spdlog::info("{} {}", i, line);  // about 6 MB
  spdlog::default_logger()->flush();
  uintmax_t total = 0;
  int files = 0;
  for (auto& e : fs::directory_iterator(dir_)) {
    total += fs::file_size(e.path());
    ++files;
    // The slack of 2000 bytes leaves room for one line, about 1000 characters plus its prefix,
    // beyond the nominal size.
    EXPECT_LE(fs::file_size(e.path()), kLogFileBytes + 2000) << e.path();
  }
  // The live file plus kLogFileCount old ones. Equality also shows that enough was written to fill
  // the whole set.
  EXPECT_EQ(files, static_cast<int>(kLogFileCount) + 1);
  EXPECT_LE(total, (kLogFileCount + 1) * (kLogFileBytes + 2000));
  EXPECT_NE(readFile(dir_ / kLogFileName).find("5999 x"), std::string::npos);
}

// The path given as the folder is a plain file, so no log file can be made inside it.
TEST_F(InitLoggingTest, MissingFolderKeepsStderrAndSaysWhy) {
  fs::path nowhere = dir_ / "file-not-folder";
  std::ofstream(nowhere) << "x";
  LogCapture log;
  EXPECT_FALSE(initLogging(nowhere));
  spdlog::warn("still logging");
  EXPECT_TRUE(log.contains(spdlog::level::warn, "[Log.init]: no log file in " + nowhere.string()));
  EXPECT_TRUE(log.contains("still logging"));
}

}  // namespace
}  // namespace lantern
