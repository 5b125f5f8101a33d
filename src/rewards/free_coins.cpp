/*
 * Runs three coin panels: one pays a gift, one offers a video, one shows what a video has paid. A
 * static entry point (giftday or Open) decides whether a panel is created; awake then binds its
 * buttons and start fills in texts and animations. The gift's size hangs on the static startcoin,
 * which giftday sets and amount and pay read, so giftday has to run before them. Within the gift
 * panel, isClick keeps the claim buttons and the close path from paying twice. The video's reward
 * panel adds nothing to the balance; it only plays the counter.
 */
#include "rewards/free_coins.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "ads/ad.h"
#include "ads/chelue.h"
#include "ads/new_celue.h"
#include "analytics/stastics_reporter.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/gfx_tweens.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "rewards/adbtn.h"
#include "rewards/daily.h"
#include "rewards/grant.h"
#include "rewards/rate.h"
#include "rewards/scjinbi.h"
#include "shell/play_sound.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"

namespace lantern {

namespace {
// startcoin is static and outlives the panel, so an engine reset clears it; otherwise amount()
// would go on answering with the starting sum until giftday() ran again.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { giftPanl::startcoin = false; });

// Connects a button to a member function through a weak reference, so a click that arrives after
// the component has gone does nothing. A null button is skipped, which lets a template fill in the
// fields of one layout only.
template <class T>
void bindClick(T* self, Button* b, void (T::*fn)()) {
  if (!b) return;
  Weak<T> weak(self);
  b->onClick.subscribe([weak, fn] {
    if (auto* p = weak.get()) (p->*fn)();
  });
}

// Pads to two digits but never cuts: 7 gives "07", 42 stays "42" and 125 stays "125", so a
// countdown of 100 minutes or more still reads correctly.
std::string twoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}
}  // namespace

// --- giftPanl -------------------------------------------------------------------------------------

bool giftPanl::giftday() {
  // Cleared before any return, so a starting gift decided earlier cannot leak into today's amount.
  startcoin = false;
  Preferences& prefs = statePrefs();
  const long today = WallClock::dayNumber(WallClock::now());
  std::optional<long> date;
  // A missing key and an unreadable date both leave `date` empty, and both lead to the starting
  // gift below.
  if (prefs.hasKey(kDateKey)) {
    const std::string saved = prefs.getString(kDateKey);
    date = WallClock::parseShortDate(saved);
    if (!date) spdlog::warn("[giftPanl]: {} \"{}\" is not a date; taken as absent", kDateKey, saved);
  }
  if (date) {
    // A date equal to today is due, and so is one long past. Missed dates do not add up: one gift
    // is paid, and the next date is counted from now rather than from the saved one.
    if (*date > today) return false;
    Daily::dailytype = 0;
  } else {
    startcoin = true;
  }
  // The gift date moves on when the coins are paid (pay()), so a game closed while the panel is
  // open offers the same gift at the next start.
  if (!CreatPrefabsForName(kTemplateName, 0, true)) {
    // The gift is still paid here because startcoin is already decided, so amount() is right
    // without a panel. The result stays false since it reports an open panel, not a payment.
    spdlog::warn("[giftPanl]: the gift panel could not be opened; {} coins paid directly", amount());
    pay(false, nullptr);
    return false;
  }
  return true;
}

// Reads startcoin but leaves it unchanged, so callers can still show amount() afterwards. It has
// no guard against a second call: the panel's handlers set isClick before they come here.
void giftPanl::pay(bool animated, View* from) {
  Preferences& prefs = statePrefs();
  // The coins and the next date are one write: a stop between them can neither pay twice nor lose
  // the gift.
  Preferences::Batch batch(prefs);
  // The starting gift first puts today's date where no readable one is saved. genxingGiftday()
  // then finds the key and moves it on whatever FIVersions is; with the key absent it would write
  // a date only up to 3.89.
  if (startcoin) {
    std::optional<long> saved;
    if (prefs.hasKey(kDateKey)) saved = WallClock::parseShortDate(prefs.getString(kDateKey));
    if (!saved) prefs.setString(kDateKey, WallClock::shortDate(WallClock::now()));
  }
  genxingGiftday();
  if (animated) {
    grantCoins(amount(), from, 0);
  } else {
    grantCoinsNow(amount());
  }
}

