/*
 * Keeps the current level's bonus words and runs the panel that lists them and pays their rewards.
 * init loads the words the level allows and those already saved, containtype judges and records a
 * new one, and addT puts it on a pooled label. dianji opens and closes the panel, and onEnable
 * then shows either progress or collect buttons from BonusRewardManager. A collect pays first,
 * moves the reward count on, then lets playCollect animate to the new state; amounts and goals are
 * read from that count, so the order matters. Evaluepanl closes the panel on taps outside its
 * body.
 */
#include "aids/epanl.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "ads/ad.h"
#include "aids/bonus_reward_manager.h"
#include "dictionary/dictionary_panels.h"
#include "dictionary/dictionary_value.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/gfx_tweens.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/templates.h"
#include "analytics/stastics_reporter.h"
#include "play/game_ctro_p.h"
#include "rewards/scjinbi.h"
#include "shell/play_sound.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {

constexpr double kOpenSeconds = 0.3;
constexpr double kFadeSeconds = 1.0;

std::vector<std::string> splitNonEmpty(std::string_view text, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The bound includes the end of the text, where a last empty piece is skipped: "a;;b;" gives "a"
  // and "b", and empty text gives nothing.
  while (start <= text.size()) {
    std::size_t end = text.find(sep, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool contains(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

CanvasGroup* groupOf(View* v) {
  if (!v) return nullptr;
  if (auto* g = v->getComponent<CanvasGroup>()) return g;
  // Adds the group when the view has none, so callers can fade any view that exists; only a null
  // view gives null.
  return &v->addComponent<CanvasGroup>();
}
CanvasGroup* groupOf(Button* b) { return b ? groupOf(&b->view()) : nullptr; }

void setText(Text* t, const std::string& s) {
  if (t) t->setText(s);
}
void setActive(View* v, bool on) {
  if (v) v->setActive(on);
}
void setActive(Button* b, bool on) {
  if (b) b->view().setActive(on);
}
void setInteractable(Button* b, bool on) {
  if (b) b->setInteractable(on);
}
void setAlpha(CanvasGroup* g, float a) {
  if (g) g->setAlpha(a);
}
std::string plus(int coins) { return "+ " + std::to_string(coins); }
std::string progress(int count, int goal) {
  return std::to_string(count) + " / " + std::to_string(goal);
}

// Coins paid from a view of the panel; without a counter on the screen they are still saved.
void payFrom(int coins, View* from) {
  if (auto* counter = scjinbi::single.get()) {
    counter->addcoin(coins, from, 0, false);
  } else {
    spdlog::error("[Epanl]: no coin counter on the screen for a bonus reward of {}", coins);
  }
}

}  // namespace

void Etextps::awake() {
  if (!btn) return;
  Weak<Etextps> self(this);
  btn->onClick.subscribe([self] {
    if (auto* e = self.get()) e->openMeaning();
  });
}

void Etextps::setWord(const std::string& w) {
  word = w;
  if (text) text->setText(w);
  if (jibText) jibText->setActive(false);
  // Only English words with a dictionary entry can be pressed; the others show as plain text.
  const bool on = ShareClass::language == English && DictionaryValue::getV(w) != nullptr;
  if (link) link->setActive(on);
  if (btn) btn->setInteractable(on);
  // Counts labels filled since init set it to 0; Epanl::clear uses it to decide whether there is a
  // saved record to delete.
  ++total;
}

bool Etextps::linked() const {
  return ShareClass::language == English && !word.empty() && DictionaryValue::getV(word);
}

void Etextps::openMeaning() {
  if (!linked()) return;
  PlaySound::Psound.playsound(0);
  // A complete word: its examples show.
  DictionaryPanl::Open(word, {});
}

// ---- level words ----

bool Epanl::normalLevel() { return dynamic_cast<gameCtroP*>(GameScene::single.get()) != nullptr; }

void Epanl::init() {
  Ewnum = 0;
  Etextps::total = 0;
  Preferences& prefs = statePrefs();
  // A normal level other than the frontier one offers no bonus words: with the list empty,
  // containtype answers 0 for everything and the saved record is left alone.
  if (normalLevel() && ShareClass::level != ShareClass::frontierLevel()) {
    Ew.clear();
    EwF.clear();
    setActive(eBtn, false);
    return;
  }
  setActive(eBtn, true);
  EwF.clear();
  if (!ReadPuzzle::moreW) {
    Ew.clear();
  } else {
    // The level's words are separated by semicolons, while the saved record uses commas.
    Ew = splitNonEmpty(*ReadPuzzle::moreW, ';');
    if (prefs.hasKey(ShareClass::EWKEY())) {
      bool foreign = false;
      for (const std::string& w : splitNonEmpty(prefs.getString(ShareClass::EWKEY()), ',')) {
        // The record belongs to this level; a word it cannot hold is not shown or counted twice.
        if (!contains(Ew, w) || contains(EwF, w)) {
          // With level words "a" and "b", a saved "a,c,a" keeps just the first "a"; the rest sets
          // off the warning below.
          foreign = true;
          continue;
        }
        EwF.push_back(w);
      }
      if (foreign) spdlog::warn("[Epanl.init]: the saved bonus words name words of another level");
      Ewnum = static_cast<int>(EwF.size());
      for (const std::string& w : EwF) addT(w);
    }
  }
  setText(cointextJindu, std::to_string(BonusRewardManager::GetCurrentBonusReward()));
  setText(cointextButton, plus(BonusRewardManager::EnableRewordCoinNum()));

  Engine* engine = platform().engine;
  const float w = engine ? engine->root().rect().rectSize().x : Engine::kReferenceSize.x;
  if (Gridtran) Gridtran->rect().setAnchoredPosition({0, 0});
  if (rect) {
    RectTransform& r = rect->rect();
    // Insets both sides by 8.3% of the root width, 83 units each for a width of 1000, and leaves
    // the vertical offsets as they are.
    r.setOffsetMin({0.083f * w, r.offsetMin().y});
    r.setOffsetMax({-0.083f * w, r.offsetMax().y});
  }
  if (normalLevel()) {
    if (title) title->rect().setAnchoredPosition({0, -75});
    if (title1) title1->rect().setAnchoredPosition({0, -340});
    if (rect) {
      // Read after the offsets were set, since those move the anchored position too; only the
      // height changes here.
      const Vec2 p = rect->rect().anchoredPosition();
      rect->rect().setAnchoredPosition({p.x, -145});
    }
  }
  if (Gridtran && rect) {
    if (auto* grid = Gridtran->getComponent<GridLayoutGroup>()) {
      // Needs the final width from the steps above: three columns share what is left after 48
      // units, so a width of 948 gives cells of 300.
      grid->cellSize = {(rect->rect().rectSize().x - 48) / 3, 60};
    }
  }
}

// Answers 0 for a word that is not a bonus word here, 1 for a new one and 2 for one already found.
// Only a new word changes the lists and the store; the lifetime count in BonusRewardManager is not
// raised here.
int Epanl::containtype(const std::string& str) {
  if (!contains(Ew, str)) return 0;
  if (contains(EwF, str)) return 2;
  ystr = str;
  addT(str);
  EwF.push_back(str);
  ++Ewnum;
  std::string joined;
  // The whole list is rewritten each time, in the order found, which is the form init reads back.
  for (std::size_t i = 0; i < EwF.size(); ++i) joined += (i ? "," : "") + EwF[i];
  statePrefs().setString(ShareClass::EWKEY(), joined);
  return 1;
}

void Epanl::addT(const std::string& str) {
  View* label = nullptr;
  if (!yubei.empty()) {
    // The label hidden longest ago is reused first; a new one is built only when none is waiting.
    label = yubei.front();
    yubei.erase(yubei.begin());
    label->setActive(true);
  } else if (Gridtran) {
    std::string error = "no template library";
    TemplateLibrary* templates = platform().templates;
    label = templates ? templates->instantiate(Etextp, *Gridtran, &error) : nullptr;
    if (!label) {
      spdlog::error("[Epanl.addT]: cannot build \"{}\": {}", Etextp, error);
    } else {
      label->rect().setLocalScale({1, 1, 1});
    }
  }
  // If no label could be made the word still counts as found; it is just absent from the list and
  // from the number shown.
  if (label) {
    if (auto* item = label->getComponent<Etextps>()) item->setWord(str);
    dangq.push_back(label);
  }
  setText(Ewordnum, std::to_string(dangq.size()));
}

void Epanl::clear() {
  // Labels are hidden and kept for addT rather than destroyed. The word lists themselves stay
  // until the next init.
  for (View* label : dangq) {
    label->setActive(false);
    yubei.push_back(label);
  }
  dangq.clear();
  setText(Ewordnum, "");
  if (Etextps::total > 0) statePrefs().deleteKey(ShareClass::EWKEY());
}

// ---- opening and closing ----

bool Epanl::isOpen() const { return view().activeSelf() && opened_; }

void Epanl::dianji(bool btn) {
  InputSystem* input = platform().input;
  // A press made with a second finger down is ignored, for opening and closing alike.
  if (input && input->touchCount() > 1) return;
  // Open is open: a second press of either kind changes nothing (the bonus button and a tap
  // outside the body can both ask in the same frame).
  if (btn == isOpen()) return;
  // Changes at once although a closing panel stays active until it has shrunk, so isOpen is
  // already false then and the panel can be opened again midway.
  opened_ = btn;
  if (!view().activeSelf()) PlaySound::Psound.playsound(0);
  // A scale tween still under way is finished before a new one starts; otherwise the hide at the
  // end of an earlier close could strike a panel that has just been reopened.
  body_.complete();
  if (btn) {
    // Activated before the scaling begins; this also runs onEnable, which fills in the reward
    // area.
    view().setActive(true);
    if (valuePanl) {
      valuePanl->rect().setLocalScale({0, 0, 1});
      body_ = tweenScale(*valuePanl, 1.0f, kOpenSeconds).setEase(Ease::OutBack);
    }
    if (eBtn && eBtn->parent() != &view()) {
      // Above the panel's overlay while the panel is open, back in its place afterwards.
      bottomIndex_ = eBtn->siblingIndex();
      eBtn->setParent(&view(), true);
      eBtn->setAsLastSibling();
    }
  } else {
    if (eBtn && Bottom && eBtn->parent() != Bottom) {
      eBtn->setParent(Bottom, true);
      if (bottomIndex_ >= 0) eBtn->setSiblingIndex(bottomIndex_);
    }
    if (valuePanl) {
      Weak<Epanl> self(this);
      // The view is hidden only once the body has shrunk, through a weak handle because the panel
      // may be destroyed meanwhile.
      body_ = tweenScale(*valuePanl, 0.0f, kOpenSeconds).onComplete([self] {
        if (Epanl* p = self.get()) p->view().setActive(false);
      });
    } else {
      view().setActive(false);
    }
  }
  ShareClass::Epanlf = btn;
}

void Epanl::tyback() {
  if (auto* counter = scjinbi::single.get()) counter->AddFast();
  tanchuang::tyback();
  dianji(false);
}

void Epanl::awake() {
  auto wire = [this](Button* button, void (Epanl::*action)()) {
    if (button) button->onClick.subscribe([this, action] { (this->*action)(); });
  };
  wire(collectBounsBtn, &Epanl::CollectBounsReward);
  wire(VideocollectBounsBtn, &Epanl::RewardCollectBounsReward);
  wire(VideoBtn, &Epanl::RewardVideoCollect);
  if (closeBtn) closeBtn->onClick.subscribe([this] { dianji(false); });
}

void Epanl::onEnable() {
  tanchuang::onEnable();
  // Video events are followed only while the panel is enabled; onDisable drops them, so a hidden
  // panel does not pay for one.
  if (normalLevel() && isMoreVideoTestUser) subscribeVideo();
  setActive(spelizi, false);
  setActive(ADlizi, false);
  showRewardArea();
}

void Epanl::update() {
  // Hides it again in the next frame if anything turns it on while the panel is shown.
  if (ADlizi && ADlizi->activeSelf()) ADlizi->setActive(false);
}

void Epanl::onDisable() {
  // The collect animation runs to its end state (its count-up stopped with the routines).
  t_.complete();
  // After the sequence above, whose last step can start the pulse; stopping it first could leave
  // it running on a hidden panel.
  RewardBtnAnimStop();
  setActive(spelizi, true);
  setActive(ADlizi, true);
  unsubscribeVideo();
  // Also cleared here because the panel can be hidden without passing through dianji.
  ShareClass::Epanlf = false;
  tanchuang::onDisable();
}

// Does nothing if onDisable has already unsubscribed, since the ids are then 0.
void Epanl::onDestroy() { unsubscribeVideo(); }

// ---- the reward ----

bool Epanl::videoOffered(bool testUser) { return testUser && AD::ad.Hascash(false); }

void Epanl::setCollectTexts(int coins) {
  setText(cointextJindu, std::to_string(coins));
  setText(cointextButton, plus(coins));
}

void Epanl::showRewardArea() {
  if (!jinDuObj) {
    setActive(collectBounsBtn, false);
    return;
  }
  // An earlier collect may have faded these to 0, so both are made opaque before one of them is
  // chosen.
  setAlpha(groupOf(collectBounsBtn), 1);
  setAlpha(groupOf(jinDuObj), 1);
  // Decides the layout: a pending reward shows collect buttons, with or without the video, and
  // hides the progress; otherwise only the progress shows.
  isCollectCoins = BonusRewardManager::isLastStage();
  if (isCollectCoins) {
    const int coins = BonusRewardManager::EnableRewordCoinNum();
    setCollectTexts(coins);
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
    // With 20 words found, 5 of 20 toward the next stage fills a quarter of the bar.
    if (jinduBar) jinduBar->setFillAmount(goal > 0 ? static_cast<float>(count) / goal : 0);
    setText(BounsjinduText, progress(count, goal));
    setActive(collectBounsBtn, false);
    setActive(rewardAndVideoGroup, false);
  }
}

void Epanl::CollectBounsReward() {
  if (!BonusRewardManager::isLastStage()) return;  // nothing earned to collect
  PlaySound::Psound.playsound(0);
  StasticsReporter::ReportNewRewardVideoEntryBonusWordReport(0);
  // Paid before the count moves on, because the amount depends on it: with one reward collected
  // this pays 15, and after the step it would read 20.
  payFrom(BonusRewardManager::EnableRewordCoinNum(), coinPos);
  // Off for the whole animation, so a second press cannot collect the next pending reward before
  // it is shown.
  setInteractable(collectBounsBtn, false);
  BonusRewardManager::AddReachedBonusStage();
  playCollect(groupOf(collectBounsBtn));
}

void Epanl::RewardCollectBounsReward() {
  if (!BonusRewardManager::isLastStage()) return;
  PlaySound::Psound.playsound(0);
  payFrom(BonusRewardManager::EnableRewordCoinNum(), rewardcoinPos);
  setInteractable(VideocollectBounsBtn, false);
  setInteractable(VideoBtn, false);
  RewardBtnAnimStop();
  // Moves on by one reward even if several are pending; playCollect then offers the next.
  BonusRewardManager::AddReachedBonusStage();
  playCollect(groupOf(rewardAndVideoGroup));
}

// Starts the video and pays nothing itself. The coins come in bonusVideoSuccess once the event
// arrives, and bonusVideoDismiss gives the plain collect back if the video is dismissed.
void Epanl::RewardVideoCollect() {
  PlaySound::Psound.playsound(0);
  setInteractable(VideocollectBounsBtn, false);
  setInteractable(VideoBtn, false);
  RewardBtnAnimStop();
  ShareClass::jiliADStartType = 4;
  ShareClass::resetRewardVideoType();
  // Raised after the reset so that the reset cannot clear it, and before the video is started.
  ShareClass::isLanguageBonusVideo = true;
  StasticsReporter::reportVideo(0);
  AD::ad.jili();
}

void Epanl::bonusVideoSuccess() {
  setInteractable(VideocollectBounsBtn, false);
  // Uses the count before it moves on: with one reward collected the video pays 30, against 15
  // without it.
  payFrom(BonusRewardManager::videoRewardCoinNum(), VideocoinPos);
  BonusRewardManager::AddReachedBonusStage();
  playCollect(groupOf(rewardAndVideoGroup));
}

// Only the plain collect comes back here; the video button is enabled by onRewardSuccess.
void Epanl::bonusVideoDismiss() { setInteractable(VideocollectBounsBtn, true); }

void Epanl::onRewardSuccess() {
  setInteractable(VideoBtn, true);
  RewardBtnAnimPlay(0);
}

void Epanl::RewardBtnAnimPlay(double delay) {
  // A pulse already running is left alone, so repeated calls do not stack tweens on the same
  // scale.
  if (!VideoBtn || tweener_.isActive()) return;
  tweener_ = tweenScale(VideoBtn->view(), 1.1f, 0.5).setLoops(-1, LoopType::Yoyo).setDelay(delay);
}

void Epanl::RewardBtnAnimStop() {
  tweener_.kill();
  // A killed tween leaves the button at whatever size it had reached, so the scale is put back.
  if (VideoBtn) VideoBtn->view().rect().setLocalScale({1, 1, 1});
}

void Epanl::subscribeVideo() {
  // This one id stands for all three subscriptions; they are made and dropped together.
  if (onVideo_) return;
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

// Animates from the collected reward to what follows: the old buttons fade out, the progress fades
// in and its bar fills. If another reward is pending, the progress then fades out and the next
// buttons appear. Callers must have moved the reward count on first, as every figure here is read
// from it.
void Epanl::playCollect(CanvasGroup* fading) {
  // Brings an earlier collect animation to its end, so two sequences never drive the same views.
  t_.complete();
  const bool pending = BonusRewardManager::isLastStage();
  // The jar stops glowing once nothing is left to collect.
  if (!pending) {
    if (GameScene* scene = GameScene::single.get()) scene->SetBonusYingDisable();
  }
  const int goal = BonusRewardManager::currentStageGoal();
  const int jiduGoal = BonusRewardManager::currentGoal();
  // A further pending reward fills the bar completely. Otherwise it shows real progress: with 20
  // words and the second reward just collected, 5 of 20 gives 0.25.
  const float rate = pending ? 1.0f
                     : jiduGoal > 0
                         ? static_cast<float>(BonusRewardManager::currentjindu()) / jiduGoal
                         : 0.0f;
  // Already the next reward's amount, since the count has moved on: after the second collect it is
  // 20.
  const int coins = BonusRewardManager::EnableRewordCoinNum();
  const bool video = videoOffered(isMoreVideoTestUser);
  CanvasGroup* jindu = groupOf(jinDuObj);
  CanvasGroup* next = video ? groupOf(rewardAndVideoGroup) : groupOf(collectBounsBtn);

  t_ = sequence();
  t_.setTarget(*this);
  t_.appendInterval(0.8);
  if (fading) t_.append(tweenFade(*fading, 0, kFadeSeconds));
  // The figures are captured by value, so the steps agree with each other even if a word is found
  // while they play.
  t_.appendCallback([this, jindu, goal, pending, coins] {
    setText(cointextJindu, std::to_string(coins));
    if (jinduBar) jinduBar->setFillAmount(0);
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
    // onDisable completes the sequence with the panel already inactive, and the count-up is not
    // started then.
    if (view().activeInHierarchy()) {
      stopRoutine(countUp_);
      countUp_ = startRoutine(changeJindu(rate));
    }
  });
  // Fills over the same second in which changeJindu counts the number up.
  if (jinduBar) t_.append(tweenFill(*jinduBar, rate, kFadeSeconds));
  if (pending && jindu) t_.append(tweenFade(*jindu, 0, kFadeSeconds).setDelay(0.5));
  // The next reward's buttons only when there is one: shown without it, a collect would pay
  // a reward never earned and count a stage beyond the words found.
  if (!pending) return;
  t_.appendCallback([this, video, coins] {
    if (video) {
      setActive(collectBounsBtn, false);
      // Made transparent before it is activated, so the fade at the end starts from nothing
      // instead of flashing.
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

// Counts the progress text up in step with the bar. A full bar, meaning another reward is pending,
// skips the counting and shows the goal reached, such as "20 / 20".
Routine Epanl::changeJindu(float rate) {
  const int goal = BonusRewardManager::currentStageGoal();
  const int c = rate >= 1.0f ? goal : BonusRewardManager::currentjindu();
  // The steps share one second: a count of 5 waits 0.2 s before each number. A count of 0 must not
  // divide, and its loop does not run, leaving "0" over the goal.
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

// ---- the body ----

void Evaluepanl::onEnable() {
  flag = false;
  pressSeen_ = false;
  // The body's template cannot name the panel it is put under; the panel is above it.
  if (!e) e = view().getComponentInParent<Epanl>();
  RectTransform& r = view().rect();
  if (bgImage && epBG) {
    // Only the height is set; the width the layout gave is kept.
    r.setSizeDelta({r.sizeDelta().x, kBodyHeight});
    bgImage->setSprite(epBG);
  }
  float y = kBodyY;
  // Both hooks may be unset, so each is tested before it is called; a visible banner raises the
  // body by its height.
  if (tanchuang::bannerShow && tanchuang::bannerShow() && tanchuang::bannerHeight) {
    y += tanchuang::bannerHeight();
  }
  r.setAnchoredPosition({r.anchoredPosition().x, y});
}

void Evaluepanl::update() {
  InputSystem* input = platform().input;
  if (!input) return;
  auto onBody = [this, input] {
    // The hit view may be a child such as a button or label, so its parents are searched for the
    // body.
    for (View* hit = input->raycast(input->pointerPosition()); hit; hit = hit->parent()) {
      if (hit == &view()) return true;
    }
    return false;
  };
  if (input->pointerDownThisFrame()) {
    // Remembers where the press began, so a drag that starts on the body and ends outside does not
    // close the panel.
    flag = onBody();
    pressSeen_ = true;
  }
  if (input->pointerUpThisFrame()) {
    // Only a press that began while the body was shown: the tap that opened the panel ends in
    // the very frame it opens.
    const bool began = flag || !pressSeen_;
    flag = false;
    pressSeen_ = false;
    // Closes only when both the press and the release missed the body and the panel is not already
    // closing.
    if (!began && !onBody() && e && e->isOpen()) {
      // Played here because dianji is silent when it closes a visible panel.
      PlaySound::Psound.playsound(0);
      e->dianji(false);
    }
  }
}

}  // namespace lantern
