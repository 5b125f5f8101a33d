#pragma once
// The lifetime bonus-word counter and its reward stages. Two language-bound saved counts drive
// it: n, the new bonus words found in normal levels ("BonusAcquired"), and r, the rewards
// collected so far ("BonusInterval").
//
// Stage s is reached once n >= T(s) = 5 s (s - 1) + 5 (5, 15, 35, 65, 105, ...), so stage s spans
// 10 s words. A reward is pending while r is below the stage reached; several can be pending at
// once and each collect moves r on by one. Reward number r + 1 pays 5 r + 10 coins, or 10 r + 20
// with the video.
//
// The counts are read from the store on every call, so a level screen opened later, a panel and
// the judge always agree. Saved values that make no sense (negative) read as 0.
namespace lantern {

class BonusRewardManager {
 public:
  // n and r.
  static int GetCollectedBonusNum();
  static int GetReachedBonusStage();
  // The largest s with T(s) <= n, 0 below 5 words.
  static int getRewardStage();
  // T(s), the words needed for stage s (s >= 1).
  static long long stageThreshold(int s);
  // Progress toward the next stage: words so far and words it takes.
  static int currentjindu();
  static int currentGoal();
  // The coins of the next reward when none is pending.
  static int GetCurrentBonusReward();
  // 10 r, or 5 before the first reward.
  static int currentStageGoal();
  // The coins of the pending reward (5 r + 10) and of its video variant (10 r + 20).
  static int EnableRewordCoinNum();
  static int videoRewardCoinNum();
  // A reward is pending.
  static bool isLastStage();
  // r + 1 (a reward was collected).
  static void AddReachedBonusStage();
  // n + 1 (a new bonus word); then, while a reward is pending, tells the listeners.
  static void AddFoundBonus();
};

}  // namespace lantern
