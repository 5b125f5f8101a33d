/*
 * Runs the panel shown after a solved level: effects, chapter progress with its gift, then one of
 * three button groups, and finally the move to the next level. start prepares texts and hidden
 * buttons; startSuccess launches successator, which starts Pagegift when a chapter is to be shown
 * and calls chooseButtons, and showGroup sets nextflag once Next may be used. A press calls hurry,
 * which stops the timed steps and puts their end state in place. Once-only flags such as
 * successStarted_, giftGranted_ and movedOn_ keep both paths from repeating a step. Static state
 * describing the finished level outlives the panel until callback clears it.
 */
#include "aids/finish_parent.h"

#include <spdlog/spdlog.h>

#include "ads/ad.h"
#include "ads/chelue.h"
#include "dictionary/level_dictionary.h"
#include "platform/anim/tween_runner.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/gfx_tweens.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/particle_effect.h"
#include "platform/gfx/text.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "analytics/stastics_reporter.h"
#include "play/game_scene.h"
#include "rewards/daily.h"
#include "rewards/free_coins.h"
#include "rewards/scjinbi.h"
#include "shell/home_screen.h"
#include "shell/language_service.h"
#include "shell/play_sound.h"
#include "shell/read_aloud.h"
#include "shell/pre_loading.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

// Set in start and cleared in onDestroy, so static callbacks can find the live panel without
// keeping a pointer to a dead one.
Weak<finishparent> finishparent::Instance;

namespace {
// Only the registration matters: the statics outlive a panel, so an engine reset has to clear them
// too.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { finishparent::reset(); });

// Returns null for a missing root, path or component, so callers can skip what a template leaves
// out.
Text* textAt(View* root, std::string_view path) {
  View* v = root ? root->find(path) : nullptr;
  return v ? v->getComponent<Text>() : nullptr;
}
Button* buttonAt(View* root, std::string_view path) {
  View* v = root ? root->find(path) : nullptr;
  return v ? v->getComponent<Button>() : nullptr;
}
}  // namespace

void finishparent::reset() {
  Instance.reset();
  levelCflag = false;
  pageFflag = false;
  levelReveal.reset();
  savedChapterGift = 0;
}

View* finishparent::Open() { return CreatPrefabsForName(kTemplateName, 0, true); }

// Handlers hold a weak reference, so a click delivered after the panel is gone does nothing. Each
// button group has its own "next" child, and all three lead to the same method.
void finishparent::awake() {
  Weak<finishparent> self(this);
  auto wire = [self](Button* button, void (finishparent::*action)()) {
    if (!button) return;
    button->onClick.subscribe([self, action] {
      if (auto* p = self.get()) (p->*action)();
    });
  };
  for (View* group : {nextbtn, nextbtnAndRewardbtn, nextbtnAndHintOffbtn}) {
    wire(buttonAt(group, "next"), &finishparent::next);
  }
  wire(VedioBtn, &finishparent::watchDoubleBonusVideo);
  wire(HintOffVedioBtn, &finishparent::watchHintOffVideo);
  if (LevelDictionaryButton) {
    wire(LevelDictionaryButton->getComponent<Button>(), &finishparent::ShowFinishDictinaryList);
  }
}

void finishparent::start() {
  Instance.reset(this);
  Preferences& prefs = statePrefs();
  if (prefs.hasKey(ShareClass::EWKEY())) prefs.deleteKey(ShareClass::EWKEY());
  // The groups start at zero size, invisible until showGroup scales up the chosen one.
  for (View* group : {nextbtn, nextbtnAndRewardbtn, nextbtnAndHintOffbtn}) {
    if (group) group->rect().setLocalScale({0, 0, 0});
  }
  sucaction();
  Weak<finishparent> self(this);
  // Both video buttons get an endless pulse from kPulseRest up to 1, whichever group is shown. The
  // tweens are kept in pulse_ because stopPulse has to end them before a video starts.
  invoke("pulse", kPulseDelay, [self] {
    finishparent* p = self.get();
    if (!p) return;
    for (Button* b : {p->VedioBtn, p->HintOffVedioBtn}) {
      if (!b) continue;
      b->view().rect().setLocalScale({kPulseRest, kPulseRest, 1});
      p->pulse_.push_back(
          tweenScale(b->view(), 1.0f, kPulseSeconds).setLoops(-1, LoopType::Yoyo));
    }
  });
}

