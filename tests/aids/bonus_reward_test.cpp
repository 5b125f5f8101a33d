// The lifetime bonus counter's stages, progress and coins, straight from the two saved counts.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "aids/bonus_reward_manager.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "state/share_class.h"
#include "state/share_event.h"

namespace lantern {
namespace {

// Only a store is needed here: the manager's answers depend on two saved counts, so each case can
// write them and ask at once.
class BonusRewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::resetStatics();
    platform() = Platform{};
    platform().prefs = prefs_.get();
  }
  void TearDown() override {
    Engine::resetStatics();
    platform() = Platform{};
  }
  // Writes both counts directly, n words found and r rewards collected, which allows values that
  // the adding methods would not produce, such as negatives.
  void counts(int n, int r) {
    prefs_->setInt(ShareClass::BonusAcquired.str(), n);
    prefs_->setInt(ShareClass::BonusInterval.str(), r);
  }
  std::unique_ptr<Preferences> prefs_ = Preferences::inMemory();
};

TEST_F(BonusRewardTest, StagesProgressAndCoinsFollowTheTwoCounts) {
  // Stages are reached at 5, 15, 35 and 65 words, and jindu is what lies beyond the last one: 40 -
  // 35 = 5 of 30. Stage, goal and nextReward follow n; coins, videoCoins and stageGoal follow r.
  // With r = 2 the coins are 10 + 2 * 5 = 20, doubled for the video. A reward is pending while the
  // stage is above r.
  struct Case {
    int n, r;
    int stage, jindu, goal, nextReward;
    bool pending;
    int coins, videoCoins, stageGoal;
  } cases[] = {
      {0, 0, 0, 0, 5, 10, false, 10, 20, 5},
      {4, 0, 0, 4, 5, 10, false, 10, 20, 5},  // 4 / 5, the next reward is 10
      {5, 0, 1, 0, 10, 15, true, 10, 20, 5},  // the fifth word reaches stage 1
      {14, 1, 1, 9, 10, 15, false, 15, 30, 10},
      {15, 1, 2, 0, 20, 20, true, 15, 30, 10},  // T(2) = 15
      {40, 0, 3, 5, 30, 25, true, 10, 20, 5},   // T(3) = 35: three rewards pending
      {40, 2, 3, 5, 30, 25, true, 20, 40, 20},
      {40, 3, 3, 5, 30, 25, false, 25, 50, 30},
      {65, 3, 4, 0, 40, 30, true, 25, 50, 30},  // T(4) = 65
      {-3, -1, 0, 0, 5, 10, false, 10, 20, 5},  // a broken store counts as nothing
  };
  for (const Case& c : cases) {
    counts(c.n, c.r);
    SCOPED_TRACE(testing::Message() << "n " << c.n << ", r " << c.r);
    EXPECT_EQ(BonusRewardManager::getRewardStage(), c.stage);
    EXPECT_EQ(BonusRewardManager::currentjindu(), c.jindu);
    EXPECT_EQ(BonusRewardManager::currentGoal(), c.goal);
    EXPECT_EQ(BonusRewardManager::GetCurrentBonusReward(), c.nextReward);
    EXPECT_EQ(BonusRewardManager::isLastStage(), c.pending);
    EXPECT_EQ(BonusRewardManager::EnableRewordCoinNum(), c.coins);
    EXPECT_EQ(BonusRewardManager::videoRewardCoinNum(), c.videoCoins);
    EXPECT_EQ(BonusRewardManager::currentStageGoal(), c.stageGoal);
  }
}

TEST_F(BonusRewardTest, HugeSavedCountsStayInRange) {
  counts(INT_MAX, INT_MAX);
  // The words needed grow with the square of the stage: stage 20000 takes about 2.0 billion, just
  // under INT_MAX. The coins for that many rewards exceed an int and stop at its limit.
  EXPECT_GT(BonusRewardManager::getRewardStage(), 20000);
  EXPECT_EQ(BonusRewardManager::EnableRewordCoinNum(), INT_MAX);
  EXPECT_EQ(BonusRewardManager::currentStageGoal(), INT_MAX);
  BonusRewardManager::AddFoundBonus();
  BonusRewardManager::AddReachedBonusStage();
  EXPECT_EQ(prefs_->getInt(ShareClass::BonusAcquired.str()), INT_MAX) << "never wraps";
  EXPECT_EQ(prefs_->getInt(ShareClass::BonusInterval.str()), INT_MAX);
}

TEST_F(BonusRewardTest, AFoundWordTellsTheScreenOnlyWhileARewardIsPending) {
  int heard = 0;
  // Counts the notifications through a local, so the subscription is only valid during this test.
  ShareEvent::bonusCollectEvent.subscribe([&heard] { ++heard; });
  counts(3, 0);
  BonusRewardManager::AddFoundBonus();
  EXPECT_EQ(heard, 0) << "4 words: no reward yet";
  BonusRewardManager::AddFoundBonus();
  EXPECT_EQ(heard, 1) << "the fifth word reaches the first stage";
  // Collecting raises r to 1, level with the stage, so the sixth word stays silent; the next
  // notification is due at 15.
  BonusRewardManager::AddReachedBonusStage();
  BonusRewardManager::AddFoundBonus();
  EXPECT_EQ(heard, 1) << "collected: 6 of 15 words, nothing pending";
  EXPECT_EQ(prefs_->getInt(ShareClass::BonusAcquired.str()), 6);
  EXPECT_EQ(prefs_->getInt(ShareClass::BonusInterval.str()), 1);
}

}  // namespace
}  // namespace lantern
