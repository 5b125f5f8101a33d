/*
 * Runs the rewarded-video button: whether it is shown, the countdown of the rest between videos,
 * and its shine. Adbtn::AboutJili compares the stored end of the rest with the wall clock, leaves
 * the seconds left in the shared jilitime and says whether the button may show. jianc acts on that
 * answer at start, on a timer and on AdbtnEvent, and startCountdown copies jilitime into time_,
 * which tick counts down to zero. adzt then switches the label, the coin icon and the Diamondbtn,
 * whose animation runs only while it is enabled, active and not covered by the mask panel.
 */
#include "rewards/adbtn.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <cmath>

#include "ads/ad.h"
#include "ads/chelue.h"
#include "analytics/stastics_reporter.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "rewards/free_coins.h"
#include "rewards/grant.h"
#include "shell/play_sound.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"
#include "state/wall_clock.h"

namespace lantern {

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  Adbtn::jilitime = 0;
  Adbtn::swipeInProgress = nullptr;
});

constexpr const char* kFreetimeKey = "Freetime";

const Color kWhite{1, 1, 1, 1};
const Color kGrey200{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};

bool maskShown() {
  View* mask = ShareClass::MaskPanel();
  return mask && mask->activeInHierarchy();
}

// Pads to at least two digits and never cuts: 7 gives "07", 125 stays "125".
std::string twoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}
}  // namespace

// --- Diamondbtn -----------------------------------------------------------------------------------

void Diamondbtn::awake() {
  Weak<Diamondbtn> self(this);
  onMask_ = ShareEvent::MaskPanelEvent.subscribe([self](bool shown) {
    if (auto* p = self.get()) p->applyMask(shown);
  });
}

void Diamondbtn::onDestroy() {
  ShareEvent::MaskPanelEvent.unsubscribe(onMask_);
  myse_.kill();
}

// An animation asked for while the view was inactive was not started, so it is decided again here.
void Diamondbtn::onEnable() { applyMask(maskShown()); }

void Diamondbtn::onDisable() { pauseAnimation(); }

// The particles need both an enabled button and no mask. A disabled button keeps the still look
// setState gave it.
void Diamondbtn::applyMask(bool shown) {
  if (lizi) lizi->setActive(enable_ && !shown);
  if (!enable_) return;
  if (shown) {
    pauseAnimation();
  } else if (view().activeInHierarchy()) {
    playAnimation();
  }
}

void Diamondbtn::playAnimation() {
  // The sequence loops without end, so the old one has to go before another drives the same views.
  myse_.kill();
  if (!Diamondbtnim) return;
  View& im = Diamondbtnim->view();
  im.rect().setLocalScale({1, 1, 1});
  Sequence s = sequence();
  s.appendInterval(delay)
      .append(tweenScale(im, 1.2f, scaletime))
      .append(tweenScale(im, 1.0f, scaletime));
  if (guan) {
    View& strip = *guan;
    const Vec2 p = strip.rect().anchoredPosition();
    strip.rect().setAnchoredPosition({startX, p.y});
    s.append(tweenAnchorPosX(strip, endX, finishtime));
    const float from = startX;
    Weak<View> ref(&strip);
    // Puts the strip back at its start after each sweep; the weak reference covers a strip
    // destroyed while the loop still runs.
    s.appendCallback([ref, from] {
      if (View* v = ref.get()) v->rect().setAnchoredPosition({from, v->rect().anchoredPosition().y});
    });
  }
  // It plays for as long as a video is ready, on a level left alone too: a slow shine that a
  // few frames a second draw as well as the full rate.
  s.setLoops(-1, LoopType::Restart).setAmbient();
  myse_ = s;
}

// Killing the sequence can leave the picture half scaled and the strip midway, so both go back to
// their resting places.
void Diamondbtn::pauseAnimation() {
  myse_.kill();
  if (Diamondbtnim) Diamondbtnim->view().rect().setLocalScale({1, 1, 1});
  if (guan) guan->rect().setAnchoredPosition({startX, guan->rect().anchoredPosition().y});
}

// Looks: 0 ready, 1 pressed, anything else disabled. enable_ is not checked here, so Down and Up
// check it themselves; otherwise a touch would light up a disabled button.
void Diamondbtn::setState(int s) {
  state_ = s;
  switch (s) {
    case 0:
      if (AdIconimg) AdIconimg->setColor(kWhite);
      if (Diamondbtnim) Diamondbtnim->setColor(kWhite);
      if (view().activeInHierarchy() && !maskShown()) playAnimation();
      break;
    case 1:
      if (AdIconimg) AdIconimg->setColor(kGrey200);
      if (Diamondbtnim) Diamondbtnim->setColor(kWhite);
      pauseAnimation();
      break;
    default:
      if (AdIconimg) AdIconimg->setColor(kGrey200);
      if (Diamondbtnim) Diamondbtnim->setColor(kGrey200);
      pauseAnimation();
      break;
  }
}

void Diamondbtn::enable(bool on) {
  if (on) {
    enable_ = true;
    setState(0);
  } else {
    setState(2);
    enable_ = false;
  }
  if (lizi) lizi->setActive(enable_ && !maskShown());
}

void Diamondbtn::Down() {
  if (enable_) setState(1);
}

void Diamondbtn::Up() {
  if (enable_) setState(0);
}