// Writes the next date only if it is later than the saved one. With nextDay at 103, a saved day
// 100 is replaced while 105 stays, so running it twice on one day changes nothing more.
void giftPanl::genxingGiftday() {
  Preferences& prefs = statePrefs();
  const auto next = WallClock::now() + std::chrono::hours(24) * NewCelue::giftday;
  const long nextDay = WallClock::dayNumber(next);
  if (prefs.hasKey(kDateKey)) {
    const std::optional<long> saved = WallClock::parseShortDate(prefs.getString(kDateKey));
    if (!saved || *saved < nextDay) prefs.setString(kDateKey, WallClock::shortDate(next));
  } else if (ShareClass::FIVersions <= 3.89f) {
    prefs.setString(kDateKey, WallClock::shortDate(next));
  }
}

int giftPanl::amount() { return startcoin ? NewCelue::single.GetInitCoins() : kReturnCoins; }

// Buttons of both layouts are bound here, and those the template lacks are null and skipped. The
// box and its separate button share one handler, so isClick has to stop the second of two quick
// clicks.
void giftPanl::awake() {
  bindClick(this, giftiamge, &giftPanl::giftbtn);
  bindClick(this, giftbox, &giftPanl::ThemeGiftBtn);
  bindClick(this, getBtn, &giftPanl::ThemeGiftBtn);
  bindClick(this, closeButton, &giftPanl::guan);
}

void giftPanl::start() {
  if (content) content->setText(rewardText(startcoin ? "Giftcontent1" : "Giftcontent"));
  if (jibiGroup) jibiGroup->setAlpha(0);
  // Half a second up to 1.1 and half a second back makes a one-second beat, repeated until ying_
  // is killed.
  if (giftiamge) {
    View& b = giftiamge->view();
    Sequence s = sequence();
    s.append(tweenScale(b, Vec3{1.1f, 1.1f, 1}, 0.5)).append(tweenScale(b, Vec3{1, 1, 1}, 0.5));
    s.setLoops(-1, LoopType::Restart);
    ying_ = s;
  }
  if (giftboxIm) {
    View& box = giftboxIm->view();
    // The resting scale, which is also where each swing starts. Height grows to 1.05 while width
    // shrinks to 0.95, and Yoyo plays the same way back.
    box.rect().setLocalScale({1, 0.99f, 1});
    Sequence s = sequence();
    s.append(tweenScaleY(box, 1.05f, 0.5).setEase(Ease::Linear))
        .join(tweenScaleX(box, 0.95f, 0.5).setEase(Ease::Linear));
    s.setLoops(-1, LoopType::Yoyo);
    // Pausing puts the box back to its resting scale, so opening it does not freeze it half
    // stretched. The view is held weakly because the callback lives in the tween.
    Weak<View> ref(&box);
    s.onPause([ref] {
      if (View* v = ref.get()) v->rect().setLocalScale({1, 0.99f, 1});
    });
    liwu_ = s;
  }
}

void giftPanl::onDestroy() {
  ying_.kill();
  liwu_.kill();
}

// Claims the gift in the plain layout. isClick is set before paying, so the guan() scheduled at
// the end only closes the panel and does not pay again.
void giftPanl::giftbtn() {
  if (isClick || closing()) return;
  PlaySound::Psound.playsound(0);
  isClick = true;
  ying_.kill();
  if (giftiamge) giftiamge->setInteractable(false);
  pay(true, giftiamge ? &giftiamge->view() : &view());
  if (gifttext) {
    gifttext->view().setActive(true);
    gifttext->setText(formatText(rewardText("giftcoin"), std::to_string(amount())));
  }
  Weak<giftPanl> self(this);
  invoke("guan", 1.5, [self] {
    if (auto* p = self.get()) p->guan();
  });
}

void giftPanl::ThemeGiftBtn() {
  if (isClick || closing()) return;
  PlaySound::Psound.playsound(0);
  isClick = true;
  // Paused rather than killed, because the pause callback is what restores the box's scale before
  // the sprite changes.
  liwu_.pause();
  if (saoguang_) saoguang_->setActive(false);
  if (giftboxIm && imspr.size() > 1 && imspr[1]) giftboxIm->setSprite(imspr[1]);
  if (giftbox) giftbox->setInteractable(false);
  if (getBtn) getBtn->setInteractable(false);
  if (jibiText) {
    jibiText->view().setActive(true);
    jibiText->setText("x " + std::to_string(amount()));
    if (jibiGroup) {
      CanvasGroup* group = jibiGroup;
      Weak<View> label(&jibiText->view());
      group->setAlpha(0);
      // One value from 0 to 1 drives both the fade and the rise: at 0.5 the label is half visible
      // at y = 80 + 20 = 100, and it ends at 120. The movement takes 1 s, well inside the 2 s
      // before the panel closes.
      tweenFloat(*group, [group] { return group->alpha(); },
                 [group, label](float a) {
                   group->setAlpha(a);
                   if (View* v = label.get()) v->rect().setAnchoredPosition({-20, 80 + 40 * a});
                 },
                 1.0f, 1.0);
    }
  }
  pay(true, coinImgTrans ? coinImgTrans : &view());
  Weak<giftPanl> self(this);
  invoke("guan", 2.0, [self] {
    if (auto* p = self.get()) p->guan();
  });
}

