/*
 * Decides once a day whether a sign-in gift is due, then runs the panel that pays it and can
 * double it through a rewarded video. The saved date becomes a day count, the count opens the
 * panel after a level, and signing writes the new date along with the coins. After signing, timers
 * and the shared video events drive the panel until the close button shows, and that button's
 * visibility is what permits day taps and leaving. Pictures and texts follow from the payable day,
 * the selected day and the signed flag, so these must be current before anything is repainted. A
 * paid flag, a waiting flag and a generation number stop late timers from acting on a video
 * already settled.
 */
#include "rewards/daily.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "ads/ad.h"
#include "ads/chelue.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/gfx_tweens.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/core/test_point.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "rewards/grant.h"
#include "rewards/rate.h"
#include "shell/language_service.h"
#include "shell/play_sound.h"
#include "shell/pre_loading.h"
#include "shell/short_notice.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"

namespace lantern {

namespace {
// Registered during static initialization. Daily's static members outlive an engine reset, so
// without this hook the next run would begin with the previous run's day count.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { Daily::reset(); });

// Tolerates a null view, a missing child and a child without a Text alike: each gives null, so
// callers need just one check.
Text* childText(View* v, const char* name) {
  View* c = v ? v->find(name) : nullptr;
  return c ? c->getComponent<Text>() : nullptr;
}
View* child(View* v, const char* name) { return v ? v->find(name) : nullptr; }

// A day cell's caption and amount: cream with a navy edge on the blue, grey and red faces, navy
// on today's gold one (as the labels of the gold buttons are).
constexpr Color kCaptionInk{0xF9 / 255.0f, 0xEF / 255.0f, 0xD6 / 255.0f, 1};
constexpr Color kAmountInk{0xFF / 255.0f, 0xE7 / 255.0f, 0xA6 / 255.0f, 1};
constexpr Color kOnGoldInk{0x16 / 255.0f, 0x22 / 255.0f, 0x3F / 255.0f, 1};
// The imspr indexes of today's unsigned cell (small, enlarged).
constexpr int kTodaySmall = 9, kTodayLarge = 10;
// A shrunken cell's amount: the readable size on the panel fitted above a banner.
constexpr float kAmountSmall = 28.0f, kAmountLarge = 30.0f;
}  // namespace

// --- Daily ----------------------------------------------------------------------------------------

void Daily::reset() {
  dailytype = -1;
  name.clear();
}

void Daily::isdadly() {
  Preferences& prefs = statePrefs();
  dailytype = 1;
  if (prefs.hasKey(kDateKey)) {
    const std::string saved = prefs.getString(kDateKey);
    if (const std::optional<long> day = WallClock::parseShortDate(saved)) {
      // Counts calendar days, not spans of 24 hours: signed late on one day and checked just after
      // midnight gives 1, which is due. A saved date in the future gives a negative number and
      // becomes 0, not due. The cap keeps the cast to int in range where long is wider.
      const long days = WallClock::dayNumber(WallClock::now()) - *day;
      dailytype = days > 0 ? static_cast<int>(std::min<long>(days, 1 << 30)) : 0;
    } else {
      spdlog::warn("[Daily]: {} \"{}\" is not a date; the sign-in counts as due", kDateKey, saved);
    }
  }
  if (dailytype != 0) load();
}

void Daily::load() {
  name = kTemplateName;
  if (PreLoading* pre = PreLoading::instance()) pre->GlobalandTimeAdd(name);
}

// The day count is cleared before the panel is created, so a failed creation returns false and is
// not tried again in this run.
bool Daily::Open() {
  // Due no more in this run; the date is saved with the payment (sign), so a game closed with the
  // panel open offers the day's gift again at the next start.
  dailytype = 0;
  // The panel is created before its template is taken off the preload list, so the template is
  // still held while it is needed.
  View* opened = tanchuang::CreatPrefabsForName(kTemplateName, 0, true);
  if (PreLoading* pre = PreLoading::existing()) pre->GlobalandTimeRemove(kTemplateName);
  return opened != nullptr;
}

bool Daily::openAfterLevel() {
  // The test covers both -1 (not checked yet) and 0 (nothing due).
  if (dailytype <= 0 || tanchuang::ishaveNowPopup() || rate::willrate) return false;
  // While dayanz() is 0, a finished count of 3 still refuses and 4 passes. With any other dayanz()
  // the count is not looked at.
  if (chelue::dayanz() == 0 && statePrefs().getInt(ShareClass::FINISHNUM()) <= 3) return false;
  return Open();
}

// --- box7day --------------------------------------------------------------------------------------

void box7day::awake() {
  // Handlers hold the panel weakly, so a tap delivered after the panel is gone does nothing. They
  // copy self and fn because the locals of awake() no longer exist when a tap comes.
  Weak<box7day> self(this);
  auto bind = [&](Button* b, void (box7day::*fn)()) {
    if (!b) return;
    b->onClick.subscribe([self, fn] {
      if (auto* p = self.get()) (p->*fn)();
    });
  };
  bind(signbtn, &box7day::sign);
  bind(DoubleRewardVideoBtn, &box7day::watchRewardVideo);
  bind(guanbtn, &box7day::guan);
  for (int i = 0; i < 7; ++i) {
    View* c = cell(i);
    Button* b = c ? c->getComponent<Button>() : nullptr;
    if (!b) continue;
    // i is captured by value, giving each cell its own index. The taps are bound from the start,
    // but daybtn() ignores them until the close button shows.
    b->onClick.subscribe([self, i] {
      if (auto* p = self.get()) p->daybtn(i);
    });
  }
}

void box7day::start() {
  init();
  Weak<box7day> self(this);
  // The events are static and outlive the panel, so the ids are kept for onDestroy() to
  // unsubscribe with.
  onReward_ = ShareEvent::RewardVideoEvent.subscribe([self] {
    if (auto* p = self.get()) p->bonusVideoSuccess();
  });
  onDismiss_ = ShareEvent::RewardVideoDismissEvent.subscribe([self] {
    if (auto* p = self.get()) p->bonusVideoDismiss();
  });
  onLoaded_ = ShareEvent::RewardVideoOnSccessEvent.subscribe([self] {
    if (auto* p = self.get()) p->videoLoaded();
  });
}

void box7day::onDestroy() {
  ShareEvent::RewardVideoEvent.unsubscribe(onReward_);
  ShareEvent::RewardVideoDismissEvent.unsubscribe(onDismiss_);
  ShareEvent::RewardVideoOnSccessEvent.unsubscribe(onLoaded_);
  // Both tweens loop without end and would not finish by themselves.
  liwu_.kill();
  videoPulse_.kill();
}

// Indexes count from 0 and names from 1: cell(0) finds "day1" and cell(6) "day7". Lookup is by
// name, so reordering the siblings does not disturb it.
View* box7day::cell(int i) const {
  if (!daypanl || i < 0 || i > 6) return nullptr;
  return daypanl->find("day" + std::to_string(i + 1));
}

// The button's own visibility is the state; no separate flag has to be kept in step. The template
// must therefore supply guanbtn, or the panel never becomes closable.
bool box7day::closable() const { return guanbtn && guanbtn->view().activeSelf(); }

void box7day::setSprite(Image* image, int index) const {
  // An index outside imspr or an empty slot leaves the present picture in place.
  if (!image || index < 0 || static_cast<std::size_t>(index) >= imspr.size() || !imspr[index]) return;
  image->setSprite(imspr[static_cast<std::size_t>(index)]);
}

// Picture and ink change together here. Setting a cell's picture directly could leave navy text on
// a dark face or cream text on the gold one.
void box7day::paintCell(View* c, int index) const {
  if (!c) return;
  setSprite(c->getComponent<Image>(), index);
  const bool gold = index == kTodaySmall || index == kTodayLarge;
  for (const char* name : {"day", "coin"}) {
    if (Text* t = childText(c, name)) {
      // The string_view makes this a comparison of characters; == on two char pointers would
      // compare addresses.
      t->setColor(gold ? kOnGoldInk : (std::string_view(name) == "day" ? kCaptionInk : kAmountInk));
      t->setOutline(!gold);
    }
  }
}

// The sign button's word for today's gift is the texts' own "Open", in the word case of every
// other button of the game (the gift panel's Open among them); tomorrow's gift, on the greyed
// button, is announced in capitals.
std::string box7day::openLabel() { return rewardText("Open"); }

std::string box7day::daystr() const {
  std::string d = rewardText("Day");
  if (d.empty()) d = "Day";
  // Keeps the first character and lowers the rest, so "DAY" becomes "Day". The cast to unsigned
  // char is needed because std::tolower is undefined for negative char values.
  for (std::size_t i = 1; i < d.size(); ++i) d[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(d[i])));
  return d;
}

