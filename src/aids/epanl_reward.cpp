// The bonus-word panel's reward: the progress bar toward the goal, collecting the coins (or twice
// as many after a video), and the animation of a collection.
#include "aids/epanl.h"
#include "aids/epanl_parts.h"

#include "ads/ad.h"
#include "aids/bonus_reward_manager.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/test_point.h"
#include "platform/store/preferences.h"
#include "platform/gfx/gfx_tweens.h"
#include "analytics/stastics_reporter.h"
#include "play/game_ctro_p.h"
#include "shell/play_sound.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

using namespace epanl_detail;

// ---- the reward ----

bool Epanl::videoOffered(bool testUser) { return testUser && AD::ad.Hascash(false); }

// The same amount goes to both places in two forms: 40 shows as "40" in the progress area and as
// "+ 40" on the button.
void Epanl::setCollectTexts(int coins) {
  setText(cointextJindu, std::to_string(coins));
  setText(cointextButton, plus(coins));
}

// Shows either the collect buttons or the progress, never both, from the manager's current state.
// Without the progress view in the template the area counts as absent, and only the plain collect
// button is hidden.
void Epanl::showRewardArea() {
  if (!jinDuObj) {
    setActive(collectBounsBtn, false);
    return;
  }
  // An earlier collection may have left these groups faded out, so opacity is restored before
  // choosing what to show.
  setAlpha(groupOf(collectBounsBtn), 1);
  setAlpha(groupOf(jinDuObj), 1);
  isCollectCoins = BonusRewardManager::isLastStage();
  if (isCollectCoins) {
    const int coins = BonusRewardManager::EnableRewordCoinNum();
    setCollectTexts(coins);
    // The doubled offer replaces the plain button with the group that holds its own collect button
    // and the video button. Without a video, the plain button stands alone and any pulse is
    // stopped.
    if (videoOffered(isMoreVideoTestUser)) {
      setAlpha(groupOf(rewardAndVideoGroup), 1);
      setActive(collectBounsBtn, false);
      setActive(rewardAndVideoGroup, true);
      setInteractable(VideocollectBounsBtn, true);
      setInteractable(VideoBtn, true);
      RewardBtnAnimPlay(0.3);
      setText(VideoRewardcointext, plus(coins));
      setText(Videocointext, plus(BonusRewardManager::videoRewardCoinNum()));
    } else {
      setActive(collectBounsBtn, true);
      setInteractable(collectBounsBtn, true);
      setActive(rewardAndVideoGroup, false);
      RewardBtnAnimStop();
    }
    setActive(jinDuObj, false);
  } else {
    setCollectTexts(BonusRewardManager::GetCurrentBonusReward());
    const int count = BonusRewardManager::currentjindu();
    const int goal = BonusRewardManager::currentGoal();
    setActive(jinDuObj, true);
    // The cast comes before the division: 3 of 12 fills 0.25, where integer division would give 0.
    // A goal of 0 leaves the bar empty.
    if (jinduBar) jinduBar->setFillAmount(goal > 0 ? static_cast<float>(count) / goal : 0);
    setText(BounsjinduText, progress(count, goal));
    setActive(collectBounsBtn, false);
    setActive(rewardAndVideoGroup, false);
  }
}

// The amount is paid before the stage is closed, and playCollect runs last because it reads the
// state that the closed stage leaves behind.
void Epanl::CollectBounsReward() {
  if (!BonusRewardManager::isLastStage()) return;  // nothing earned to collect
  PlaySound::Psound.playsound(0);
  StasticsReporter::ReportNewRewardVideoEntryBonusWordReport(0);
  {
    // The coins and the stage they close are one transaction: claimed once, paid once.
    Preferences::Batch claim(statePrefs());
    payFrom(BonusRewardManager::EnableRewordCoinNum(), coinPos);
    testPoint("purchase-saves");
    BonusRewardManager::AddReachedBonusStage();
  }
  // The button stays visible while it fades. If another reward is already pending, a second tap
  // would pass the check at the top and collect that one too, so input is cut off at once.
  setInteractable(collectBounsBtn, false);
  playCollect(groupOf(collectBounsBtn));
}