// Cleared only if it still points here: a newer panel may have registered itself before this one
// is destroyed.
void finishparent::onDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void finishparent::sucaction() {
  // The panel opens as the level-end interstitial shows, under it: that ad's close must read as
  // its end (pauseType 2), not as a return to the game that earns a second full-screen ad.
  if (AD::ad.pauseType != 2) AD::ad.pauseType = 0;
  // On the last level, such as level 99 with a MaxLevel of 100, the page flag is dropped before
  // the label is chosen, so the button reads "Next" and the shorter button delays apply.
  if (ShareClass::MaxLevel() == ShareClass::level + 1) pageFflag = false;
  if (View* mask = ShareClass::MaskPanel()) {
    if (auto* image = mask->getComponent<Image>()) image->setColor(Color{0, 0, 0, kMaskAlpha});
  }
  LanguageService& texts = LanguageService::Instance();
  const std::string label = levelCflag && pageFflag ? texts.GetStringByKey("Chapter", "Chapter")
                                                    : texts.GetStringByKey("Next", "Next");
  if (nextT) nextT->setText(label);
  for (View* group : {nextbtn, nextbtnAndRewardbtn, nextbtnAndHintOffbtn}) {
    if (Text* t = textAt(group, "next/label")) t->setText(label);
  }
}

// Safe to call again: the sequence runs once, and hurry sets the same flag if it gets there first.
void finishparent::startSuccess() {
  if (successStarted_) return;
  successStarted_ = true;
  startRoutine(successator());
}

// Shared by the timed sequence and hurry, which calls it only if the sequence has not begun, so
// sound and particles start once.
void finishparent::successOpening() {
  if (ShareClass::language == English && LevelDictionaryButton) {
    LevelDictionaryButton->setActive(true);
  }
  PlaySound::Psound.playsound(3);
  if (showLizi) {
    for (ParticleEffect* ps : {FinishPs, DownFinishPs}) {
      if (!ps) continue;
      ps->view().setActive(true);
      ps->play();
    }
  }
}

Routine finishparent::successator() {
  successOpening();
  if (levelCflag) {
    co_await seconds(0.3);
    giftStarted_ = true;
    // The gift runs as a routine of its own, so the buttons are chosen right away and rely on
    // their own delays to appear after it.
    startRoutine(Pagegift());
  } else if (AgainText) {
    AgainText->view().setActive(true);
    AgainText->setAlpha(0);
    tweenFade(*AgainText, 1.0f, 0.3).setDelay(0.3);
  }
  chooseButtons();
}

// Video groups need both a chapter to show and an available ad; otherwise plain Next appears. The
// delay is longer with pageFflag, leaving time for the gift animation.
void finishparent::chooseButtons() {
  if (buttonsChosen_) return;
  buttonsChosen_ = true;
  std::string videoCoins = "+";
  videoCoins += std::to_string(chelue::freecoin + kVideoExtraCoins);
  if (levelCflag && AD::ad.Hascash(false)) {
    if (pageFflag) {
      if (ADVideoText) ADVideoText->setText(videoCoins);
      levelVidoeType = 0;
      showGroup(nextbtnAndRewardbtn, 3.0);
    } else {
      const int k = ShareClass::LevelVedioTypejishu;
      ShareClass::LevelVedioTypejishu = k + 1;
      // The counter alternates the offers between levels: 0, 2, 4 show the hint-off group and 1,
      // 3, 5 the coin group. The type is kept because watchDoubleBonusVideo picks the coins'
      // starting point from it.
      levelVidoeType = k % 2;
      if (k % 2 == 0) {
        showGroup(nextbtnAndHintOffbtn, 2.0);
      } else {
        if (ADVideoText) ADVideoText->setText(videoCoins);
        showGroup(nextbtnAndRewardbtn, 2.0);
      }
    }
  } else {
    showGroup(nextbtn, pageFflag ? 3.0 : 0.2);
  }
}