// Every way out ends here: the close button, tyback() and the timers of both claim handlers. An
// unclaimed gift is paid without flight; a claimed one has isClick set and is only closed.
void giftPanl::guan() {
  if (closing()) return;
  if (!isClick) {
    isClick = true;
    pay(false, nullptr);
  }
  // Closing early can cut into a running coin flight, so the counter is brought to its end first.
  finishCoinCount();
  ying_.kill();
  backAction(view(), 0);
}

void giftPanl::tyback() {
  tanchuang::tyback();
  guan();
}

void giftPanl::callback() {
  view().setActive(false);
  ShareEvent::MaskPanelset(false);
}

void giftPanl::registerType(ComponentRegistry& registry) {
  registry.add<giftPanl>("giftPanl")
      .field("giftiamge", &giftPanl::giftiamge)
      .field("gifttext", &giftPanl::gifttext)
      .field("giftboxIm", &giftPanl::giftboxIm)
      .field("giftbox", &giftPanl::giftbox)
      .field("getBtn", &giftPanl::getBtn)
      .field("imspr", &giftPanl::imspr)
      .field("jibiText", &giftPanl::jibiText)
      .field("jibiGroup", &giftPanl::jibiGroup)
      .field("coinImgTrans", &giftPanl::coinImgTrans)
      .field("saoguang_", &giftPanl::saoguang_)
      .field("content", &giftPanl::content)
      .field("closeButton", &giftPanl::closeButton);
}

// --- VideoWatch -----------------------------------------------------------------------------------

bool VideoWatch::Open() {
  // The same gate as in whyNone(). When the gate passes but the panel cannot be created, this
  // returns false while whyNone() returns "", so a caller has to cope with an empty reason.
  if (!Adbtn::AboutJili()) return false;
  return CreatPrefabsForName(kTemplateName, 0, true) != nullptr;
}

std::string VideoWatch::whyNone() {
  if (Adbtn::AboutJili()) return {};
  // rewardText() gives "" for an unknown key, and the built-in English sentence then takes its
  // place, so a reason is not lost to a missing translation.
  auto say = [](const char* key, const char* fallback) {
    const std::string text = rewardText(key);
    return text.empty() ? std::string(fallback) : text;
  };
  // Lasting reasons are tested before passing ones, so a player who has used up the offer is not
  // told to try again later.
  if (AD::adsSwitchedOff) {
    return say("FreeNoneAdsOff",
               "Free-coin videos are switched off in this game (it was started with --ads off).");
  }
  // The count is never reset: the offer is so many videos in all, not a day.
  if (statePrefs().getInt("IncentiveNum1_0") >= chelue::freenumb) {
    return formatText(say("FreeNoneUsedUp", "You have watched all {0} free-coin videos. Coins still "
                                            "come with every level, bonus word and daily gift."),
                      std::to_string(chelue::freenumb));
  }
  if (!AD::ad.hascash) return say("FreeNoneLoading", "No video is ready yet. Try again in a moment.");
  return say("FreeNoneResting", "The next free-coin video is not ready yet. Try again later.");
}

std::string VideoWatch::offerText() const {
  return formatText(rewardText("FreeContent3"), std::to_string(chelue::freecoin));
}

void VideoWatch::awake() {
  bindClick(this, jilibtn, &VideoWatch::watchbtn);
  bindClick(this, closeButton, &VideoWatch::guan);
}

void VideoWatch::start() {
  if (content) content->setText(offerText());
  // Copies the remaining seconds once; from here the panel counts down by itself, one step per
  // tick().
  left_ = Adbtn::jilitime;
  if (left_ != 0) {
    if (jilibtn) jilibtn->setInteractable(false);
    // Has to be set before tick(), which puts the time into this text on its first pass.
    running_ = rewardText("jilitishi");
    tick();
  } else {
    if (Freet) Freet->setText(rewardText("Get It"));
  }
}