// --- Adbtn ----------------------------------------------------------------------------------------

bool Adbtn::AboutJili() {
  if (!AD::ad.Hascash(false)) return false;
  Preferences& prefs = statePrefs();
  const std::string text = prefs.getString(kFreetimeKey);
  if (text.empty()) {
    jilitime = 0;
    return true;
  }
  const std::optional<WallClock::TimePoint> end = WallClock::parseDateTime(text);
  if (!end) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      spdlog::warn("[Adbtn]: {} \"{}\" is not a time; taken as absent", kFreetimeKey, text);
    }
    jilitime = 0;
    return true;
  }
  const auto now = WallClock::now();
  const double left = std::chrono::duration<double>(*end - now).count();
  if (left < 0) {
    jilitime = 0;
    return true;
  }
  // Capped before the cast, because a far-off date could exceed the range of int. Less than a
  // second left becomes 0, which counts as ready.
  jilitime = static_cast<int>(std::min(left, 2.0e9));
  if (left > chelue::freetime * 60.0) {
    // The clock was set back: the rest would last longer than a rest can.
    if (left > kResetBeyondSeconds) {
      spdlog::info("[Adbtn]: the rest ends {} s from now; restarted as a normal rest", static_cast<long long>(left));
      // This call still returns false; the next check finds at most freetime minutes left and lets
      // the button show with a countdown.
      prefs.setString(kFreetimeKey, WallClock::dateTime(now + std::chrono::minutes(chelue::freetime)));
    }
    return false;
  }
  return true;
}

void Adbtn::awake() {
  Weak<Adbtn> self(this);
  onAdbtn_ = ShareEvent::AdbtnEvent.subscribe([self] {
    if (auto* p = self.get()) p->jianc();
  });
  onMask_ = ShareEvent::MaskPanelEvent.subscribe([self](bool shown) {
    Adbtn* p = self.get();
    if (p && p->ps) p->ps->setActive(!shown);
  });
  // This subscription is not removed in onDestroy, so the weak reference is what keeps a late tap
  // from reaching a destroyed component.
  if (tap) {
    tap->onClick.subscribe([self] {
      if (auto* p = self.get()) p->jili();
    });
  }
  // jianc hides the button only if shown_ is set, so the starting state is set here.
  if (button) button->setActive(false);
  jianc();
  invokeRepeating("jianc", kCheckSeconds, kCheckSeconds, [self] {
    if (auto* p = self.get()) p->jianc();
  });
}

void Adbtn::onDestroy() {
  ShareEvent::AdbtnEvent.unsubscribe(onAdbtn_);
  ShareEvent::MaskPanelEvent.unsubscribe(onMask_);
}

// Acts on changes only, so the repeated check does not restart a running countdown. AboutJili runs
// even without a button and so still refreshes jilitime.
void Adbtn::jianc() {
  const bool show = AboutJili();
  if (!button) return;
  if (show && !shown_) {
    shown_ = true;
    button->setActive(true);
    startCountdown();
  } else if (!show && shown_) {
    shown_ = false;
    cancelInvoke("tick");
    button->setActive(false);
  } else if (show && !ad_ && time_ == 0 && jilitime != 0) {
    // A new rest began while the button stayed shown (a video paid).
    startCountdown();
  }
}

void Adbtn::onApplicationPause(bool paused) {
  // Ticks count frame time, not the clock, so after a return the count is taken again from the
  // stored end; AboutJili must run first to refresh jilitime.
  if (!paused && shown_ && AboutJili()) startCountdown();
}

void Adbtn::startCountdown() {
  // Drops the pending tick, or two chains would count time_ down at double speed.
  cancelInvoke("tick");
  time_ = jilitime;
  if (time_ != 0) {
    adzt(false);
    if (timetext) timetext->view().setActive(true);
  }
  tick();
}

// Shows the time before lowering it: 65 reads "01:05", and one second later "01:04". At 0, also
// when called with no rest left, the button becomes ready.
void Adbtn::tick() {
  if (time_ > 0) {
    if (timetext) timetext->setText(twoDigits(time_ / 60) + ":" + twoDigits(time_ % 60));
    --time_;
    Weak<Adbtn> self(this);
    invoke("tick", 1.0, [self] {
      if (auto* p = self.get()) p->tick();
    });
    return;
  }
  adzt(true);
}

void Adbtn::adzt(bool ready) {
  ad_ = ready;
  if (ready) {
    if (timetext) timetext->setText("    +" + std::to_string(chelue::freecoin));
    if (Coinicon) Coinicon->setActive(true);
    if (dia) dia->enable(true);
  } else {
    if (Coinicon) Coinicon->setActive(false);
    if (dia) dia->enable(false);
  }
}

void Adbtn::jili() {
  // A finger that is spelling a word may end on the button; that is not taken as a tap.
  if (swipeInProgress && swipeInProgress()) return;
  if (!ad_) {
    VideoWatch::Open();
    return;
  }
  // Cleared before the ad starts, so a second tap opens the VideoWatch panel instead of another
  // ad. With time_ at 0, it also lets jianc notice the new rest.
  adzt(false);
  PlaySound::Psound.playsound(0);
  ShareClass::jiliADStartType = 5;
  StasticsReporter::reportVideo(0);
  AD::ad.jili();
}

}  // namespace lantern