// Leaves just the chosen group active. Next is ignored until nextflag is set, which normally
// happens when the group has finished growing.
void finishparent::showGroup(View* group, double delay) {
  for (View* g : {nextbtn, nextbtnAndRewardbtn, nextbtnAndHintOffbtn}) {
    if (g) g->setActive(g == group);
  }
  Weak<finishparent> self(this);
  if (!group) {
    // A template without this group: Next still has to work, through the back key.
    nextflag = true;
    return;
  }
  // Remembered so that hurry can finish this group's growth if it is already under way.
  shownGroup_.reset(group);
  // After a press there is nothing to wait for: full size and usable at once.
  if (hurried_) {
    group->rect().setLocalScale({1, 1, 1});
    nextflag = true;
    return;
  }
  group->rect().setLocalScale({0, 0, 0});
  tweenScale(*group, 1.0f, kAppearSeconds)
      .setEase(Ease::OutBack)
      .setDelay(delay)
      .onComplete([self] {
        if (auto* p = self.get()) p->nextflag = true;
      });
}

// Shows the page this level completes. GetProgress gives the pages done before it, so 4 of 5
// starts at "4 / 5" with the bar at 0.8 and ends at "5 / 5", which also opens the gift. Values
// outside 0 to total - 1 show nothing.
Routine finishparent::Pagegift() {
  // No page covers the level (the Bible text is missing or stops early): no chapter to fill and
  // no gift.
  if (!ReadBible::covers(ShareClass::level)) co_return;
  const std::array<int, 2> progress = ReadBible::GetProgress();
  const int done = progress[0];
  const int total = progress[1];
  if (total <= 0 || done < 0 || done >= total) co_return;
  const std::string chapter = LanguageService::Instance().GetStringByKey("Chapter", "Chapter");
  auto showCount = [this, chapter, total](int n) {
    if (chapterText) chapterText->setText(chapter + " " + std::to_string(n) + " / " +
                                          std::to_string(total));
  };
  showCount(done);
  if (chapterPanl) {
    chapterPanl->setActive(true);
    chapterPanl->rect().setLocalScale({0, 0, 0});
    tweenScale(*chapterPanl, 1.0f, 0.3);
  }
  if (jinduim) {
    jinduim->setFillAmount(static_cast<float>(done) / static_cast<float>(total));
    // The second sprite is used while the bar fills; the first replaces it on completion.
    if (jinduspr.size() > 1 && jinduspr[1]) jinduim->setSprite(jinduspr[1]);
  }
  Weak<finishparent> self(this);
  if (jinduim) {
    tweenFill(*jinduim, static_cast<float>(done + 1) / static_cast<float>(total), 0.4)
        .setDelay(0.5)
        .onComplete([self, showCount, done] {
          // showCount holds a plain pointer to the panel, so it may be called only after this
          // check.
          finishparent* p = self.get();
          if (!p) return;
          if (p->jinduim && !p->jinduspr.empty() && p->jinduspr[0]) {
            p->jinduim->setSprite(p->jinduspr[0]);
          }
          showCount(done + 1);
        });
  }
  double t = 1.3;
  const bool flag = done + 1 == total;
  // The gift is granted before its animation begins: openGiftBox prints lastPageGetcoins, and the
  // payment must not depend on the player watching to the end. The delay of 1.3 + 2.1 + 0.3 = 3.7
  // s makes the coins fly while the amount is rising.
  if (flag && !giftGranted_) grantChapterGift(t + 2.1 + 0.3);
  giftbox(flag, t);
  co_return;
}

// Runs once per panel, whether the timed sequence or hurry asks first.
void finishparent::grantChapterGift(double delay) {
  if (giftGranted_) return;
  giftGranted_ = true;
  if (levelReveal) {
    // The level's completion saved the gift with the level: the coins only fly here.
    lastPageGetcoins = savedChapterGift;
    if (lastPageGetcoins <= 0) return;
    if (auto* counter = scjinbi::single.get()) {
      // Only displays coins that are already saved; addcoin here would pay the gift a second time.
      counter->showGrant(lastPageGetcoins, Newcoin, delay, false);
    }
    return;
  }
  // No saved reveal exists on this path, so the amount is drawn here and paid through the counter.
  lastPageGetcoins = engine().randomRange(kGiftMin, kGiftMax + 1);
  if (auto* counter = scjinbi::single.get()) {
    counter->addcoin(lastPageGetcoins, Newcoin, delay, false);
  } else {
    spdlog::warn("[finishparent] {} chapter coins but the screen has no coin counter",
                 lastPageGetcoins);
  }
}

