#include "rewards/scjinbi.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/gfx_tweens.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/templates.h"
#include "rewards/free_coins.h"
#include "shell/play_sound.h"
#include "shell/short_notice.h"
#include "state/play_record.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

Weak<scjinbi> scjinbi::single;

namespace {

[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { scjinbi::single.reset(); });

constexpr const char* kCoinKey = "TotalCoin";
// The sound of a coin arriving.
constexpr int kCoinSound = 2;
constexpr int kMaxFlyingCoins = 10;
constexpr double kCoinGap = 0.1;
// jibiFly waits this long before it counts a coin. CoinArc needs the same 0.5 s only at speed 1,
// so changing either one alone separates the sound and label from the landing.
constexpr double kFlight = 0.5;
constexpr double kAfterLanding = 0.1;
// Equals kFlight + kAfterLanding. Anything shorter than kFlight would settle the number before the
// last coin lands.
constexpr double kRefreshAfterLastStart = 0.6;
constexpr double kHaloTime = 0.5;
constexpr float kHaloScale = 1.5f;

// The sum, and a log line when it had to stop at the end of the range.
int cappedSum(int a, int b, const char* what) {
  const int sum = saturatingAdd(a, b);
  // The sum is repeated in 64 bits and differs only when clamping took place: 2147483600 + 200 is
  // stopped at 2147483647 and logged.
  if (static_cast<std::int64_t>(sum) != static_cast<std::int64_t>(a) + b) {
    spdlog::warn("[scjinbi] {} {} + {} is past the coin range; the balance stays at {}", what, a, b,
                 sum);
  }
  return sum;
}

}  // namespace

