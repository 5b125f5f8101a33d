/*
 * Answers the game's ad calls from a script. A load takes the next step of its kind and gives
 * deliver() a callback, which goes to the callback queue at once or waits in due_ until the game
 * time passed to pump() reaches it. Callbacks take mutex_ to pick up the current listener and
 * release it before calling out, so a listener may call straight back into the SDK. Showing uses
 * up a loaded ad; endShowing() then reports the dismissal and starts the next load. Script
 * positions, loaded flags, listeners and due_ are guarded by mutex_.
 */
#include "platform/sdk/house_sdk.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <limits>
#include <sstream>

#include "platform/core/from_chars.h"

namespace lantern {

// The match is exact and in lower case; other names, the empty one included, give nullopt, so the
// caller decides what an unknown mode means.
std::optional<AdsMode> adsModeFromName(const std::string& name) {
  if (name == "off") return AdsMode::Off;
  if (name == "house") return AdsMode::House;
  if (name == "test") return AdsMode::Test;
  return std::nullopt;
}

// One step per kind is enough, since nextStep() repeats the last one for later loads.
AdScript AdScript::house() {
  AdScript s;
  s.banner = {{true, 1.0}};
  s.inter = {{true, 1.0}};
  s.reward = {{true, 1.0}};
  s.mediation = 0.5;
  return s;
}

// These are failing steps, so a listener still hears onFailure. Mediation is 0, not negative:
// onCreate() still has it reported, without delay.
AdScript AdScript::off() {
  AdScript s;
  s.banner = {{false, 0}};
  s.inter = {{false, 0}};
  s.reward = {{false, 0}};
  s.mediation = 0;
  return s;
}

namespace {
// Reads a whole word as seconds from 0 to 86400, or "never" as -1. `out` is written only on
// success, so a rejected word leaves the caller's value in place.
bool readSeconds(const std::string& word, double& out) {
  if (word == "never") {
    out = -1;
    return true;
  }
  double v = 0;
  auto [end, ec] = fromChars(word.data(), word.data() + word.size(), v);
  // The end check refuses trailing text such as "1.5s". Written as !(v >= 0), the range check also
  // refuses NaN, which v < 0 would let through.
  if (ec != std::errc() || end != word.data() + word.size() || !(v >= 0) || v > 86400) return false;
  out = v;
  return true;
}
}  // namespace

// Load rules add up in the order of their lines, while a later mediation or banner-height line
// replaces the earlier value.
AdScript AdScript::parse(const std::string& text) {
  AdScript s;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.empty()) continue;
    bool ok = false;
    if ((w[0] == "banner" || w[0] == "inter" || w[0] == "reward") && w.size() == 3 &&
        (w[1] == "fill" || w[1] == "fail")) {
      Step step{w[1] == "fill", 0};
      // The second test refuses "never", which readSeconds() gives as -1: deliver() would take a
      // negative latency as due at once.
      if (readSeconds(w[2], step.latency) && step.latency >= 0) {
        auto& list = w[0] == "banner" ? s.banner : w[0] == "inter" ? s.inter : s.reward;
        list.push_back(step);
        ok = true;
      }
    } else if (w[0] == "mediation" && w.size() == 2) {
      ok = readSeconds(w[1], s.mediation);
    } else if (w[0] == "config" && w.size() == 2 && w[1] == "none") {
      s.configPending = false;
      ok = true;
    } else if (w[0] == "config" && w.size() == 3 && w[1] == "pending") {
      s.configPending = true;
      ok = readSeconds(w[2], s.configUpdate);
    } else if (w[0] == "banner-height" && w.size() == 2) {
      double h = 0;
      // "never" arrives as -1 here too and is refused. Fractions are cut off: 168.9 becomes 168.
      if (readSeconds(w[1], h) && h >= 0 && h <= 4096) {
        s.bannerHeight = static_cast<int>(h);
        ok = true;
      }
    }
    if (!ok)
      spdlog::warn("[HouseAdSdk]: ad script line {} not understood, skipped: '{}'", number, line);
  }
  return s;
}