void finishparent::giftbox(bool flag, double t) {
  View* box = chapterPanl ? chapterPanl->find("box") : nullptr;
  if (!box) return;
  Weak<finishparent> self(this);
  Sequence s = sequence();
  // Tying the sequence to the box lets showGiftAtEnd kill it through the box, together with the
  // callback that would open the gift later.
  s.setTarget(*box);
  // With t = 1.3 the box waits 1.1 s, just after the bar is full at 0.9 s. Three squashes of 0.2 s
  // settle at 0.47, and on the last page the bar fades for 0.3 s, so the box opens at 2.0 s.
  s.appendInterval(t - 0.2);
  s.append(tweenScaleY(*box, 0.5f, 0.2));
  s.append(tweenScaleY(*box, 0.43f, 0.2));
  s.append(tweenScaleY(*box, 0.47f, 0.2));
  if (!flag) return;
  if (jinduBar) s.append(tweenFade(*jinduBar, 0.0f, 0.3));
  s.appendCallback([self] {
    if (finishparent* p = self.get()) p->openGiftBox(true);
  });
}

// Swaps the closed box for the open one and reveals the amount. lastPageGetcoins must be set
// before this, so the grant comes first.
void finishparent::openGiftBox(bool animate) {
  if (giftOpened_ || !chapterPanl) return;
  giftOpened_ = true;
  if (View* b = chapterPanl->find("box")) b->setActive(false);
  if (heziAnim) heziAnim->setActive(true);
  if (!Newcoin) return;
  if (Text* amount = textAt(Newcoin, "Text")) {
    std::string label = "+";
    label += std::to_string(lastPageGetcoins);
    amount->setText(label);
  }
  Newcoin->setActive(true);
  CanvasGroup* group = Newcoin->getComponent<CanvasGroup>();
  if (!group) group = &Newcoin->addComponent<CanvasGroup>();
  const Vec2 from = Newcoin->rect().anchoredPosition();
  // The starting position is kept because hurry may arrive mid-rise; adding 30 to the current
  // position would then put the amount too high.
  newcoinFrom_ = from;
  if (!animate) {
    group->setAlpha(1.0f);
    Newcoin->rect().setAnchoredPosition({from.x, from.y + 30});
    return;
  }
  View* coin = Newcoin;
  Weak<View> coinAlive(coin);
  // One value drives both opacity and height: at 0.5 the amount is half visible and 15 units up.
  // The view is checked separately because the tween is tied to the group.
  tweenValue<float>(
      *group, [group] { return group->alpha(); },
      [group, coinAlive, from](float a) {
        group->setAlpha(a);
        if (View* c = coinAlive.get()) c->rect().setAnchoredPosition({from.x, from.y + 30 * a});
      },
      1.0f, 1.0)
      .setDelay(1.2);
}

// Puts in place what Pagegift and giftbox would have reached, with the same range checks. Each
// view's tween is stopped before its value is written, or the tween would overwrite it on a later
// frame.
void finishparent::showGiftAtEnd() {
  if (!ReadBible::covers(ShareClass::level)) return;
  const std::array<int, 2> progress = ReadBible::GetProgress();
  const int done = progress[0];
  const int total = progress[1];
  if (total <= 0 || done < 0 || done >= total) return;
  TweenRunner* runner = tweenRunner();
  auto stop = [runner](const Trackable* target) {
    if (runner && target) runner->kill(*target);
  };
  const std::string chapter = LanguageService::Instance().GetStringByKey("Chapter", "Chapter");
  if (chapterText) {
    chapterText->setText(chapter + " " + std::to_string(done + 1) + " / " + std::to_string(total));
  }
  if (chapterPanl) {
    stop(chapterPanl);
    chapterPanl->setActive(true);
    chapterPanl->rect().setLocalScale({1, 1, 1});
  }
  if (jinduim) {
    stop(jinduim);
    jinduim->setFillAmount(static_cast<float>(done + 1) / static_cast<float>(total));
    if (!jinduspr.empty() && jinduspr[0]) jinduim->setSprite(jinduspr[0]);
  }
  View* box = chapterPanl ? chapterPanl->find("box") : nullptr;
  // This also cancels a pending automatic opening, so the opening is decided below.
  stop(box);
  const bool flag = done + 1 == total;
  if (!flag) {
    if (box) box->rect().setLocalScale({1, 0.47f, 1});
    return;
  }
  if (!giftGranted_) grantChapterGift(0);
  if (jinduBar) {
    stop(jinduBar);
    jinduBar->setAlpha(0);
  }
  // A box not yet opened is opened without animation. One already opening has its amount's fade
  // stopped and is placed at its final height, measured from the saved start.
  if (!giftOpened_) {
    openGiftBox(false);
  } else if (Newcoin) {
    if (CanvasGroup* group = Newcoin->getComponent<CanvasGroup>()) {
      stop(group);
      group->setAlpha(1.0f);
    }
    Newcoin->rect().setAnchoredPosition({newcoinFrom_.x, newcoinFrom_.y + 30});
  }
}