// Shows the time, then takes a second off and schedules itself again. With left_ at 65 it shows
// "01:05" and stores 64; after "00:01" the next call finds 0 and unlocks the button.
void VideoWatch::tick() {
  if (left_ > 0) {
    const std::string label = twoDigits(left_ / 60) + ":" + twoDigits(left_ % 60);
    if (Freet) Freet->setText(label);
    if (content) content->setText(formatText(running_, label));
    --left_;
    Weak<VideoWatch> self(this);
    invoke("tick", 1.0, [self] {
      if (auto* p = self.get()) p->tick();
    });
    return;
  }
  if (content) content->setText(offerText());
  if (Freet) Freet->setText(rewardText("Get It"));
  if (jilibtn) jilibtn->setInteractable(true);
}

void VideoWatch::watchbtn() {
  // The button is locked during the countdown, so this check also keeps the video from starting
  // before the rest is over.
  if (closing() || !jilibtn || !jilibtn->isInteractable()) return;
  PlaySound::Psound.playsound(0);
  ShareEvent::MaskPanelset(false);
  ShareClass::jiliADStartType = 0;
  StasticsReporter::reportVideo(0);
  AD::ad.jili();
}

void VideoWatch::guan() {
  if (closing()) return;
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
  if (lizi) lizi->setActive(false);
}

void VideoWatch::tyback() {
  tanchuang::tyback();
  guan();
}

void VideoWatch::callback() {
  view().setActive(false);
  ShareEvent::MaskPanelset(false);
}

void VideoWatch::registerType(ComponentRegistry& registry) {
  registry.add<VideoWatch>("VideoWatch")
      .field("content", &VideoWatch::content)
      .field("jilibtn", &VideoWatch::jilibtn)
      .field("Freet", &VideoWatch::Freet)
      .field("lizi", &VideoWatch::lizi)
      .field("closeButton", &VideoWatch::closeButton);
}

// --- jilijiangli ----------------------------------------------------------------------------------

bool jilijiangli::Open() { return CreatPrefabsForName(kTemplateName, 0, true) != nullptr; }

void jilijiangli::awake() {
  bindClick(this, btn, &jilijiangli::getjilicoin);
  bindClick(this, claimAndWatch, &jilijiangli::claimAndwatch);
  bindClick(this, closeButton, &jilijiangli::backbtn);
}

void jilijiangli::start() {
  Weak<jilijiangli> self(this);
  onSuccess_ = ShareEvent::RewardVideoOnSccessEvent.subscribe([self] {
    if (auto* p = self.get()) p->onRewardSuccess();
  });
  // The count already includes the video just paid. With freenumb at 5 and a count of 5 there is
  // no next video, so the notice is hidden and the body keeps its height.
  const bool more = chelue::freetime > 0 && statePrefs().getInt("IncentiveNum1_0") < chelue::freenumb;
  if (conten1) {
    conten1->view().setActive(more);
    if (more) {
      // A freetime of 60 uses the text for an hour; any other value is put before the minutes
      // text, as in "30" followed by "Freemins".
      const std::string rest = chelue::freetime == 60
                                   ? rewardText("Freehour")
                                   : std::to_string(chelue::freetime) + rewardText("Freemins");
      conten1->setText(formatText(rewardText("Freelater"), rest));
    }
  }
  // Only the height changes, and a y of 0 (the default) keeps the template's own size.
  if (View* b = body ? body : &view(); more && y > 0) {
    const Vec2 size = b->rect().sizeDelta();
    b->rect().setSizeDelta({size.x, y});
  }
  if (cointext) cointext->setText(std::to_string(chelue::freecoin));
  if (claimAndWatch) {
    // The button says what the next video pays, under its label.
    if (View* pays = claimAndWatch->view().find("pays")) {
      if (auto* text = pays->getComponent<Text>())
        text->setText(formatText(rewardText("ClaimAndWatchPays"), std::to_string(chelue::freecoin)));
    }
    // Without a loaded video the button starts locked; onRewardSuccess() unlocks it if the event
    // comes while the panel is open.
    const bool loaded = AD::ad.isRewardLoaded();
    claimAndWatch->setInteractable(loaded);
    if (loaded) startPulse(0.3);
  }
}

void jilijiangli::startPulse(double delay) {
  if (!claimAndWatch) return;
  // Ends the earlier pulse first, so that two endless tweens never drive the same scale.
  pulse_.kill();
  pulse_ = tweenScale(claimAndWatch->view(), 0.75f, 0.5).setDelay(delay).setLoops(-1, LoopType::Yoyo);
}

void jilijiangli::onDestroy() {
  ShareEvent::RewardVideoOnSccessEvent.unsubscribe(onSuccess_);
  pulse_.kill();
}