// The state of the banner lives in the SDK under mutex_, except visibility, which is atomic so
// that bannerVisible() needs no lock.
class HouseAdSdk::Banner : public SdkBannerView {
 public:
  explicit Banner(HouseAdSdk& sdk) : sdk_(sdk) {}
  void setPosition(BannerPosition) override {}
  void load(SdkBannerListener* listener) override {
    std::unique_lock lock(sdk_.mutex_);
    sdk_.bannerListener_ = listener;
    ++sdk_.bannerLoads_;
    const Step* step = sdk_.nextStep(sdk_.script_.banner, sdk_.bannerStep_);
    const bool fill = step && step->fill;
    // The listener is read when the callback runs, not now, so a pointer given up through
    // destroy() in the meantime is not used. The flag is set first, so isLoaded() is already right
    // inside onSuccess().
    sdk_.deliver(step ? step->latency : 0, [this, fill] {
      SdkBannerListener* l = nullptr;
      {
        std::lock_guard inner(sdk_.mutex_);
        sdk_.bannerLoaded_ = fill;
        l = sdk_.bannerListener_;
      }
      if (!l) return;
      if (fill)
        l->onSuccess();
      else
        l->onFailure();
    });
  }
  void setVisibility(bool show) override { sdk_.bannerVisible_.store(show); }
  bool isLoaded() override {
    std::lock_guard lock(sdk_.mutex_);
    return sdk_.bannerLoaded_;
  }
  // A load still on its way finds a null listener and calls nobody, unless a new load() has set
  // one by then.
  void destroy() override {
    std::lock_guard lock(sdk_.mutex_);
    sdk_.bannerLoaded_ = false;
    sdk_.bannerListener_ = nullptr;
    sdk_.bannerVisible_.store(false);
  }

 private:
  using Step = AdScript::Step;
  HouseAdSdk& sdk_;
};

class HouseAdSdk::Interstitial : public SdkInterstitial {
 public:
  explicit Interstitial(HouseAdSdk& sdk) : sdk_(sdk) {}
  void load(SdkInterstitialListener* listener) override {
    std::unique_lock lock(sdk_.mutex_);
    sdk_.interListener_ = listener;
    sdk_.loadInterLocked(lock);
  }
  bool isLoaded() override {
    std::lock_guard lock(sdk_.mutex_);
    return sdk_.interLoaded_;
  }

 private:
  HouseAdSdk& sdk_;
};

HouseAdSdk::HouseAdSdk(AdScript script, BackgroundMode mode)
    : script_(std::move(script)),
      ui_(mode),
      callbacks_(std::make_unique<BackgroundQueue>("SDK callbacks", mode)) {}

// stop_ has to be set first: from then on deliver() returns before it touches callbacks_, which is
// null by the time of the last drain. An ad call run by that drain therefore cannot post to it.
HouseAdSdk::~HouseAdSdk() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // The callback in progress ends; those queued are not delivered.
  callbacks_.reset();
  ui_.drain();
}

// The index keeps growing and min() holds it on the last step: with two steps, four loads use 0,
// 1, 1, 1. An empty list gives null, which the callers turn into an immediate failure.
const AdScript::Step* HouseAdSdk::nextStep(std::vector<AdScript::Step>& steps, std::size_t& index) {
  if (steps.empty()) return nullptr;
  const AdScript::Step* step = &steps[std::min(index, steps.size() - 1)];
  ++index;
  return step;
}

// With now_ at 10, a latency of 0.5 puts the callback at 10.5, and the first pump() with that time
// or a later one hands it over. A latency of 0 does not wait for a pump.
void HouseAdSdk::deliver(double latency, std::function<void()> fn) {
  // Everything waiting in due_ is later than now_ (pump queued the rest), so a callback due now
  // goes straight to the callback thread without overtaking one due earlier.
  if (stop_) return;
  if (latency <= 0) {
    ++posted_;
    callbacks_->post(std::move(fn));
    return;
  }
  due_.emplace(now_ + latency, std::move(fn));
  noteFirstDue();
}

// Has to follow each change of due_, or nextDue() would report a stale time.
void HouseAdSdk::noteFirstDue() {
  firstDue_.store(due_.empty() ? std::numeric_limits<double>::infinity() : due_.begin()->first,
                  std::memory_order_release);
}

// UI calls are drained first, so the loads they ask for are registered before the due callbacks
// are picked. The wait at the end is outside the lock because the callbacks take mutex_
// themselves; waiting with it held would deadlock.
bool HouseAdSdk::pump(double now) {
  ui_.drain();
  {
    std::lock_guard lock(mutex_);
    // An earlier time than the last one is ignored, so due times are not computed from a clock
    // that went back.
    if (now > now_) now_ = now;
    // The callback thread hears only of callbacks that have come due: waking it on every frame
    // for nothing costs two thread switches a frame, most of a headless run's time.
    while (!stop_ && !due_.empty() && due_.begin()->first <= now_) {
      ++posted_;
      callbacks_->post(std::move(due_.begin()->second));
      due_.erase(due_.begin());
    }
    noteFirstDue();
  }
  // Callbacks queued meanwhile by those (a load answered at once) are delivered too.
  callbacks_->waitIdle();
  // Any callback since the last pump, from here or from a call in between.
  const std::uint64_t posted = posted_;
  // If pumpedAt_ is 5 and two callbacks come due, one of them starting a load answered at once,
  // posted_ reaches 8 and the result is true. A quiet next pump finds 8 again and returns false.
  const bool delivered = posted != pumpedAt_;
  pumpedAt_ = posted;
  return delivered;
}