// With the word "Day", caption(1, false) gives "Day2" for a small cell and caption(1, true) gives
// "Day 2" for an enlarged one.
std::string box7day::caption(int i, bool blank) const {
  return daystr() + (blank ? " " : "") + std::to_string(i + 1);
}

void box7day::init() {
  giftpanldong(num, 0.3);
  contentarr.clear();
  const std::string all = rewardText("DayBoxcontent1");
  // Splits at commas and keeps empty parts: "a,,b" gives three entries, and an empty text gives
  // one empty entry. Entry 0 is the pattern and the later ones its day words, which daybtn() looks
  // up by position.
  for (std::size_t from = 0;;) {
    const std::size_t comma = all.find(',', from);
    contentarr.push_back(all.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // With num at 0, cell 0 is today's and cells 1 to 6 lie ahead, so the loop's first branch has no
  // cell to handle. The line is then 0 * 100 + 65 = 65 wide.
  num = now = 0;
  if (line) line->view().rect().setSizeDelta({static_cast<float>(num * 100 + 65), 10});
  if (signtext) signtext->setText(openLabel());
  zhishiPosition(num);
  for (int i = 0; i < 7; ++i) {
    View* c = cell(i);
    if (!c) continue;
    Text* day = childText(c, "day");
    Text* coin = childText(c, "coin");
    View* gou = child(c, "gou");
    View* guang = child(c, "guang");
    if (i < num) {
      if (day) day->setText(caption(i, false));
      if (gou) {
        gou->setActive(true);
        gou->rect().setSizeDelta({40, 32});
      }
      if (coin) coin->view().setActive(false);
      if (guang) guang->setActive(false);
      paintCell(c, 7);
    } else if (i == num) {
      if (day) {
        day->setText(caption(i, true));
        day->view().rect().setSizeDelta({120, 36});
      }
      if (coin) {
        coin->setText(std::to_string(arr[static_cast<std::size_t>(i)]));
        coin->setFontSize(kAmountLarge);
      }
      if (gou) gou->setActive(false);
      if (guang) {
        guang->setActive(true);
        guang->rect().setSizeDelta({120, 120});
      }
      // The seventh cell has pictures of its own (see cellSprite()), so the gold face is not put
      // on it.
      if (i != 6) paintCell(c, kTodayLarge);
      c->rect().setSizeDelta({130, 130});
      // Moved to the end of its siblings so that the enlarged cell, 130 wide, is not covered by
      // its neighbour.
      c->setSiblingIndex(static_cast<int>(c->parent()->children().size()) - 1);
    } else {
      if (day) day->setText(caption(i, false));
      if (coin) coin->setText(std::to_string(arr[static_cast<std::size_t>(i)]));
      if (gou) gou->setActive(false);
      if (guang && i != 6) {
        if (Image* g = guang->getComponent<Image>()) g->setAlpha(0);
      }
    }
  }
  // The gift box pulses until the gift is opened.
  if (giftboxIm) {
    View& box = giftboxIm->view();
    Sequence s = sequence();
    s.append(tweenScale(box, 1.05f, 0.3).setEase(Ease::Linear))
        .append(tweenScale(box, 0.95f, 0.3).setEase(Ease::Linear))
        .append(tweenScale(box, 1.0f, 0.3).setEase(Ease::Linear));
    s.setLoops(-1, LoopType::Restart);
    Weak<View> boxRef(&box);
    // A pause can fall at any scale between 0.95 and 1.05. Restoring 1 here lets sign() simply
    // pause the pulse and still get a box of normal size.
    s.onPause([boxRef] {
      if (View* b = boxRef.get()) b->rect().setLocalScale({1, 1, 1});
    });
    liwu_ = s;
  }
}

void box7day::zhishiPosition(int n) {
  const bool onToday = n == num && signtype == 0;
  if (zhiShiIm) {
    // Day positions are 100 apart: index 0 lies at x = 65 and index 6 at x = 665.
    zhiShiIm->view().rect().setAnchoredPosition({static_cast<float>(n * 100 + 65), zhishiy});
    setSprite(zhiShiIm, onToday ? 12 : 11);
  }
  setSprite(giftIm, onToday ? 4 : 3);
}

// The marker moves at once; the delay holds back just the gift's wobble, whose last step returns
// the height to 1.
void box7day::giftpanldong(int n, double delay) {
  zhishiPosition(n);
  if (!giftIm) return;
  View& gift = giftIm->view();
  Sequence s = sequence();
  s.appendInterval(delay)
      .append(tweenScaleY(gift, 1.05f, 0.1).setEase(Ease::Linear))
      .append(tweenScaleY(gift, 0.95f, 0.1).setEase(Ease::Linear))
      .append(tweenScaleY(gift, 1.0f, 0.1).setEase(Ease::Linear));
}

void box7day::sign() {
  // The signed flag blocks a second payment, and the interactable test blocks a call made while
  // the button is disabled.
  if (signtype != 0 || !signbtn || !signbtn->isInteractable()) return;
  PlaySound::Psound.playsound(0);
  signbtn->setInteractable(false);
  if (saobtn) saobtn->setActive(false);
  liwu_.pause();
  setSprite(giftboxIm, 1);
  // Must run while signtype is still 0: it then sets the amount's text but keeps the group hidden,
  // leaving the fade below to reveal it. After signtype = 1 the amount would be placed and shown
  // at once.
  setCointext(num);
  if (coinsGroup && coinstext) {
    CanvasGroup* group = coinsGroup;
    Weak<View> amount(&coinstext->view());
    group->setAlpha(0);
    // One tween drives both effects: as alpha goes from 0 to 1, y goes from 80 to 240. The
    // amount's view is held weakly because the tween runs on the group, not on it.
    tweenFloat(*group, [group] { return group->alpha(); },
               [group, amount](float a) {
                 group->setAlpha(a);
                 if (View* v = amount.get()) {
                   const Vec2 p = v->rect().anchoredPosition();
                   v->rect().setAnchoredPosition({p.x, 80 + 160 * a});
                 }
               },
               1.0f, 1.0);
  }
  if (View* c = cell(num)) {
    // 8 is the enlarged form of the signed picture 7, since today's cell is still the large one.
    paintCell(c, 8);
    if (View* coin = child(c, "coin")) coin->setActive(false);
    if (View* guang = child(c, "guang")) guang->setActive(false);
    if (View* gou = child(c, "gou")) {
      gou->setActive(true);
      gou->rect().setSizeDelta({0, 32});
      tweenSize(*gou, {40, 32}, 0.3);
    }
  }
  // From here on, the marker, cell pictures and sign button treat today as signed.
  signtype = 1;
  const int amount = arr[static_cast<std::size_t>(num)];
  // Kept for the video, which pays the same amount a second time: 30 now and 30 more make 60.
  doubleBonusCoins = amount;
  {
    // The day's date and its coins are one transaction: paid once a day, never lost.
    Preferences::Batch payment(statePrefs());
    statePrefs().setString(Daily::kDateKey, WallClock::shortDate(WallClock::now()));
    testPoint("purchase-saves");
    grantCoins(amount, giftboxIm ? &giftboxIm->view() : &view(), 0.3);
  }
  if (AD::ad.Hascash(false) && DoubleRewardVideoBtn) {
    Weak<box7day> self(this);
    // The steps take 0.2 s, then 0.3 s to shrink and 0.3 s to grow, so the pulse starts about 0.8
    // s after signing. Each step fetches the panel anew from the weak handle, as it may be gone by
    // then.
    invoke("shrinkSign", 0.2, [self] {
      box7day* p = self.get();
      if (!p || !p->signbtn) return;
      tweenScale(p->signbtn->view(), 0.0f, 0.3).onComplete([self] {
        box7day* q = self.get();
        if (!q) return;
        View& video = q->DoubleRewardVideoBtn->view();
        video.setActive(true);
        q->DoubleRewardVideoBtn->setInteractable(true);
        video.rect().setLocalScale({0, 0, 1});
        tweenScale(q->signbtn->view(), 1.0f, 0.3);
        tweenScale(video, 1.0f, 0.3).onComplete([self] {
          box7day* r = self.get();
          // The video button can be tapped while it is still growing. It is then no longer
          // interactable, and no pulse may start on it.
          if (!r || !r->DoubleRewardVideoBtn->isInteractable()) return;
          r->videoPulse_ = tweenScale(r->DoubleRewardVideoBtn->view(), 1.1f, 0.5).setLoops(-1, LoopType::Yoyo);
        });
      });
    });
    // Doubling is an offer, not a toll: the way out shows as it would without a video.
    invoke("closeOffered", kCloseSeconds, [self] {
      if (auto* p = self.get()) p->showClose();
    });
  } else {
    Weak<box7day> self(this);
    invoke("AfterSign", kCloseSeconds, [self] {
      if (auto* p = self.get()) p->AfterSign();
    });
  }
}

void box7day::watchRewardVideo() {
  if (!DoubleRewardVideoBtn || !DoubleRewardVideoBtn->isInteractable()) return;
  finishCoinCount();
  // A disabled button also serves as the mark that a video was started; closedEarly() and daybtn()
  // read it that way.
  DoubleRewardVideoBtn->setInteractable(false);
  videoPulse_.kill();
  // Killing the pulse leaves the scale wherever it was between 1 and 1.1.
  DoubleRewardVideoBtn->view().rect().setLocalScale({1, 1, 1});
  if (AD::ad.Hascash(false)) {
    // The reset comes before the flag so that it cannot clear it, and both come before the video
    // starts so that its reward finds the type set.
    ShareClass::resetRewardVideoType();
    ShareClass::isDailySignDoubleVideo = true;
    AD::ad.jili();
    // The reward or the video's closing normally makes the panel closable; this guard makes sure
    // it happens even when neither comes.
    startRoutine(answerGuard(++videoGeneration_));
  } else {
    // No video could be shown any more: nothing will pay or close, so the way out shows now.
    spdlog::info("[box7day]: the doubling video is no longer available");
    showClose();
  }
}

// Ends without effect once its generation is outdated. The first tap starts it with 1; a reward or
// a closing raises the number to 2. While a video is on screen it keeps checking every 0.5 s, so a
// long video does not count as unanswered.
Routine box7day::answerGuard(int generation) {
  co_await seconds(kNoAnswerSeconds);
  while (generation == videoGeneration_ && AD::ad.videoShowing()) co_await seconds(0.5);
  if (generation != videoGeneration_ || closable()) co_return;
  spdlog::warn("[box7day]: the video gave neither a reward nor its closing; the panel can be closed");
  showClose();
}

void box7day::bonusVideoSuccess() {
  // Retires the guard of this video. The paid flag set next also turns a pending closedEarly()
  // into a no-op when the reward follows the closing.
  ++videoGeneration_;
  doublePaid_ = true;
  waitingForVideo_ = false;
  grantCoins(doubleBonusCoins, giftboxIm ? &giftboxIm->view() : &view(), 0.1);
  Weak<box7day> self(this);
  invoke("AfterSign", 2.2, [self] {
    if (auto* p = self.get()) p->AfterSign();
  });
}

void box7day::bonusVideoDismiss() {
  ++videoGeneration_;
  showClose();
  // With the doubling button hidden there is no offer to renew, so showing the way out is enough.
  if (doublePaid_ || !DoubleRewardVideoBtn || !DoubleRewardVideoBtn->view().activeSelf()) return;
  // The closing is told before the reward of a video watched to its end: wait a moment for it.
  Weak<box7day> self(this);
  invoke("closedEarly", kRewardGraceSeconds, [self] {
    if (auto* p = self.get()) p->closedEarly();
  });
}

void box7day::closedEarly() {
  // An interactable button means the offer is already open again, so there is nothing to tell.
  if (doublePaid_ || !DoubleRewardVideoBtn || DoubleRewardVideoBtn->isInteractable()) return;
  spdlog::info("[box7day]: the doubling video was closed before its end; offered again");
  if (AD::ad.Hascash(false)) {
    tell("SignDoubleAgain",
         "The video was closed before its end, so your coins were not doubled. Watch it to the end "
         "to double them.");
    offerDoubleAgain();
  } else if (AD::ad.hascash || statePrefs().getInt("IncentiveNum1_0") >= chelue::freenumb) {
    tell("SignDoubleGone", "The video was closed before its end, so your coins were not doubled.");
  } else {
    // The next video is still loading: the button lights up again when it is there.
    waitingForVideo_ = true;
    tell("SignDoubleSoon",
         "The video was closed before its end, so your coins were not doubled. The button lights "
         "up again when the next video is ready.");
  }
}

void box7day::videoLoaded() {
  // If Hascash() still refuses, the flag stays set and the next load event tries again.
  if (!waitingForVideo_ || doublePaid_ || !AD::ad.Hascash(false)) return;
  waitingForVideo_ = false;
  offerDoubleAgain();
}

void box7day::offerDoubleAgain() {
  if (!DoubleRewardVideoBtn) return;
  View& video = DoubleRewardVideoBtn->view();
  // The button may be hidden by now: a day tapped between the video's closing and closedEarly()
  // finds it disabled and not yet waiting, and takes it away.
  video.setActive(true);
  DoubleRewardVideoBtn->setInteractable(true);
  video.rect().setLocalScale({1, 1, 1});
  // Two endless tweens on one scale would work against each other, so the old one goes first.
  videoPulse_.kill();
  videoPulse_ = tweenScale(video, 1.1f, 0.5).setLoops(-1, LoopType::Yoyo);
}

void box7day::tell(const char* key, const char* fallback) {
  const std::string text = LanguageService::Instance().GetStringByKey(key, fallback);
  // The lookup can still give an empty string despite its fallback, and an empty notice would tell
  // the player nothing.
  showShortNotice(text.empty() ? std::string(fallback) : text);
}

void box7day::showClose() {
  if (guanbtn) guanbtn->view().setActive(true);
}

void box7day::AfterSign() {
  // Has to come first, because daybtn() returns at once while the panel is not closable.
  showClose();
  if (num != 6) {
    // No tap caused this selection, so its click sound is skipped. daybtn() sets the flag back to
    // true for the taps that follow.
    sflag = false;
    daybtn(num + 1);
  }
}

void box7day::daybtn(int n) {
  if (!closable() || n < 0 || n > 6) return;
  if (sflag) PlaySound::Psound.playsound(0);
  sflag = true;
  giftpanldong(n, 0);
  // Tapping the selected day again still clicks and wobbles the gift, but rebuilds nothing.
  if (n == now) return;
  // The doubling is today's gift's, whichever day the player looks at: it stays on offer until it
  // is watched to its end (the next day's selection after that takes it away).
  if (DoubleRewardVideoBtn && (doublePaid_ || !DoubleRewardVideoBtn->isInteractable()) &&
      !waitingForVideo_)
    DoubleRewardVideoBtn->view().setActive(false);
  DayIszhank(true, n);
  // now must still name the previous day here, as that is the cell to shrink.
  DayIszhank(false, now);
  now = n;
  // Disabled for every selection; just the unsigned gift of today enables it again below. With num
  // 0, day index 1 shows the button greyed with tomorrow's word, and indexes 2 to 6 hide it in
  // favour of giftTishi.
  if (signbtn) signbtn->setInteractable(false);
  bool signShown = false;
  if (signbtn && signtext) {
    if (n == num + 1) {
      signtext->setText(upperCase(rewardText("Tomorrow")));
      signShown = true;
    } else if (n == num && signtype == 0) {
      signtext->setText(openLabel());
      signbtn->setInteractable(true);
      signShown = true;
    }
    signbtn->view().setActive(signShown);
    signbtn->view().rect().setLocalScale({1, 1, 1});
  }
  if (giftTishi) giftTishi->view().setActive(!signShown);
  setCointext(n);
  if (!signShown && giftTishi && !contentarr.empty()) {
    if (n > num) {
      // Shifted by one because entry 0 is the pattern: day index 2 uses entry 3. If the list is
      // too short, the plain day number "3" is put in instead.
      const std::size_t k = static_cast<std::size_t>(n) + 1;
      giftTishi->setText(formatText(contentarr[0], k < contentarr.size() ? contentarr[k] : std::to_string(n + 1)));
    } else {
      giftTishi->setText(rewardText("DayBoxcontent2"));
    }
  }
  const bool signedDay = n < num || (n == num && signtype != 0);
  setSprite(giftboxIm, signedDay ? 2 : 0);
}

void box7day::setCointext(int n) {
  if (!coinstext) return;
  View& box = coinstext->view();
  box.rect().setSizeDelta({n < 5 ? 204.0f : 226.0f, 60});
  // The index is not checked here; callers must pass 0 to 6. Index 1 gives "+ 40".
  coinstext->setText("+ " + std::to_string(arr[static_cast<std::size_t>(n)]));
  auto showAmount = [&] {
    // The fade in sign() leaves the amount at y = 240; a day selected later shows it at its
    // resting place.
    box.rect().setAnchoredPosition({0, -180});
    if (coinsGroup) coinsGroup->setAlpha(1);
  };
  // The signed case is tested first. With num 0, a signed day 0 shows caption and amount, an
  // unsigned one hides both, day 1 shows just tomorrow's text, and days 2 to 6 show caption and
  // amount.
  if (n == num && signtype != 0) {
    if (Daytext) {
      Daytext->view().setActive(true);
      Daytext->setText(caption(n, true));
    }
    showAmount();
    if (beijiguang) beijiguang->setActive(false);
  } else if (n == num) {
    if (Daytext) Daytext->view().setActive(false);
    if (coinsGroup) coinsGroup->setAlpha(0);
    if (beijiguang) beijiguang->setActive(true);
  } else if (n == num + 1) {
    if (Daytext) {
      Daytext->view().setActive(true);
      Daytext->setText(rewardText("tomorrowContent"));
    }
    if (coinsGroup) coinsGroup->setAlpha(0);
    if (beijiguang) beijiguang->setActive(false);
  } else {
    if (Daytext) {
      Daytext->view().setActive(true);
      Daytext->setText(caption(n, true));
    }
    showAmount();
    if (beijiguang) beijiguang->setActive(false);
  }
}

// Pictures come in pairs, the enlarged one right after the small one: 7/8 signed, 13/14 seventh
// day, 9/10 today, 5/6 still to come. The seventh day is tested before today, so it keeps its own
// picture until it is signed.
void box7day::cellSprite(int i, bool enlarged) {
  View* c = cell(i);
  if (!c) return;
  const bool signedDay = i < num || (i == num && signtype != 0);
  int index;
  if (signedDay) {
    index = 7;
  } else if (i == 6) {
    index = 13;
  } else if (i == num) {
    index = 9;
  } else {
    index = 5;
  }
  paintCell(c, index + (enlarged ? 1 : 0));
}

void box7day::DayIszhank(bool flag, int n) {
  View* c = cell(n);
  if (!c) return;
  const float width = flag ? 130.0f : 90.0f;
  if (flag) c->setSiblingIndex(static_cast<int>(c->parent()->children().size()) - 1);
  Weak<box7day> self(this);
  // The caption changes at once, but the picture waits until the cell has reached its size. The
  // callback looks the cell up again by index instead of keeping a pointer that may no longer be
  // valid.
  tweenSize(*c, {width, width}, 0.3).onComplete([self, flag, n] {
    box7day* p = self.get();
    if (!p) return;
    p->cellSprite(n, flag);
    if (View* g = child(p->cell(n), "guang")) g->rect().setSizeDelta(flag ? Vec2{120, 120} : Vec2{90, 90});
  });
  if (Text* coin = childText(c, "coin")) {
    Text* t = coin;
    // The tween reads its start from the label itself, so it runs from the present size whichever
    // way the cell changes.
    tweenFloat(*t, [t] { return t->fontSize(); }, [t](float s) { t->setFontSize(s); }, flag ? kAmountLarge : kAmountSmall, 0.3);
  }
  if (Text* day = childText(c, "day")) day->setText(caption(n, flag));
}

void box7day::guan() {
  // The closing() test keeps a second tap from starting the way out again.
  if (!closable() || closing()) return;
  finishCoinCount();
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

void box7day::tyback() {
  tanchuang::tyback();
  // Ends in guan(), so this way out obeys the same closable() rule as the close button.
  guan();
}

void box7day::callback() { ShareEvent::MaskPanelset(false); }

// The quoted names tie template data to the members, so renaming one breaks templates that use it.
// The order of imspr matters just as much: the code picks its pictures by fixed indexes from 0 to
// 14.
void box7day::registerType(ComponentRegistry& registry) {
  registry.add<box7day>("box7day")
      .field("signbtn", &box7day::signbtn)
      .field("signtext", &box7day::signtext)
      .field("saobtn", &box7day::saobtn)
      .field("DoubleRewardVideoBtn", &box7day::DoubleRewardVideoBtn)
      .field("guanbtn", &box7day::guanbtn)
      .field("giftboxIm", &box7day::giftboxIm)
      .field("giftIm", &box7day::giftIm)
      .field("zhiShiIm", &box7day::zhiShiIm)
      .field("zhishiy", &box7day::zhishiy)
      .field("coinstext", &box7day::coinstext)
      .field("coinsGroup", &box7day::coinsGroup)
      .field("Daytext", &box7day::Daytext)
      .field("giftTishi", &box7day::giftTishi)
      .field("beijiguang", &box7day::beijiguang)
      .field("daypanl", &box7day::daypanl)
      .field("line", &box7day::line)
      .field("imspr", &box7day::imspr);
}

}  // namespace lantern
