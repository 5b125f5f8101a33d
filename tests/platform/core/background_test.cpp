#include "platform/core/background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

namespace lantern {
namespace {

TEST(BackgroundQueueTest, SteppedJobsRunOnlyInStepsInOrderAcrossQueues) {
  std::vector<std::string> ran;
  BackgroundQueue first("first", BackgroundMode::Stepped);
  BackgroundQueue second("second", BackgroundMode::Stepped);
  first.post([&] { ran.push_back("a1"); });
  first.post([&] { ran.push_back("a2"); });
  second.post([&] { ran.push_back("b1"); });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(first.pending(), 2u);
  EXPECT_EQ(steppedBackgroundPending(), 3u);

  // No time to spare: one job per step. Each pass takes one job of every queue, oldest first.
  EXPECT_EQ(runBackgroundSteps(0), 1u);
  EXPECT_EQ(ran, (std::vector<std::string>{"a1"}));
  EXPECT_EQ(runBackgroundSteps(60), 2u);
  EXPECT_EQ(ran, (std::vector<std::string>{"a1", "a2", "b1"}));
  EXPECT_EQ(runBackgroundSteps(60), 0u);
  EXPECT_EQ(steppedBackgroundPending(), 0u);
}

TEST(BackgroundQueueTest, SteppedWaitIdleRunsTheQueuedJobsAtOnce) {
  int ran = 0;
  BackgroundQueue queue("writer", BackgroundMode::Stepped);
  for (int i = 0; i < 3; ++i) queue.post([&] { ++ran; });
  queue.waitIdle();
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(queue.pending(), 0u);
}

TEST(BackgroundQueueTest, AJobWaitingForItsOwnSteppedQueueDoesNotRunTheNextInsideIt) {
  std::vector<int> ran;
  BackgroundQueue queue("writer", BackgroundMode::Stepped);
  queue.post([&] {
    queue.waitIdle();
    ran.push_back(1);
  });
  queue.post([&] { ran.push_back(2); });
  runBackgroundSteps(60);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(BackgroundQueueTest, ADestroyedSteppedQueueDropsItsJobs) {
  int ran = 0;
  {
    BackgroundQueue queue("gone", BackgroundMode::Stepped);
    queue.post([&] { ++ran; });
  }
  EXPECT_EQ(runBackgroundSteps(60), 0u);
  EXPECT_EQ(ran, 0);
}

TEST(BackgroundQueueTest, AStepThatDestroysALaterQueueSkipsIt) {
  int ran = 0;
  BackgroundQueue first("first", BackgroundMode::Stepped);
  auto later = std::make_unique<BackgroundQueue>("later", BackgroundMode::Stepped);
  later->post([&] { ++ran; });
  first.post([&] { later.reset(); });
  EXPECT_EQ(runBackgroundSteps(60), 1u);
  EXPECT_EQ(later, nullptr);
  EXPECT_EQ(ran, 0);
}

// One thread waiting for stepped work runs it, and gives up (instead of hanging) once nothing left
// could bring what it waits for.
TEST(BackgroundQueueTest, RunningUntilDoneRunsSteppedJobsAndStopsWhenNoneIsLeft) {
  BackgroundQueue queue("answers", BackgroundMode::Stepped);
  int ran = 0;
  bool answered = false;
  queue.post([&] { ++ran; });
  queue.post([&] { answered = true; });
  queue.post([&] { ++ran; });
  EXPECT_TRUE(runBackgroundUntil([&] { return answered; }));
  EXPECT_EQ(ran, 1) << "the job after the answer waits for its step";
  bool never = false;
  EXPECT_FALSE(runBackgroundUntil([&] { return never; }));
  EXPECT_EQ(ran, 2);
  // A job waiting for something of its own queue is not handed the next job inside it.
  std::vector<int> order;
  queue.post([&] {
    EXPECT_TRUE(queue.inJob());
    EXPECT_FALSE(runBackgroundUntil([&] { return order.size() == 2; }));
    order.push_back(1);
  });
  queue.post([&] { order.push_back(2); });
  EXPECT_FALSE(queue.inJob());
  queue.waitIdle();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(BackgroundQueueTest, ADelayedSteppedJobWaitsForItsTimeAndForAStep) {
  BackgroundQueue queue("retries", BackgroundMode::Stepped);
  std::vector<int> ran;
  queue.postAfter(0.05, [&] { ran.push_back(2); });
  queue.postAfter(0.05, [&] { ran.push_back(3); });
  queue.post([&] { ran.push_back(1); });
  EXPECT_EQ(queue.delayed(), 2u);
  queue.waitIdle();  // does not wait for the delayed ones
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_EQ(runBackgroundSteps(60), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  EXPECT_EQ(ran, (std::vector<int>{1})) << "nothing runs between steps";
  EXPECT_EQ(runBackgroundSteps(60), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(queue.delayed(), 0u);
  // A queue destroyed first drops what was still waiting.
  int late = 0;
  {
    BackgroundQueue gone("gone", BackgroundMode::Stepped);
    gone.postAfter(0, [&] { ++late; });
  }
  EXPECT_EQ(runBackgroundSteps(60), 0u);
  EXPECT_EQ(late, 0);
}

class BackgroundModes : public ::testing::TestWithParam<BackgroundMode> {};

// The thread sleeps until the first delayed job is due, and a job posted meanwhile does not wait
// for it; one that comes due later than the next is run after it.
TEST_P(BackgroundModes, DelayedJobsRunInTheOrderTheyComeDue) {
  BackgroundQueue queue("test", GetParam());
  std::atomic<int> done{0};
  std::vector<int> ran;
  std::mutex m;
  auto note = [&](int i) {
    return [&, i] {
      std::lock_guard lock(m);
      ran.push_back(i);
      ++done;
    };
  };
  queue.postAfter(0.12, note(3));
  queue.postAfter(0.04, note(2));
  queue.post(note(1));
  const auto start = std::chrono::steady_clock::now();
  while (done < 3 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    runBackgroundSteps(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
  std::lock_guard lock(m);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// A queue let go while its thread sleeps until a delayed job drops the job and stops at once
// (the sleep's deadline must not be read from the dropped job after waking).
TEST_P(BackgroundModes, AQueueDestroyedWhileADelayedJobWaitsDropsItAndStops) {
  for (int round = 0; round < 20; ++round) {
    int ran = 0;
    {
      BackgroundQueue queue("test", GetParam());
      queue.postAfter(30, [&] { ++ran; });
      queue.postAfter(20, [&] { ++ran; });
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(runBackgroundSteps(0), 0u);
    EXPECT_EQ(ran, 0);
  }
}

TEST_P(BackgroundModes, JobsRunInOrderAndAFailingJobDoesNotStopTheQueue) {
  std::vector<int> ran;
  BackgroundQueue queue("test", GetParam());
  queue.post([&] { ran.push_back(1); });
  queue.post([] { throw std::runtime_error("disk full"); });
  queue.post([] { throw 7; });
  queue.post([&] { ran.push_back(2); });
  queue.waitIdle();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.pending(), 0u);
  EXPECT_EQ(queue.mode(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(BothModes, BackgroundModes,
                         ::testing::Values(BackgroundMode::Threaded, BackgroundMode::Stepped));

}  // namespace
}  // namespace lantern