double HouseAdSdk::nextDue() const {
  // Asked on every frame: read without the lock.
  return firstDue_.load(std::memory_order_acquire);
}

int HouseAdSdk::loads(ShowingAd kind) const {
  std::lock_guard lock(mutex_);
  switch (kind) {
    case ShowingAd::Interstitial:
      return interLoads_;
    case ShowingAd::Rewarded:
      return rewardLoads_;
    // ShowingAd has no value for banners, so None selects their count.
    case ShowingAd::None:
      return bannerLoads_;
  }
  return 0;
}

// A height from the script wins. Otherwise half the divisor is added to round to the nearest
// pixel: a 2400-pixel screen gives (360000 + 960) / 1920 = 188 for an exact 187.5.
int HouseAdSdk::getSuggestBannerAdHeight() {
  if (script_.bannerHeight >= 0) return script_.bannerHeight;
  return (screenHeight_.load() * kStandardBanner + kStandardScreen / 2) / kStandardScreen;
}

bool HouseAdSdk::bannerLoaded() const {
  std::lock_guard lock(mutex_);
  return bannerLoaded_;
}

void HouseAdSdk::initializeConfig(const std::string& domain, const std::string& localConfig) {
  spdlog::info("[HouseAdSdk]: configuration center for {} started with {} bytes of local set-up",
               domain, localConfig.size());
}

void HouseAdSdk::setConfigCenterUpdateListener(std::function<void()> onUpdated) {
  std::lock_guard lock(mutex_);
  configListener_ = std::move(onUpdated);
}

// The result and the callback are separate: with "config pending never" this returns true and
// schedules nothing. Otherwise each call with an update pending schedules another callback.
bool HouseAdSdk::checkConfigUD() {
  std::lock_guard lock(mutex_);
  if (script_.configPending && script_.configUpdate >= 0) {
    deliver(script_.configUpdate, [this] {
      std::function<void()> l;
      {
        std::lock_guard inner(mutex_);
        // The copy keeps the function alive while it runs, even if another listener is set
        // meanwhile.
        l = configListener_;
      }
      if (l) l();
    });
  }
  return script_.configPending;
}

void HouseAdSdk::setMediationInitListener(std::function<void()> onInitialized) {
  std::lock_guard lock(mutex_);
  mediationListener_ = std::move(onInitialized);
}

int HouseAdSdk::creates() const {
  std::lock_guard lock(mutex_);
  return creates_;
}

// The call is counted even when mediation never reports. The listener is looked up at delivery, so
// it may still be set after this call.
void HouseAdSdk::onCreate() {
  std::lock_guard lock(mutex_);
  ++creates_;
  if (script_.mediation < 0) return;
  deliver(script_.mediation, [this] {
    std::function<void()> l;
    {
      std::lock_guard inner(mutex_);
      l = mediationListener_;
    }
    if (l) l();
  });
}

// Hands out one object, made on first use, whatever the name. The SDK owns it, so callers must not
// delete it.
SdkInterstitial* HouseAdSdk::getInterstitialAd(const std::string&) {
  std::lock_guard lock(mutex_);
  if (!interstitial_) interstitial_ = std::make_unique<Interstitial>(*this);
  return interstitial_.get();
}

SdkBannerView* HouseAdSdk::createBannerView(const std::string&, int) {
  std::lock_guard lock(mutex_);
  if (!banner_) banner_ = std::make_unique<Banner>(*this);
  return banner_.get();
}

// Clearing due_ alone would not be enough: callbacks already on callbacks_ still run, and it is
// the null listeners that silence them. Loaded flags, counters and script positions keep their
// values.
void HouseAdSdk::onDestroy() {
  // The listeners belong to the client that is going away: nothing reaches them any more.
  std::lock_guard lock(mutex_);
  bannerListener_ = nullptr;
  interListener_ = nullptr;
  rewardListener_ = nullptr;
  configListener_ = nullptr;
  mediationListener_ = nullptr;
  due_.clear();
  noteFirstDue();
}

// Pointers to members let interstitial and rewarded loads share this path. A null step is a
// failure without latency. The flag is written before the listener is called, and a failure also
// clears an ad loaded earlier.
template <class Listener>
void HouseAdSdk::deliverLoad(const AdScript::Step* step, bool HouseAdSdk::*loaded,
                             Listener* HouseAdSdk::*listener) {
  const bool fill = step && step->fill;
  deliver(step ? step->latency : 0, [this, fill, loaded, listener] {
    Listener* l = nullptr;
    {
      std::lock_guard inner(mutex_);
      this->*loaded = fill;
      l = this->*listener;
    }
    if (!l) return;
    if (fill)
      l->onSuccess();
    else
      l->onFailure();
  });
}

