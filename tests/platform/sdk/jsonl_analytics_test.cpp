// The desktop analytics file: one JSON line per event in the order sent, rotation before 1 MiB
// with three old files kept, a writer that never holds up the sender, and folders that cannot be
// written costing dropped events and one log line, never a crash or a wait.
#include "platform/sdk/jsonl_analytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/log.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// The template string has to be a writable buffer, because mkdtemp swaps the six X's for a unique
// suffix in place and creates the folder; two calls never share one.
fs::path tempDir() {
  std::string templ = (fs::temp_directory_path() / "jsonl_analytics_XXXXXX").string();
  return fs::path(mkdtemp(templ.data()));
}

// A file that is missing or cannot be opened gives an empty list rather than an error, so callers
// check the count. The newline that ends the last line adds no empty entry.
std::vector<std::string> readLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The time is fixed so that a test can compare a whole output line as a string. An empty key adds
// no parameter, which is how a test gets "parameters":{} in the file.
AnalyticsRecord event(std::string name, std::string key = "", std::string value = "",
                      AnalyticsKind kind = AnalyticsKind::Analytics) {
  AnalyticsRecord r;
  r.kind = kind;
  // 2026-12-25 07:45:12.345 UTC
  r.time = std::chrono::system_clock::time_point(std::chrono::milliseconds(1798184712345LL));
  r.event = std::move(name);
  if (!key.empty()) r.parameters.emplace_back(std::move(key), std::move(value));
  return r;
}

// Each test gets a new fixture and so its own empty folder. TearDown runs after the test body has
// returned, so a sink declared in the body is destroyed before its folder is removed.
class JsonlAnalyticsTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_ = tempDir();
};

TEST_F(JsonlAnalyticsTest, EachEventIsOneJsonLineInTheOrderSent) {
  {
    JsonlAnalytics sink(dir_);
    sink.send(event("Video", "VideoType", "Click"));
    sink.send(event("zTest_V1.2_TestVideo", "LevelPass", " LP_HintDiscountClick"));
    sink.send(event("FullAdsShow"));
    sink.send(event("wincnt", "", "", AnalyticsKind::Attribution));
    // The name holds a quote, a backslash, a newline and a control byte. An unescaped newline
    // would split this event over two lines and break the count of five below.
    sink.send(event("odd \"name\"\\\n\x01", "k", "tab\there"));
    // Sending only queues an event for the writer's thread, so the counters and the file mean
    // something only after drain has returned true.
    ASSERT_TRUE(sink.drain());
    EXPECT_EQ(sink.written(), 5);
    EXPECT_EQ(sink.dropped(), 0);
  }
  const auto lines = readLines(dir_ / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            R"({"time":"2026-12-25T07:45:12.345Z","kind":"analytics","event":"Video","parameters":{"VideoType":"Click"}})");
  EXPECT_EQ(lines[2],
            R"({"time":"2026-12-25T07:45:12.345Z","kind":"analytics","event":"FullAdsShow","parameters":{}})");
  EXPECT_EQ(lines[3],
            R"({"time":"2026-12-25T07:45:12.345Z","kind":"attribution","event":"wincnt","parameters":{}})");
  // Every line is JSON that reads back to exactly what was sent, blanks and control bytes too.
  const auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["parameters"]["LevelPass"], " LP_HintDiscountClick");
  const auto odd = nlohmann::json::parse(lines[4]);
  EXPECT_EQ(odd["event"], "odd \"name\"\\\n\x01");
  EXPECT_EQ(odd["parameters"]["k"], "tab\there");
}