// Skips to the end from whatever point the sequence has reached. Routines are stopped first so
// none resumes and redoes a step, and the flags tell which steps still have to be done by hand.
// hurried_ must be set before chooseButtons, since showGroup reads it to skip its delay.
void finishparent::hurry() {
  if (nextflag || movedOn_ || hurried_) return;
  hurried_ = true;
  stopAllRoutines();
  hurryReveal();
  if (!successStarted_) {
    successStarted_ = true;
    successOpening();
  }
  if (levelCflag) {
    giftStarted_ = true;
    showGiftAtEnd();
  } else if (AgainText) {
    if (TweenRunner* runner = tweenRunner()) runner->kill(*AgainText);
    AgainText->view().setActive(true);
    AgainText->setAlpha(1);
  }
  if (!buttonsChosen_) {
    chooseButtons();
  } else if (View* group = shownGroup_.get()) {
    if (TweenRunner* runner = tweenRunner()) runner->kill(*group);
    group->rect().setLocalScale({1, 1, 1});
  }
  // Set by hand because the growth tween killed above will not reach its own completion handler.
  nextflag = true;
  // The gift's coins are in the store since the panel opened; the counter shows them now.
  if (auto* counter = scjinbi::single.get()) counter->AddFast();
}

void finishparent::onPointerDown(const PointerEvent&) { hurry(); }

// Returns the buttons to their resting size, since a killed pulse stops wherever it was.
void finishparent::stopPulse() {
  for (Tween& t : pulse_) t.kill();
  pulse_.clear();
  for (Button* b : {VedioBtn, HintOffVedioBtn}) {
    if (b) b->view().rect().setLocalScale({kPulseRest, kPulseRest, 1});
  }
}

void finishparent::watchDoubleBonusVideo() {
  PlaySound::Psound.playsound(0);
  // Availability is asked again because time has passed since the group was chosen; without an ad
  // nothing is changed.
  if (!AD::ad.Hascash(false)) return;
  ShareClass::jiliADStartType = 3;
  if (auto* counter = scjinbi::single.get()) counter->AddFast();
  ShareEvent::scjbSetposition(true);
  ShareClass::resetRewardVideoType();
  ShareClass::isDoubleBonus = true;
  // Type 1 comes without a finished page and so without a gift amount on screen: the coins start
  // from the button. Otherwise they start from the gift's amount.
  ShareClass::coinTrans.reset(levelVidoeType == 1 && VedioBtn ? &VedioBtn->view() : Newcoin);
  ShareClass::weakLevelCoinCloseFinishPanel = true;
  if (VedioBtn) VedioBtn->setInteractable(false);
  stopPulse();
  StasticsReporter::reportVideo(0);
  AD::ad.jili();
}

// Same order as the coin video, but raises the hint-off flag, after the reset so that it stands
// when the ad is requested.
void finishparent::watchHintOffVideo() {
  PlaySound::Psound.playsound(0);
  if (!AD::ad.Hascash(false)) return;
  ShareClass::jiliADStartType = 2;
  if (auto* counter = scjinbi::single.get()) counter->AddFast();
  ShareEvent::scjbSetposition(true);
  if (HintOffVedioBtn) HintOffVedioBtn->setInteractable(false);
  ShareClass::resetRewardVideoType();
  ShareClass::LevelHintOffVideo = true;
  stopPulse();
  StasticsReporter::reportVideo(0);
  AD::ad.jili();
}

// Taps before the buttons are ready are dropped. nextfunc has no such check, so other callers can
// move on without waiting.
void finishparent::next() {
  if (!nextflag) return;
  PlaySound::Psound.playsound(0);
  if (LevelDictionaryButton) LevelDictionaryButton->setActive(false);
  StasticsReporter::ReportNewRewardVideoEntryLevelPassReport(0);
  nextfunc();
}