// The lock itself is not used; asking for it reminds the caller that nextStep() and deliver() need
// mutex_ held.
void HouseAdSdk::loadInterLocked(std::unique_lock<std::mutex>&) {
  ++interLoads_;
  deliverLoad(nextStep(script_.inter, interStep_), &HouseAdSdk::interLoaded_,
              &HouseAdSdk::interListener_);
}

void HouseAdSdk::loadRewardLocked() {
  ++rewardLoads_;
  deliverLoad(nextStep(script_.reward, rewardStep_), &HouseAdSdk::rewardLoaded_,
              &HouseAdSdk::rewardListener_);
}

// The listener is kept after the load, since endShowing() reloads only while one is set.
void HouseAdSdk::loadRewardAd(SdkRewardedListener* listener) {
  std::lock_guard lock(mutex_);
  rewardListener_ = listener;
  loadRewardLocked();
}

bool HouseAdSdk::isRewardAdLoaded() {
  std::lock_guard lock(mutex_);
  return rewardLoaded_;
}

void HouseAdSdk::setReporting(bool /*attribution*/, bool analytics) {
  reportAnalytics_.store(analytics, std::memory_order_release);
}

// The show methods call this with mutex_ held, so a send() that called back into a locking method
// of this class would take the mutex twice.
void HouseAdSdk::reportImpression(const char* format) {
  if (!analytics_ || !reportAnalytics_.load(std::memory_order_acquire)) return;
  AnalyticsRecord record;
  record.kind = AnalyticsKind::Sdk;
  record.time = std::chrono::system_clock::now();
  record.event = "ad_impression";
  record.parameters.emplace_back("format", format);
  analytics_->send(std::move(record));
}

// A refused call changes nothing. A successful one clears the loaded flag, so showing again needs
// another filled load, and sets showing_ before onShow is queued, so the listener can already see
// what covers the screen.
template <class Listener>
bool HouseAdSdk::showLoadedLocked(ShowingAd kind, bool HouseAdSdk::*loaded,
                                  Listener* HouseAdSdk::*listener, const char* format,
                                  const char* tag) {
  if (!(this->*loaded) || showing_.load() != ShowingAd::None) return false;
  this->*loaded = false;
  showing_.store(kind, std::memory_order_release);
  reportImpression(format);
  deliver(0, [this, listener, tag] {
    Listener* l = nullptr;
    {
      std::lock_guard inner(mutex_);
      l = this->*listener;
    }
    if (l) l->onShow("house", tag);
  });
  return true;
}

bool HouseAdSdk::showInterAd(const std::string&, int) {
  std::lock_guard lock(mutex_);
  return showLoadedLocked(ShowingAd::Interstitial, &HouseAdSdk::interLoaded_,
                          &HouseAdSdk::interListener_, "interstitial", "inter");
}

bool HouseAdSdk::showReward() {
  std::lock_guard lock(mutex_);
  return showLoadedLocked(ShowingAd::Rewarded, &HouseAdSdk::rewardLoaded_,
                          &HouseAdSdk::rewardListener_, "rewarded", "reward");
}

// The exchange lets only the first call act; a repeated one finds None and does nothing.
// rewardEarned has no effect on an interstitial.
void HouseAdSdk::endShowing(bool rewardEarned) {
  std::unique_lock lock(mutex_);
  const ShowingAd was = showing_.exchange(ShowingAd::None);
  if (was == ShowingAd::Interstitial) {
    deliver(0, [this] {
      SdkInterstitialListener* l = nullptr;
      {
        std::lock_guard inner(mutex_);
        l = interListener_;
      }
      if (l) l->onDismiss();
    });
    // Asked for after onDismiss is queued, so even a load without latency is announced behind the
    // dismissal.
    if (interListener_) loadInterLocked(lock);  // the SDK loads the next one by itself
  } else if (was == ShowingAd::Rewarded) {
    deliver(0, [this, rewardEarned] {
      SdkRewardedListener* l = nullptr;
      {
        std::lock_guard inner(mutex_);
        l = rewardListener_;
      }
      if (!l) return;
      // The reward comes first, so by onDismiss the listener already knows whether it was earned.
      if (rewardEarned) l->onFinishWithReward();
      l->onDismiss();
    });
    if (rewardListener_) loadRewardLocked();
  }
}

}  // namespace lantern