// Ignored once the coins have been claimed, since it would unlock a button that getjilicoin() has
// just locked on a closing panel.
void jilijiangli::onRewardSuccess() {
  if (!claimAndWatch || iscollect) return;
  claimAndWatch->setInteractable(true);
  startPulse(0);
}

void jilijiangli::getjilicoin() {
  if (iscollect || closing()) return;
  // Reported only when the player really had both choices, so it has to be read before the buttons
  // are locked below.
  if (btn && claimAndWatch && btn->isInteractable() && claimAndWatch->isInteractable())
    StasticsReporter::IncentiveRewardClaimOrWatchReport(0);
  iscollect = true;
  PlaySound::Psound.playsound(0);
  if (btn) btn->setInteractable(false);
  if (claimAndWatch) {
    claimAndWatch->setInteractable(false);
    pulse_.kill();
    // The killed pulse stops at whatever scale it had reached, so the button is given a fixed one.
    claimAndWatch->view().rect().setLocalScale({0.7f, 0.7f, 1});
  }
  // The video's coins were saved with its count when it paid: only their flight is left.
  shown_ = true;
  if (scjinbi* counter = scjinbi::single.get()) counter->showGrant(chelue::freecoin, coin ? coin : &view(), 0, false);
  Weak<jilijiangli> self(this);
  invoke("back", 1.5, [self] {
    if (auto* p = self.get()) p->back();
  });
}

void jilijiangli::claimAndwatch() {
  if (closing() || !claimAndWatch || !claimAndWatch->isInteractable()) return;
  if (btn && btn->isInteractable()) StasticsReporter::IncentiveRewardClaimOrWatchReport(1);
  PlaySound::Psound.playsound(0);
  // The counter is settled before the view is destroyed, and nothing after that touches a member.
  // The panel goes at once, without backAction(), to make way for the next video.
  shown_ = true;
  finishCoinCount();
  view().destroy();
  ShareEvent::MaskPanelset(false);
  StasticsReporter::reportVideo(0);
  AD::ad.jili();
}

// Reached from the claim timer as well as from backbtn(), so it checks closing() itself; whichever
// comes second does nothing.
void jilijiangli::back() {
  if (closing()) return;
  // Leaving without claiming: the coins are saved already; the counter shows them at once.
  shown_ = true;
  finishCoinCount();
  backAction(view(), 0);
}

void jilijiangli::backbtn() {
  if (closing()) return;
  PlaySound::Psound.playsound(0);
  back();
  if (lizi) lizi->setActive(false);
}

void jilijiangli::tyback() {
  tanchuang::tyback();
  backbtn();
}

void jilijiangli::callback() {
  view().setActive(false);
  ShareEvent::MaskPanelset(false);
}

void jilijiangli::registerType(ComponentRegistry& registry) {
  registry.add<jilijiangli>("jilijiangli")
      .field("conten1", &jilijiangli::conten1)
      .field("coin", &jilijiangli::coin)
      .field("cointext", &jilijiangli::cointext)
      .field("btn", &jilijiangli::btn)
      .field("claimAndWatch", &jilijiangli::claimAndWatch)
      .field("closeButton", &jilijiangli::closeButton)
      .field("lizi", &jilijiangli::lizi)
      .field("body", &jilijiangli::body)
      .field("y", &jilijiangli::y);
}

// Registers the three panels through their own functions, and the fields of Diamondbtn and Adbtn
// directly here.
void registerOfferComponents(ComponentRegistry& registry) {
  giftPanl::registerType(registry);
  VideoWatch::registerType(registry);
  jilijiangli::registerType(registry);
  registry.add<Diamondbtn>("Diamondbtn")
      .field("AdIconimg", &Diamondbtn::AdIconimg)
      .field("Diamondbtnim", &Diamondbtn::Diamondbtnim)
      .field("lizi", &Diamondbtn::lizi)
      .field("guan", &Diamondbtn::guan)
      .field("startX", &Diamondbtn::startX)
      .field("endX", &Diamondbtn::endX)
      .field("delay", &Diamondbtn::delay)
      .field("finishtime", &Diamondbtn::finishtime)
      .field("scaletime", &Diamondbtn::scaletime);
  registry.add<Adbtn>("Adbtn")
      .field("button", &Adbtn::button)
      .field("timetext", &Adbtn::timetext)
      .field("Coinicon", &Adbtn::Coinicon)
      .field("dia", &Adbtn::dia)
      .field("ps", &Adbtn::ps)
      .field("tap", &Adbtn::tap);
}

}  // namespace lantern