int saturatingAdd(int a, int b) {
  // One operand is widened before the addition, because overflow in int is undefined behaviour and
  // could not be clamped afterwards.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

void scjinbi::awake() {
  single.reset(this);
  subinparent = view().siblingIndex();
  if (!canv) canv = view().getComponent<CanvasGroup>();
  if (!canv) canv = &view().addComponent<CanvasGroup>();
  if (jb == -1) jb = savedBalance();
  if (addButton) addButton->onClick.subscribe([this] { openOffers(); });
  show(jb);
}

void scjinbi::onEnable() {
  single.reset(this);
  show(jb);
}

void scjinbi::onDestroy() {
  // Another counter may have registered since, and destroying this one must not clear that handle.
  if (single.get() == this) single.reset();
}

std::string coinLabel(int value) {
  const std::int64_t v = value;
  if (v < 10000) return std::to_string(value);
  // Three figures at most, truncated: a label never claims coins the player does not have.
  const char* unit = v >= 1000000000 ? "B" : v >= 1000000 ? "M" : "K";
  const std::int64_t per = v >= 1000000000 ? 100000000 : v >= 1000000 ? 100000 : 100;
  const std::int64_t tenths = v / per;
  std::string label = std::to_string(tenths / 10);
  // Appended piece by piece: GCC 12 at -O3 misreads "x" + std::string as an overlapping copy.
  if (tenths < 1000 && tenths % 10 != 0) {
    label += '.';
    label += static_cast<char>('0' + tenths % 10);
  }
  label += unit;
  return label;
}

void scjinbi::show(int value) {
  if (jinbitext) jinbitext->setText(coinLabel(value));
}

void scjinbi::addcoin(int n) {
  Preferences& prefs = statePrefs();
  if (n == 0) {
    jb = savedBalance();
    show(jb);
    return;
  }
  // From the saved balance, not the shown one: a grant saved ahead of its flight (a chapter gift
  // saved with the level's completion) must not be written over by a spend before it lands.
  jb = cappedSum(savedBalance(), n, "a change of");
  show(jb);
  prefs.setInt(kCoinKey, jb);
  PlayRecord::coinsChanged.fire(n);
  if (n > 0) PlaySound::Psound.playsound(kCoinSound);
}

int scjinbi::savedBalance() {
  const int saved = statePrefs().getInt(kCoinKey);
  if (saved >= 0) return saved;
  static bool logged = false;
  if (!logged) {
    logged = true;
    spdlog::warn("[scjinbi] the saved balance {} is below 0; it reads as 0", saved);
  }
  return 0;
}

int scjinbi::deposit(int n) {
  const int balance = cappedSum(savedBalance(), n, "a grant of");
  statePrefs().setInt(kCoinKey, balance);
  if (n != 0) PlayRecord::coinsChanged.fire(n);
  return balance;
}

void scjinbi::addcoin(int num, View* parent, double delay, bool _Issub) {
  deposit(num);
  showGrant(num, parent, delay, _Issub);
}

void scjinbi::showGrant(int num, View* parent, double delay, bool _Issub) {
  Issub = _Issub;
  invoke("tuxian", delay, [this] { tuxian(); });

  int count = 0;
  float worth = 0;
  if (num >= kMaxFlyingCoins) {
    count = kMaxFlyingCoins;
    worth = static_cast<float>(num) / kMaxFlyingCoins;
  } else if (num >= 1) {
    count = num;
    worth = 1;
  }

  // Labels count up from the shown number; the last one is the exact new balance.
  // The store already holds the grant: the last label is the saved balance.
  const int finalLabel = savedBalance();
  Weak<View> from(parent);
  double lastStart = delay;
  // The running label never passes the final balance, which is saturated at the top of int.
  double label = jb;
  for (int k = 1; k <= count; ++k) {
    lastStart = delay + kCoinGap * k;
    label = std::min<double>(label + worth, finalLabel);
    const int shown = k == count ? finalLabel : static_cast<int>(label);
    startRoutine(jibiFly(from, lastStart, shown));
  }

  jb = finalLabel;
  startRoutine(shuaxin(lastStart + kRefreshAfterLastStart));
}

Routine scjinbi::jibiFly(Weak<View> parent, double time, int _num) {
  co_await seconds(time);
  View* from = parent.get();
  TemplateLibrary* templates = platform().templates;
  View* made = from && templates ? templates->instantiate(jibiArc, *from) : nullptr;
  if (made) {
    // The coin is centred on the panel before it moves under the counter, so that its flight
    // begins at the panel.
    made->rect().setLocalPosition({0, 0, 0});
    made->rect().setLocalScale({1, 1, 1});
    made->setParent(&view(), true);
    CoinArc* arc = made->getComponent<CoinArc>();
    if (!arc) {
      spdlog::warn("[scjinbi] the coin \"{}\" has no CoinArc; it gets a plain one", jibiArc);
      arc = &made->addComponent<CoinArc>();
    }
    const Vec3 landing =
        jibitran ? jibitran->rect().worldPosition() : view().rect().worldPosition();
    // CoinArc::start chooses the curve's corner from the target, so the target has to be filled in
    // first.
    arc->targetX = landing.x;
    arc->targetY = landing.y;
    ++coinsLaunched_;
  } else if (!from) {
    // The panel the coins came from has gone; the coin is counted without its flight.
    spdlog::debug("[scjinbi] a coin's panel has gone before it took off");
  } else {
    spdlog::warn("[scjinbi] the coin \"{}\" cannot be built", jibiArc);
  }
  // The wait applies even when no coin was made, which keeps labels and sounds in their usual
  // rhythm.
  co_await seconds(kFlight);
  show(_num);
  PlaySound::Psound.playsound(kCoinSound);
  jinbiAction();
  co_await seconds(kAfterLanding);
}

Routine scjinbi::shuaxin(double delay) {
  co_await seconds(delay);
  show(jb);
  if (!Issub) fuwei();
}

void scjinbi::AddFast() {
  cancelInvoke("tuxian");
  fuwei();
  stopAllRoutines();
  jb = savedBalance();
  show(jb);
  if (canv) canv->setInteractable(true);
}

void scjinbi::tuxian() {
  view().setAsLastSibling();
  View* mask = ShareClass::MaskPanel();
  if (canv && (!mask || mask->activeInHierarchy())) canv->setInteractable(false);
  ShareEvent::scjbSetposition(false);
}

void scjinbi::fuwei() {
  view().setSiblingIndex(subinparent);
  if (canv) canv->setInteractable(true);
  ShareEvent::scjbSetposition(true);
}

void scjinbi::jinbiAction() {
  Image* halo = nullptr;
  if (!jibiyunarr.empty()) {
    halo = jibiyunarr.front();
    jibiyunarr.erase(jibiyunarr.begin());
    // A pooled halo comes back transparent and enlarged from its last pulse, so both are reset.
    halo->setColor(Color{1, 1, 1, 1});
    halo->view().rect().setLocalScale({1, 1, 1});
  } else {
    TemplateLibrary* templates = platform().templates;
    View* made = templates ? templates->instantiate(jinbiyun, view()) : nullptr;
    if (made) halo = made->getComponent<Image>();
    if (!halo) {
      spdlog::warn("[scjinbi] the halo \"{}\" cannot be built", jinbiyun);
      if (made) made->destroy();
      return;
    }
    ++halosMade_;
    // Just above the icon, under the number.
    if (jibitran && jibitran->parent() == &view()) {
      made->setSiblingIndex(jibitran->siblingIndex() + 1);
      made->rect().setLocalPosition(jibitran->rect().localPosition());
    } else {
      made->rect().setLocalPosition({0, 0, 0});
    }
    made->rect().setLocalScale({1, 1, 1});
  }
  tweenFade(*halo, 0, kHaloTime);
  Weak<Image> back(halo);
  // A halo returns to the pool only when its pulse ends. Landings 0.1 s apart overlap the 0.5 s
  // pulse, so a larger grant needs several halos, which later landings reuse.
  tweenScale(halo->view(), kHaloScale, kHaloTime).onComplete([this, back] {
    if (Image* image = back.get()) jibiyunarr.push_back(image);
  });
}

void scjinbi::openOffers() {
  PlaySound::Psound.playsound(0);
  if (VideoWatch::Open()) return;
  // The "+" never stays silent: the player hears why there is nothing to watch.
  const std::string why = VideoWatch::whyNone();
  spdlog::info("[scjinbi] no free-coin video can be offered now: {}", why);
  if (!why.empty()) showShortNotice(why);
}

void CoinArc::start() {
  const Vec3 s = view().rect().worldPosition();
  sx_ = s.x;
  sy_ = s.y;
  // The corner: straight across first when the coin starts below its landing point, else down.
  if (sy_ < targetY) {
    // From (0, 0) to (100, 200) the corner is (0, 200): the coin leaves vertically and arrives
    // sideways.
    cx_ = sx_;
    cy_ = targetY;
  } else {
    // From (0, 300) to (100, 200) the corner is (100, 300): the coin leaves sideways and drops
    // onto the target.
    cx_ = targetX;
    cy_ = sy_;
  }
  begun_ = true;
}

void CoinArc::update() {
  if (!begun_) return;
  // At speed 1 and 60 frames a second each frame adds 1/30, so the flight takes 30 frames.
  t_ += 2.0 * engine().deltaTime() * speed;
  // Frame times add up with rounding; a hair short of the end is the end.
  if (t_ > 1 - 1e-9) t_ = 1;
  const float t = static_cast<float>(t_);
  const float u = 1 - t;
  // Quadratic Bezier weights: halfway, the start counts a quarter, the corner a half and the
  // target a quarter. At t = 1 only the target remains, so the coin ends exactly on it.
  const float x = u * u * sx_ + 2 * u * t * cx_ + t * t * targetX;
  const float y = u * u * sy_ + 2 * u * t * cy_ + t * t * targetY;
  view().rect().setWorldPosition({x, y, 0});
  if (t_ >= 1) {
    view().destroy();
  } else {
    engine().requestFrame();  // in flight: it moves on in the next frame
  }
}

void CoinArc::onDisable() {
  // A hidden coin is removed rather than left unfinished; the check avoids a second destroy when
  // destruction itself disables it.
  if (!view().isDestroyed()) view().destroy();
}

void registerWalletComponents(ComponentRegistry& registry) {
  registry.add<scjinbi>("scjinbi")
      .field("jinbitext", &scjinbi::jinbitext)
      .field("canv", &scjinbi::canv)
      .field("jibiArc", &scjinbi::jibiArc)
      .field("jibitran", &scjinbi::jibitran)
      .field("jinbiyun", &scjinbi::jinbiyun)
      .field("addButton", &scjinbi::addButton);
  registry.add<CoinArc>("CoinArc").field("speed", &CoinArc::speed);
}

}  // namespace lantern
