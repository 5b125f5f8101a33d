/*
 * Exercises BackgroundReader against a small real folder of files. A request is first read, then
 * waits, and its callback runs inside an engine frame, so the tests split the two halves:
 * waitUntilRead() finishes the reading, frame() advances the fake clock and delivers. Between the
 * two calls they check pending(), destroy an owner or look for results that came too early. The
 * reader is built in each test rather than in the fixture, so that a test can choose its mode or
 * end its life before the frame.
 */
#include "platform/res/background_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/res/resources.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

std::string describe(const BackgroundReader::Bytes& b) {
  if (!b.has_value()) return "<none>";
  const std::vector<std::uint8_t>& v = *b;
  return std::to_string(v.size()) + " bytes, last " + std::to_string(v.empty() ? -1 : v.back());
}

class BackgroundReaderTest : public ::testing::Test {
 protected:
  BackgroundReaderTest()
      : root_(fs::temp_directory_path() / ("res_reader_" + std::to_string(::getpid()))) {
    fs::create_directories(root_ / "English");
    std::ofstream(root_ / "English" / "en_texts.txt") << "Level {0}";
    // The length is passed explicitly because the data begins with a zero byte, at which a C
    // string would already end.
    std::ofstream(root_ / "English" / "blob.bytes", std::ios::binary).write("\x00\x01\x02", 3);
  }
  ~BackgroundReaderTest() override { fs::remove_all(root_); }
  void frame() {
    clock_.step(1.0 / 60);
    engine_.frame();
  }

  // Declaration order matters: resources_ is built from root_, and engine_ from clock_.
  fs::path root_;
  Resources resources_{root_};
  FakeClock clock_;
  Engine engine_{clock_};
};

TEST_F(BackgroundReaderTest, ResultsComeOnTheMainThreadInTheNextUpdateInOrder) {
  BackgroundReader reader(engine_, resources_);
  std::vector<std::string> got;
  const std::thread::id mainThread = std::this_thread::get_id();
  bool allOnMain = true;
  auto onMain = [&] { allOnMain = allOnMain && std::this_thread::get_id() == mainThread; };
  reader.readText("English\\en_texts", [&](BackgroundReader::Text t) {
    onMain();
    got.push_back(t ? *t : "<none>");
  });
  reader.readBytes("English/blob", [&](BackgroundReader::Bytes b) {
    onMain();
    got.push_back(describe(b));
  });
  reader.readText("English/missing", [&](BackgroundReader::Text t) {
    onMain();
    got.push_back(t ? *t : "<none>");
  });
  reader.readText("../outside", [&](BackgroundReader::Text t) { got.push_back(t ? *t : "<no>"); });

  reader.waitUntilRead();
  EXPECT_TRUE(got.empty()) << "read, but handed over only in a frame";
  // A result counts as pending until its callback has run, so all four still count although their
  // reading is done.
  EXPECT_EQ(reader.pending(), 4u);
  frame();
  EXPECT_EQ(got, (std::vector<std::string>{"Level {0}", "3 bytes, last 2", "<none>", "<no>"}));
  EXPECT_TRUE(allOnMain);
  EXPECT_EQ(reader.pending(), 0u);
  frame();
  EXPECT_EQ(got.size(), 4u) << "each result once";
}

TEST_F(BackgroundReaderTest, AResultWhoseOwnerIsGoneIsDropped) {
  BackgroundReader reader(engine_, resources_);
  auto owner = std::make_unique<Trackable>();
  Trackable keeper;
  int calls = 0;
  reader.readText(
      "English/en_texts", [&](BackgroundReader::Text) { ++calls; }, owner.get());
  reader.readText(
      "English/en_texts", [&](BackgroundReader::Text) { calls += 10; }, &keeper);
  reader.waitUntilRead();
  // The owner goes after the read has finished but before delivery, so it is the frame that has to
  // notice. Only the keeper's callback may run, giving 10; a total of 11 would mean that both ran.
  owner.reset();
  frame();
  EXPECT_EQ(calls, 10);
}

TEST_F(BackgroundReaderTest, ACallbackMayAskForTheNextRead) {
  BackgroundReader reader(engine_, resources_);
  std::vector<std::string> got;
  reader.readText("English/en_texts", [&](BackgroundReader::Text t) {
    got.push_back(*t);
    reader.readBytes("English/blob",
                     [&](BackgroundReader::Bytes b) { got.push_back(describe(b)); });
  });
  reader.waitUntilRead();
  frame();
  // The read requested inside the callback is not delivered in the same frame; it needs its own
  // wait and frame.
  EXPECT_EQ(got, (std::vector<std::string>{"Level {0}"}));
  reader.waitUntilRead();
  frame();
  EXPECT_EQ(got, (std::vector<std::string>{"Level {0}", "3 bytes, last 2"}));
}

TEST_F(BackgroundReaderTest, AReaderGoneBeforeTheFrameCallsNothingBack) {
  int calls = 0;
  {
    BackgroundReader reader(engine_, resources_);
    // With many requests queued, the reader is likely to be destroyed while some are still unread.
    for (int i = 0; i < 50; ++i) {
      reader.readText("English/en_texts", [&](BackgroundReader::Text) { ++calls; });
    }
  }
  frame();
  EXPECT_EQ(calls, 0);
}

TEST_F(BackgroundReaderTest, SteppedReadsHappenInTheMainLoopsStepsAndComeBackInTheNextUpdate) {
  BackgroundReader reader(engine_, resources_, BackgroundMode::Stepped);
  std::vector<std::string> got;
  reader.readText("English/en_texts", [&](BackgroundReader::Text t) { got.push_back(t ? *t : "<none>"); });
  reader.readText("English/missing", [&](BackgroundReader::Text t) { got.push_back(t ? *t : "<none>"); });
  frame();
  EXPECT_TRUE(got.empty());  // nothing was read: no step ran
  EXPECT_EQ(reader.pending(), 2u);
  // Even a budget of zero makes progress by one read, so the second request stays unread.
  runBackgroundSteps(0);  // one read
  EXPECT_EQ(reader.pending(), 2u);  // one read, one waiting for the frame
  EXPECT_TRUE(got.empty());
  frame();
  EXPECT_EQ(got, (std::vector<std::string>{"Level {0}"}));
  // No step is run for the remaining request, so waitUntilRead() itself has to get it read.
  reader.waitUntilRead();
  frame();
  EXPECT_EQ(got, (std::vector<std::string>{"Level {0}", "<none>"}));
  EXPECT_EQ(reader.pending(), 0u);
}

}  // namespace
}  // namespace lantern