// The single reward taken from the group that also offers the video. Both of its buttons are
// disabled, since the whole group fades and either could still be tapped.
void Epanl::RewardCollectBounsReward() {
  if (!BonusRewardManager::isLastStage()) return;
  PlaySound::Psound.playsound(0);
  {
    Preferences::Batch claim(statePrefs());
    payFrom(BonusRewardManager::EnableRewordCoinNum(), rewardcoinPos);
    testPoint("purchase-saves");
    BonusRewardManager::AddReachedBonusStage();
  }
  setInteractable(VideocollectBounsBtn, false);
  setInteractable(VideoBtn, false);
  RewardBtnAnimStop();
  playCollect(groupOf(rewardAndVideoGroup));
}

// Pays nothing itself: the coins come in bonusVideoSuccess when the video's event arrives. The
// bonus flag is raised after the reset and before jili(), so it is set when the ad is requested.
void Epanl::RewardVideoCollect() {
  PlaySound::Psound.playsound(0);
  setInteractable(VideocollectBounsBtn, false);
  setInteractable(VideoBtn, false);
  RewardBtnAnimStop();
  ShareClass::jiliADStartType = 4;
  ShareClass::resetRewardVideoType();
  ShareClass::isLanguageBonusVideo = true;
  StasticsReporter::reportVideo(0);
  AD::ad.jili();
}

// Pays the video amount in place of the single one and closes one stage, in one batch like the
// other collections.
void Epanl::bonusVideoSuccess() {
  setInteractable(VideocollectBounsBtn, false);
  {
    Preferences::Batch claim(statePrefs());
    payFrom(BonusRewardManager::videoRewardCoinNum(), VideocoinPos);
    BonusRewardManager::AddReachedBonusStage();
  }
  playCollect(groupOf(rewardAndVideoGroup));
}

// Gives back the plain collect button after a dismissed video; VideoBtn is enabled separately, by
// onRewardSuccess.
void Epanl::bonusVideoDismiss() { setInteractable(VideocollectBounsBtn, true); }

void Epanl::onRewardSuccess() {
  setInteractable(VideoBtn, true);
  RewardBtnAnimPlay(0);
}

void Epanl::RewardBtnAnimPlay(double delay) {
  // A running pulse is kept. A second tween would overwrite the only handle to the first, and
  // RewardBtnAnimStop could no longer kill it.
  if (!VideoBtn || tweener_.isActive()) return;
  tweener_ = tweenScale(VideoBtn->view(), 1.1f, 0.5).setLoops(-1, LoopType::Yoyo).setDelay(delay);
}

void Epanl::RewardBtnAnimStop() {
  tweener_.kill();
  // A killed pulse leaves the button at any size between 1 and 1.1, so it is set back to 1, the
  // size the next pulse starts from.
  if (VideoBtn) VideoBtn->view().rect().setLocalScale({1, 1, 1});
}

void Epanl::subscribeVideo() {
  // The three ids are set and cleared together, so onVideo_ stands for all of them; 0 means not
  // subscribed. Repeated calls therefore never pay one video twice.
  if (onVideo_) return;
  // The events are shared and may fire after the panel is gone; the weak reference turns such a
  // call into nothing.
  Weak<Epanl> self(this);
  onVideo_ = ShareEvent::RewardVideoEvent.subscribe([self] {
    if (Epanl* p = self.get()) p->bonusVideoSuccess();
  });
  onDismiss_ = ShareEvent::RewardVideoDismissEvent.subscribe([self] {
    if (Epanl* p = self.get()) p->bonusVideoDismiss();
  });
  onAvailable_ = ShareEvent::RewardVideoOnSccessEvent.subscribe([self] {
    if (Epanl* p = self.get()) p->onRewardSuccess();
  });
}

void Epanl::unsubscribeVideo() {
  if (!onVideo_) return;
  ShareEvent::RewardVideoEvent.unsubscribe(onVideo_);
  ShareEvent::RewardVideoDismissEvent.unsubscribe(onDismiss_);
  ShareEvent::RewardVideoOnSccessEvent.unsubscribe(onAvailable_);
  onVideo_ = onDismiss_ = onAvailable_ = 0;
}

