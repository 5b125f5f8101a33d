#include "platform/core/background.h"

#include <gtest/gtest.h>

#include <memory>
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

class BackgroundModes : public ::testing::TestWithParam<BackgroundMode> {};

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