// With a three-digit number a line takes 96 bytes with its newline, so 20 lines (1920 bytes) fit
// under the cap of 2000 and a 21st would pass it. 200 events therefore need about ten files, and
// all but the newest four are deleted on the way.
TEST_F(JsonlAnalyticsTest, RotatesBeforeTheCapAndKeepsThreeOldFiles) {
  JsonlAnalytics::Settings settings;
  settings.maxFileBytes = 2000;
  const int sent = 200;
  {
    JsonlAnalytics sink(dir_, settings);
    for (int i = 0; i < sent; ++i) sink.send(event("Level", "n", std::to_string(i)));
    ASSERT_TRUE(sink.drain());
    EXPECT_EQ(sink.written(), sent);
  }
  EXPECT_FALSE(fs::exists(dir_ / "analytics.4.jsonl"));
  // Oldest first: .3, .2, .1, then the live file; the numbers run on without a gap and end with
  // the last event sent.
  std::vector<int> numbers;
  for (const char* name : {"analytics.3.jsonl", "analytics.2.jsonl", "analytics.1.jsonl", "analytics.jsonl"}) {
    const fs::path file = dir_ / name;
    ASSERT_TRUE(fs::exists(file)) << name;
    EXPECT_LE(fs::file_size(file), settings.maxFileBytes) << name;
    for (const std::string& line : readLines(file)) {
      numbers.push_back(std::stoi(nlohmann::json::parse(line)["parameters"]["n"].get<std::string>()));
    }
  }
  // Guards the call to back() below, which is undefined on an empty vector.
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(numbers.back(), sent - 1);
  // The first number is not checked, since the oldest events went with the deleted files; only a
  // gap, a repeat or a wrong order among the kept ones fails.
  for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
  EXPECT_GT(fs::file_size(dir_ / "analytics.1.jsonl"), settings.maxFileBytes - 200) << "files are filled up";
}

// The old file holds 991 bytes and the new line needs 93, so 1084 would pass the cap of 1000 and
// the file must rotate first. A sink that counted from zero would append to it and leave no
// analytics.1.jsonl.
TEST_F(JsonlAnalyticsTest, AFileLeftByTheLastRunCountsTowardTheCap) {
  JsonlAnalytics::Settings settings;
  settings.maxFileBytes = 1000;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the sink looks at it.
  std::ofstream(dir_ / "analytics.jsonl") << std::string(990, 'x') << '\n';
  {
    JsonlAnalytics sink(dir_, settings);
    sink.send(event("FullAdsShow"));
    ASSERT_TRUE(sink.drain());
  }
  EXPECT_EQ(readLines(dir_ / "analytics.1.jsonl"), std::vector<std::string>{std::string(990, 'x')});
  ASSERT_EQ(readLines(dir_ / "analytics.jsonl").size(), 1u);
}

TEST_F(JsonlAnalyticsTest, SendingNeverWaitsForASlowDisk) {
  // The writer is held up inside its first batch; every send still returns, the queue keeps what
  // it can and drops the rest, and once the disk answers everything kept is written.
  std::mutex m;
  std::condition_variable cv;
  bool release = false, inWrite = false;
  JsonlAnalytics::Settings settings;
  settings.maxQueued = 100;
  // Runs on the writer's thread and blocks it until release is set. As release is never cleared,
  // later batches pass straight through.
  settings.beforeBatch = [&] {
    std::unique_lock lock(m);
    inWrite = true;
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
  };
  LogCapture log;
  // Declared after the mutex, the condition variable and the flags, so it is destroyed before
  // them; the hook uses them by reference.
  JsonlAnalytics sink(dir_, settings);
  sink.send(event("first"));
  {
    // Waits until the writer has taken "first" off the queue. Only then are all 100 places free,
    // so that of the 500 sends exactly 100 are kept and 400 dropped, and 101 lines are written in
    // the end.
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return inWrite; });
  }
  for (int i = 0; i < 500; ++i) sink.send(event("Video", "VideoType", "Click"));
  EXPECT_FALSE(sink.drain(0.01)) << "the writer is still held up";
  EXPECT_EQ(sink.dropped(), 400);
  EXPECT_TRUE(log.contains("new events are dropped"));
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  ASSERT_TRUE(sink.drain());
  EXPECT_EQ(sink.written(), 101);
  EXPECT_EQ(readLines(dir_ / "analytics.jsonl").size(), 101u);
}