void finishparent::nextfunc() {
  // Next and the back key in one frame, or a reward closing the panel as the player taps Next,
  // must move on once: a second call would skip a level.
  if (movedOn_) return;
  movedOn_ = true;
  // Advances only while the level is below the stored number: with 12 stored, level 11 becomes 12,
  // and level 12 stays.
  if (ShareClass::level < statePrefs().getInt(ShareClass::FINISHNUM())) ++ShareClass::level;
  if (auto* counter = scjinbi::single.get()) counter->AddFast();
  for (ParticleEffect* ps : {FinishPs, DownFinishPs}) {
    if (ps) ps->view().setActive(false);
  }
  // After the last level the way on is the home screen; without one, the panel closes like any
  // other and the level screen shows the finished-every-level card.
  if (ShareClass::level < ShareClass::MaxLevel() || !HomeScreen::built) {
    backAction(view(), 0);
  } else if (PreLoading* preloader = PreLoading::instance()) {
    preloader->loadScene(HomeScreen::kName);
  }
}

void finishparent::ShowFinishDictinaryList() {
  PlaySound::Psound.playsound(0);
  if (auto* counter = scjinbi::single.get()) counter->AddFast();
  // Keeps successOpening from starting the particles later, behind the word list.
  showLizi = false;
  for (ParticleEffect* ps : {FinishPs, DownFinishPs}) {
    if (ps) ps->view().setActive(false);
  }
  if (LevelDictionaryButton) LevelDictionaryButton->setActive(false);
  GameScene* scene = GameScene::single.get();
  // Looked up through Instance when the list closes, because this panel may be gone by then.
  LevelDictionaryPanel::onClosed = [] {
    if (finishparent* panel = Instance.get()) panel->ShowDownFinishPs();
  };
  LevelDictionaryPanel::Open(scene ? scene->getvstrFLevelDic() : std::vector<std::string>{});
}

// Brings back only the lower effect, and the dictionary button only in English, as at the opening.
void finishparent::ShowDownFinishPs() {
  if (DownFinishPs) {
    DownFinishPs->view().setActive(true);
    DownFinishPs->play();
  }
  if (LevelDictionaryButton && ShareClass::language == English) LevelDictionaryButton->setActive(true);
}

// The back key acts as Next and is held back by the same nextflag check.
void finishparent::tyback() {
  tanchuang::tyback();
  next();
}

// Hands over to the level screen. The static flags are cleared last, after sucClear and the daily
// offer have run; left set, they would give the next level's panel this level's chapter and gift.
void finishparent::callback() {
  ReadAloud::stop();
  ShareEvent::MaskPanelset(false);
  if (auto* scene = GameScene::single.get()) {
    scene->sucClear();
  } else {
    spdlog::warn("[finishparent.callback]: no level screen to start the next level on");
  }
  // The day's offers: the gift panel on its date (here until a home screen opens it at start),
  // else the daily sign-in when it is due.
  if (HomeScreen::built || !giftPanl::giftday()) Daily::openAfterLevel();
  levelCflag = false;
  pageFflag = false;
  levelReveal.reset();
  savedChapterGift = 0;
}

// The quoted names are the ones templates bind to, so they must stay as they are even if a member
// is renamed.
void finishparent::registerType(ComponentRegistry& registry) {
  registry.add<finishparent>("finishparent")
      .field("nextbtn", &finishparent::nextbtn)
      .field("nextbtnAndRewardbtn", &finishparent::nextbtnAndRewardbtn)
      .field("nextbtnAndHintOffbtn", &finishparent::nextbtnAndHintOffbtn)
      .field("VedioBtn", &finishparent::VedioBtn)
      .field("ADVideoText", &finishparent::ADVideoText)
      .field("HintOffVedioBtn", &finishparent::HintOffVedioBtn)
      .field("nextT", &finishparent::nextT)
      .field("AgainText", &finishparent::AgainText)
      .field("chapterPanl", &finishparent::chapterPanl)
      .field("chapterText", &finishparent::chapterText)
      .field("jinduim", &finishparent::jinduim)
      .field("jinduspr", &finishparent::jinduspr)
      .field("jinduBar", &finishparent::jinduBar)
      .field("heziAnim", &finishparent::heziAnim)
      .field("Newcoin", &finishparent::Newcoin)
      .field("FinishPs", &finishparent::FinishPs)
      .field("DownFinishPs", &finishparent::DownFinishPs)
      .field("LevelDictionaryButton", &finishparent::LevelDictionaryButton);
}

}  // namespace lantern
