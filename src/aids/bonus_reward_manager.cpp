/*
 * Derives the bonus stages, progress figures and coin amounts from two saved counts, with nothing
 * cached between calls. Reads go through savedCount, so a negative value counts as 0 everywhere.
 * AddFoundBonus and AddReachedBonusStage are the writers: the first can make a reward pending, the
 * second uses one up.
 */
#include "aids/bonus_reward_manager.h"

#include <spdlog/spdlog.h>

#include <climits>

#include "platform/store/preferences.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {

int savedCount(const std::string& key) {
  const int value = statePrefs().getInt(key);
  if (value >= 0) return value;
  // One flag serves both keys, so a single warning is logged per run, whichever count is bad
  // first.
  static bool logged = false;
  if (!logged) {
    logged = true;
    spdlog::warn("[BonusRewardManager]: saved {} is {}; counted as 0", key, value);
  }
  return 0;
}

// Adds one to a saved count, never past the largest int.
void addOne(const std::string& key) {
  const int value = savedCount(key);
  statePrefs().setInt(key, value == INT_MAX ? value : value + 1);
}

// Coin amounts from a saved count that may be anything: capped, never wrapped.
int capped(long long value) { return value > INT_MAX ? INT_MAX : static_cast<int>(value); }

}  // namespace

int BonusRewardManager::GetCollectedBonusNum() {
  return savedCount(ShareClass::BonusAcquired.str());
}

int BonusRewardManager::GetReachedBonusStage() {
  return savedCount(ShareClass::BonusInterval.str());
}

long long BonusRewardManager::stageThreshold(int s) {
  const long long k = s;
  return 5 * k * (k - 1) + 5;
}

int BonusRewardManager::getRewardStage() {
  const long long n = GetCollectedBonusNum();
  // The loop below starts at 1 without testing it, so counts under the first threshold must leave
  // here.
  if (n < 5) return 0;
  // T grows quadratically: about sqrt(n / 5) steps, under 21000 for the largest int.
  int s = 1;
  while (stageThreshold(s + 1) <= n) ++s;
  return s;
}

int BonusRewardManager::currentjindu() {
  const int n = GetCollectedBonusNum();
  if (n < 5) return n;
  // With n = 20 the stage is 2, which begins at 15, so this gives 5 of the 20 that currentGoal
  // reports.
  return static_cast<int>(n - stageThreshold(getRewardStage()));
}

int BonusRewardManager::currentGoal() {
  if (GetCollectedBonusNum() < 5) return 5;
  return 10 * getRewardStage();
}

int BonusRewardManager::GetCurrentBonusReward() {
  if (GetCollectedBonusNum() < 5) return 10;
  return 5 * getRewardStage() + 10;
}

int BonusRewardManager::currentStageGoal() {
  const int r = GetReachedBonusStage();
  return r == 0 ? 5 : capped(10LL * r);
}

int BonusRewardManager::EnableRewordCoinNum() { return capped(5LL * GetReachedBonusStage() + 10); }

int BonusRewardManager::videoRewardCoinNum() { return capped(10LL * GetReachedBonusStage() + 20); }

bool BonusRewardManager::isLastStage() { return GetReachedBonusStage() < getRewardStage(); }

void BonusRewardManager::AddReachedBonusStage() { addOne(ShareClass::BonusInterval.str()); }

void BonusRewardManager::AddFoundBonus() {
  addOne(ShareClass::BonusAcquired.str());
  // The word is saved before this test, so with no reward collected yet the fifth word is
  // announced at once.
  if (isLastStage()) ShareEvent::BonusCollected();
}

}  // namespace lantern