TEST_F(JsonlAnalyticsTest, AFolderThatCannotBeWrittenDropsEventsWithOneLogLine) {
  struct Case {
    const char* name;
    fs::path dir;  // the data folder the sink is given
    std::function<void()> prepare;
  };
  const fs::path file = dir_ / "a-file";
  const Case cases[] = {
      {"the folder is missing", dir_ / "missing" / "deeper", [] {}},
      {"the folder is a file", file, [&] { std::ofstream(file) << "x"; }},
      {"analytics.jsonl is a folder", dir_ / "taken", [&] { fs::create_directories(dir_ / "taken" / "analytics.jsonl"); }},
  };
  // The capture and the sink are made anew for each case, so the counts and the single warning
  // belong to that case alone.
  for (const Case& c : cases) {
    c.prepare();
    LogCapture log;
    JsonlAnalytics sink(c.dir);
    int answers = 0;
    sink.checkDependencies([&](int status) { answers += status == 0; });
    EXPECT_EQ(answers, 1) << c.name << ": the SDK itself is there";
    for (int i = 0; i < 20; ++i) {
      sink.send(event("Video", "VideoType", "Click"));
      ASSERT_TRUE(sink.drain()) << c.name;  // each its own batch: each tries again
    }
    // Drain returned true each time although nothing was written: it tells that the queue has been
    // dealt with, not that the events reached the disk.
    EXPECT_EQ(sink.written(), 0) << c.name;
    EXPECT_EQ(sink.dropped(), 20) << c.name;
    int warnings = 0;
    for (const auto& line : log.lines()) warnings += line.find("events are dropped") != std::string::npos;
    EXPECT_EQ(warnings, 1) << c.name;
  }
}

TEST_F(JsonlAnalyticsTest, WritingResumesOnceTheFolderIsThere) {
  const fs::path later = dir_ / "later";
  LogCapture log;
  JsonlAnalytics sink(later);
  sink.send(event("lost"));
  // The first event must fail before the folder is made; without this wait the writer might reach
  // it afterwards and write both.
  ASSERT_TRUE(sink.drain());
  fs::create_directories(later);
  sink.send(event("kept"));
  ASSERT_TRUE(sink.drain());
  EXPECT_EQ(sink.dropped(), 1);
  EXPECT_EQ(sink.written(), 1);
  ASSERT_EQ(readLines(later / "analytics.jsonl").size(), 1u);
  EXPECT_TRUE(log.contains("writing " + (later / "analytics.jsonl").string() + " again"));
}

TEST_F(JsonlAnalyticsTest, TheDependencyCheckAnswersOnTheWritersThread) {
  JsonlAnalytics sink(dir_);
  std::thread::id answeredOn;
  // Starts at a value other than the expected 0, so a callback that never ran fails the test. The
  // thread comparison alone would not show it, because a default thread id also differs from this
  // thread's.
  int status = -1;
  sink.checkDependencies([&](int s) {
    answeredOn = std::this_thread::get_id();
    status = s;
  });
  // Drain also waits for a queued dependency check, so both locals are set before they are read.
  ASSERT_TRUE(sink.drain());
  EXPECT_EQ(status, 0);
  EXPECT_NE(answeredOn, std::this_thread::get_id());
}

// One thread (the browser build): nothing is written until the main loop gives the writer a step,
// then everything queued goes in one batch, in order; the dependency check answers in a step too,
// and what is still queued when the sink closes is written, not lost.
TEST_F(JsonlAnalyticsTest, SteppedTheWriterRunsOnlyInTheMainLoopsStepsAndLosesNothingAtTheEnd) {
  JsonlAnalytics::Settings settings;
  settings.mode = BackgroundMode::Stepped;
  int answered = -1;
  {
    JsonlAnalytics sink(dir_, settings);
    sink.send(event("First"));
    sink.send(event("Second"));
    sink.checkDependencies([&](int status) { answered = status; });
    EXPECT_EQ(answered, -1);
    EXPECT_TRUE(readLines(sink.file()).empty());
    runBackgroundSteps(60);
    EXPECT_EQ(answered, 0);
    const auto lines = readLines(sink.file());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "First");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "Second");
    sink.send(event("Third"));
    sink.send(event("Last"));
    EXPECT_EQ(readLines(sink.file()).size(), 2u);
  }
  const auto lines = readLines(dir_ / JsonlAnalytics::kFileName);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(nlohmann::json::parse(lines[3])["event"], "Last");
  EXPECT_EQ(runBackgroundSteps(60), 0u) << "the closed sink left no step behind";
}

}  // namespace
}  // namespace lantern