// Animates a collection that is already paid. Callers must close the stage first, because all the
// amounts and goals read here describe what comes next.
void Epanl::playCollect(CanvasGroup* fading) {
  // A collection still animating is brought to its end state first, so two sequences never drive
  // the same views.
  t_.complete();
  const bool pending = BonusRewardManager::isLastStage();
  // The jar stops glowing once nothing is left to collect.
  if (!pending) {
    if (GameScene* scene = GameScene::single.get()) scene->SetBonusYingDisable();
  }
  const int goal = BonusRewardManager::currentStageGoal();
  const int jiduGoal = BonusRewardManager::currentGoal();
  // With another reward waiting the bar fills completely; otherwise it fills to the share reached,
  // 3 of 12 giving 0.25, and a zero goal gives an empty bar.
  const float rate = pending ? 1.0f
                     : jiduGoal > 0
                         ? static_cast<float>(BonusRewardManager::currentjindu()) / jiduGoal
                         : 0.0f;
  const int coins = BonusRewardManager::EnableRewordCoinNum();
  // Decided once for the whole animation. If it were asked again later and the answer had changed,
  // the callback could show one view while the last step fades in the other.
  const bool video = videoOffered(isMoreVideoTestUser);
  CanvasGroup* jindu = groupOf(jinDuObj);
  CanvasGroup* next = video ? groupOf(rewardAndVideoGroup) : groupOf(collectBounsBtn);

  t_ = sequence();
  t_.setTarget(*this);
  // The steps add up to 3.8 s when nothing is pending (0.8 + 1 + 1 + 1) and to 6.3 s with another
  // reward (1.5 more for the progress to leave, 1 for the button).
  t_.appendInterval(0.8);
  if (fading) t_.append(tweenFade(*fading, 0, kFadeSeconds));
  t_.appendCallback([this, jindu, goal, pending, coins] {
    setText(cointextJindu, std::to_string(coins));
    if (jinduBar) jinduBar->setFillAmount(0);
    // Opacity drops to 0 before the view is activated, otherwise the progress would flash at full
    // strength before its fade.
    setAlpha(jindu, 0);
    setActive(jinDuObj, true);
    setText(BounsjinduText, pending ? progress(goal, goal) : progress(0, goal));
    if (!pending) {
      // Faded out and nothing more to collect: the buttons go until the next reward.
      setActive(collectBounsBtn, false);
      setActive(rewardAndVideoGroup, false);
    }
  });
  if (jindu) t_.append(tweenFade(*jindu, 1, kFadeSeconds));
  t_.appendCallback([this, rate] {
    // Completing the sequence can run this callback while the panel is hidden, when no count-up
    // should start. An older count-up is stopped because both would write the same text.
    if (view().activeInHierarchy()) {
      stopRoutine(countUp_);
      countUp_ = startRoutine(changeJindu(rate));
    }
  });
  // The callback before it takes no time, so the bar fills while the count-up runs.
  if (jinduBar) t_.append(tweenFill(*jinduBar, rate, kFadeSeconds));
  if (pending && jindu) t_.append(tweenFade(*jindu, 0, kFadeSeconds).setDelay(0.5));
  // The next reward's buttons only when there is one: shown without it, a collect would pay
  // a reward never earned and count a stage beyond the words found.
  if (!pending) return;
  // Puts the next reward's view in place, invisible but active, for the final fade to reveal.
  t_.appendCallback([this, video, coins] {
    if (video) {
      setActive(collectBounsBtn, false);
      setAlpha(groupOf(rewardAndVideoGroup), 0);
      setActive(rewardAndVideoGroup, true);
      setInteractable(VideocollectBounsBtn, true);
      setInteractable(VideoBtn, true);
      setText(VideoRewardcointext, plus(coins));
      setText(Videocointext, plus(BonusRewardManager::videoRewardCoinNum()));
      RewardBtnAnimPlay(0);
    } else {
      setAlpha(groupOf(collectBounsBtn), 0);
      setActive(collectBounsBtn, true);
      setInteractable(collectBounsBtn, true);
      setText(cointextButton, plus(coins));
      setActive(rewardAndVideoGroup, false);
    }
  });
  if (next) t_.append(tweenFade(*next, 1, kFadeSeconds));
}

// Spreads the count over about one second to match the bar: 4 words give steps of 0.25 s, from "0
// / goal" to "4 / goal". With a count of 0 the loop does not run. A full bar skips the counting
// and only writes the full goal.
Routine Epanl::changeJindu(float rate) {
  const int goal = BonusRewardManager::currentStageGoal();
  const int c = rate >= 1.0f ? goal : BonusRewardManager::currentjindu();
  const double step = c > 0 ? 1.0 / c : 0;
  if (rate >= 1.0f) {
    co_await seconds(step);
    setText(BounsjinduText, progress(c, goal));
    co_return;
  }
  co_await nextFrame();
  setText(BounsjinduText, progress(0, goal));
  for (int k = 1; k <= c; ++k) {
    co_await seconds(step);
    setText(BounsjinduText, progress(k, goal));
  }
}

}  // namespace lantern
