// The day's offers on the real level screen, on a fake clock that the calendar follows: the
// sign-in panel (when it is due, when it opens after a level, its 30 coins and the doubling
// video, the way out when a video never answers), the gift panel (the starting gift once, the
// return gift on its date), the free-coin video button with its limits and its rest, its reward
// panel, the coin bar's "+", and the rating request.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "analytics/sent_events.h"
#include "build_config.h"
#include "platform/device/device.h"
#include "platform/platform.h"
#include "ads/ad.h"
#include "ads/chelue.h"
#include "aids/finish_parent.h"
#include "platform/gfx/text.h"
#include "platform/sdk/house_sdk.h"
#include "platform/ui/button.h"
#include "play/controller_test_support.h"
#include "rewards/adbtn.h"
#include "rewards/daily.h"
#include "rewards/free_coins.h"
#include "rewards/scjinbi.h"
#include "rewards/rate.h"
#include "shell/tanchuang.h"
#include "state/share_event.h"
#include "state/wall_clock.h"

namespace lantern::testing {
namespace {

constexpr double kDay = 86400;

std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

const std::vector<std::string> kLevels = {"CAT-CAT;ACT", "DOG-GOD;DOG", "SUN-SUN;NUS", "RAW-WAR;RAW",
                                          "TEA-EAT;TEA", "PAN-NAP;PAN", "TOP-POT;TOP", "RAT-ART;RAT"};
const std::vector<std::vector<std::string>> kWords = {{"CAT", "ACT"}, {"GOD", "DOG"}, {"SUN", "NUS"},
                                                      {"WAR", "RAW"}, {"EAT", "TEA"}, {"NAP", "PAN"},
                                                      {"POT", "TOP"}, {"ART", "RAT"}};

// An SDK whose UI thread can be made to swallow calls: a video that never answers.
class SwallowingSdk : public HouseAdSdk {
 public:
  using HouseAdSdk::HouseAdSdk;
  bool swallow = false;
  void runOnUiThread(std::function<void()> fn) override {
    if (!swallow) HouseAdSdk::runOnUiThread(std::move(fn));
  }
};

class OffersTest : public ControllerTest {
 public:
  void SetUp() override {
    ControllerTest::SetUp();
    // 10:00 on a spring morning, so that a few hours of play stay on one calendar day.
    WallClock::pin(localTime(2027, 3, 10, 10));
    WallClock::follow(&clock_);
    prefs().setString("FirstInstallationDate", WallClock::shortDate(WallClock::now()));
    prefs().setInt("PlayGuide", 1);
    prefs().setInt("HintGuide1_0", 1);
    prefs().setInt("KeyGuide1_0", -1);
    prefs().setInt("MulHintLevel1_0", -1);
    prefs().setInt("rted", 1);
    prefs().setInt("TotalCoin", 0);
  }
  void TearDown() override {
    ControllerTest::TearDown();
    sdk_.reset();
  }

  // The ad service with the house-ad simulator on a persistent view; rewarded videos fill after
  // 0.2 s unless told otherwise.
  void ads(const std::string& script = "mediation 0\nreward fill 0.2\n") {
    sdk_ = std::make_unique<SwallowingSdk>(AdScript::parse(script));
    View& v = engine_.root().createChild("AD");
    v.setPersistent(true);
    AD::ad.attach(v, sdk_.get());
    AD::ad.init();
    go(1);
  }
  void tick() {
    frame();
    if (sdk_) sdk_->pump(engine_.time());
  }
  void go(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5); i < n; ++i) tick();
  }
  // Long waits in half-second frames (timers still fire on their frame).
  void fastForward(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / 0.5 + 0.5); i < n; ++i) {
      clock_.step(0.5);
      engine_.frame();
      if (sdk_) sdk_->pump(engine_.time());
    }
  }
  // The video on screen plays to its end (earned) or is closed early.
  void endVideo(bool earned) {
    ASSERT_EQ(sdk_->showing(), ShowingAd::Rewarded);
    sdk_->endShowing(earned);
    go(0.2);
  }

  // Plays level `level` on the open screen (opening it when none is) and leaves its panel with
  // the back key: the next level starts and the day's offers may open.
  void completeLevel(int level) {
    if (!GameScene::single.get()) {
      ShareClass::level = level;
      open();
      go(0.5);
    }
    for (const std::string& w : kWords[static_cast<std::size_t>(level)]) release(w);
    go(2.0);
    finishparent* panel = finishparent::Instance.get();
    ASSERT_NE(panel, nullptr) << "level " << level;
    for (int i = 0; i < 1000 && !panel->nextflag; ++i) tick();
    ASSERT_TRUE(panel->nextflag);
    input_.backPressed();
    tick();
    go(0.6);
  }

  template <class T>
  T* panel() {
    for (tanchuang* p : tanchuang::nowList())
      if (auto* t = dynamic_cast<T*>(p)) return t;
    return nullptr;
  }
  int coins() { return prefs().getInt("TotalCoin"); }
  void tap(Button* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->view().activeInHierarchy());
    b->click();
    tick();
  }
  std::string text(Text* t) { return t ? t->text() : "<none>"; }

  std::unique_ptr<SwallowingSdk> sdk_;
};

TEST_F(OffersTest, TheSignInIsDueByWholeCalendarDaysAndABadDateIsMissing) {
  const long today = WallClock::dayNumber(WallClock::now());
  struct Case {
    const char* saved;  // nullptr: no key
    int dailytype;
  };
  const std::string yesterday = WallClock::shortDate(WallClock::now() - std::chrono::hours(24));
  const std::string twoDays = WallClock::shortDate(WallClock::now() - std::chrono::hours(48));
  const std::string todayText = WallClock::shortDate(WallClock::now());
  const std::string tomorrow = WallClock::shortDate(WallClock::now() + std::chrono::hours(24));
  const Case cases[] = {
      {nullptr, 1},        {todayText.c_str(), 0}, {yesterday.c_str(), 1}, {twoDays.c_str(), 2},
      {tomorrow.c_str(), 0},  // the clock set back: not due until the date comes again
      {"", 1},             {"13/01/2027", 1},      {"02/30/2027", 1},      {"3/10/2027 10:00", 1},
      {"garbage", 1},      {"2027-03-10", 1},      {"99999999999/1/1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved ? c.saved : "<absent>");
    if (c.saved) {
      prefs().setString(Daily::kDateKey, c.saved);
    } else {
      prefs().deleteKey(Daily::kDateKey);
    }
    Daily::dailytype = -1;
    Daily::isdadly();
    EXPECT_EQ(Daily::dailytype, c.dailytype);
    EXPECT_EQ(Daily::name, c.dailytype != 0 ? "box7" : "");
    Daily::name.clear();
  }
  EXPECT_EQ(WallClock::parseShortDate(todayText), today);
  EXPECT_EQ(WallClock::parseShortDate("3/9/2027"), today - 1) << "one-digit month and day read too";
}

TEST_F(OffersTest, AFirstStartSignsInAfterTheFourthLevelForThirtyCoinsOncePerDay) {
  content(kLevels);
  Daily::isdadly();
  ASSERT_EQ(Daily::dailytype, 1) << "a first start has no sign-in date";
  // Installed today: the panel waits until more than 3 levels are finished.
  for (int level = 0; level < 3; ++level) {
    completeLevel(level);
    EXPECT_EQ(panel<box7day>(), nullptr) << "after level " << level + 1;
  }
  completeLevel(3);
  box7day* box = panel<box7day>();
  ASSERT_NE(box, nullptr) << "four levels finished";
  EXPECT_EQ(Daily::dailytype, 0);
  EXPECT_FALSE(prefs().hasKey("SignInDate")) << "the date is saved with the payment, not before";
  go(0.5);
  EXPECT_EQ(box->num, 0);
  EXPECT_EQ(text(box->signtext), "Open");
  EXPECT_FALSE(box->closable()) << "no way out before the gift is opened";
  EXPECT_EQ(text(box->cell(0)->find("day")->getComponent<Text>()), "Day 1");
  EXPECT_EQ(text(box->cell(2)->find("day")->getComponent<Text>()), "Day3");
  EXPECT_EQ(text(box->cell(6)->find("coin")->getComponent<Text>()), "120");

  // Day taps are ignored before signing; the back key too.
  box->daybtn(2);
  input_.backPressed();
  tick();
  EXPECT_EQ(box->now, 0);
  EXPECT_EQ(panel<box7day>(), box);

  const int before = coins();
  tap(box->signbtn);
  EXPECT_EQ(coins(), before + 30) << "saved at once";
  EXPECT_EQ(prefs().getString("SignInDate"), WallClock::shortDate(WallClock::now()));
  EXPECT_EQ(box->signtype, 1);
  go(2.7);
  EXPECT_FALSE(box->closable());
  go(0.2);
  ASSERT_TRUE(box->closable()) << "no video: the close button 2.8 s after signing";
  EXPECT_FALSE(box->DoubleRewardVideoBtn->view().activeSelf());
  go(0.4);
  EXPECT_EQ(box->now, 1) << "the selection moved to tomorrow";
  EXPECT_EQ(text(box->signtext), "TOMORROW");
  EXPECT_TRUE(box->signbtn->view().activeSelf());
  EXPECT_FALSE(box->signbtn->isInteractable());
  EXPECT_EQ(text(box->Daytext), "Tomorrow");
  // The panel alone words its sign button: the texts being read again leave tomorrow's word.
  ShareEvent::changeEvent.fire();
  go(0.1);
  EXPECT_EQ(text(box->signtext), "TOMORROW");

  // Day 3: its amount, no sign button, the hint of a future day.
  box->daybtn(2);
  go(0.4);
  EXPECT_EQ(text(box->coinstext), "+ 50");
  EXPECT_FALSE(box->signbtn->view().activeSelf());
  EXPECT_TRUE(box->giftTishi->view().activeSelf());
  EXPECT_EQ(text(box->giftTishi), "Come back on day 3 to open this gift!");
  // Day 1 again: signed.
  box->daybtn(0);
  go(0.4);
  EXPECT_EQ(text(box->giftTishi), "You have opened this gift. See you tomorrow!");
  EXPECT_EQ(coins(), before + 30) << "looking at days pays nothing";

  input_.backPressed();
  tick();
  go(0.6);
  EXPECT_EQ(panel<box7day>(), nullptr);
  EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf());

  // The same day: neither the next level nor a new start offers it again.
  completeLevel(4);
  EXPECT_EQ(panel<box7day>(), nullptr);
  Daily::isdadly();
  EXPECT_EQ(Daily::dailytype, 0);

  // Two days later (a new start): due for 2 days, and again it offers day 1 for 30 coins.
  WallClock::advance(2 * kDay);
  Daily::isdadly();
  EXPECT_EQ(Daily::dailytype, 2);
  completeLevel(5);
  box = panel<box7day>();
  ASSERT_NE(box, nullptr);
  go(0.5);
  const int again = coins();
  tap(box->signbtn);
  EXPECT_EQ(coins(), again + 30);
  EXPECT_EQ(text(box->cell(0)->find("coin")->getComponent<Text>()), "30");
}

TEST_F(OffersTest, AnInstallADayOldSignsInAtTheFirstCompletedLevel) {
  content(kLevels);
  prefs().setString("FirstInstallationDate", WallClock::shortDate(WallClock::now() - std::chrono::hours(24)));
  Daily::isdadly();
  completeLevel(0);
  EXPECT_NE(panel<box7day>(), nullptr);
}

TEST_F(OffersTest, TheVideoDoublesTheSignInToSixtyAndLeavingNeedsNoVideo) {
  content(kLevels);
  ads();
  prefs().setInt(ShareClass::FINISHNUM(), 4);
  Daily::isdadly();
  completeLevel(4);
  box7day* box = panel<box7day>();
  ASSERT_NE(box, nullptr);
  go(0.5);
  const int before = coins();
  tap(box->signbtn);
  go(0.9);
  ASSERT_TRUE(box->DoubleRewardVideoBtn->view().activeSelf()) << "a video is loaded: doubling is offered";
  EXPECT_FALSE(box->closable());
  go(2.0);
  EXPECT_TRUE(box->closable()) << "the player may leave without watching, 2.8 s after signing";
  EXPECT_TRUE(box->DoubleRewardVideoBtn->view().activeSelf()) << "the offer stays";
  tap(box->DoubleRewardVideoBtn);
  go(0.3);
  endVideo(true);
  EXPECT_EQ(coins(), before + 60);
  EXPECT_EQ(box->now, 0);
  go(2.2);
  EXPECT_EQ(box->now, 1) << "2.2 s after the second grant the selection moves to day 2";
  EXPECT_EQ(AD::ad.rewardsPaid, 1);
  EXPECT_EQ(prefs().getInt("IncentiveNum1_0"), 0) << "the doubling is not a free-coin video";
}

TEST_F(OffersTest, AVideoThatNeverAnswersStillLeavesAWayOutOfTheSignIn) {
  // Each case signs, taps the doubling video 0.9 s later and then sees what the video does.
  content(kLevels);
  struct Case {
    const char* name;
    std::function<void(OffersTest&)> beforeTap, afterTap;
    double closableBy;  // seconds after the tap
  };
  auto nothing = [](OffersTest&) {};
  const Case cases[] = {
      {"closed early: no second grant", nothing,
       [](OffersTest& t) {
         t.go(0.3);
         t.endVideo(false);
       },
       0},
      {"the SDK swallows the request: the ad service's no-video answer",
       [](OffersTest& t) { t.sdk_->swallow = true; }, nothing, AD::kNoVideoTimeout},
      {"neither the reward nor the closing reaches the panel", [](OffersTest& t) { t.sdk_->swallow = true; },
       [](OffersTest&) { ShareEvent::reset(); }, box7day::kNoAnswerSeconds},
      {"the video went away before the tap", [](OffersTest&) { AD::ad.hascash = false; }, nothing, 0},
  };
  int level = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads();
    prefs().deleteKey("SignInDate");
    prefs().setInt(ShareClass::FINISHNUM(), 4);
    Daily::isdadly();
    completeLevel(level++);
    box7day* box = panel<box7day>();
    ASSERT_NE(box, nullptr);
    go(0.5);
    const int before = coins();
    tap(box->signbtn);
    go(0.9);
    ASSERT_TRUE(box->DoubleRewardVideoBtn->view().activeSelf());
    c.beforeTap(*this);
    tap(box->DoubleRewardVideoBtn);
    c.afterTap(*this);
    // The close button shows 2.8 s after signing whatever the video does, and at the latest
    // when the ad service answers or the panel's own guard runs out.
    go(std::max(c.closableBy, box7day::kCloseSeconds) + 0.1);
    if (c.closableBy > 0) {
      EXPECT_EQ(AD::ad.pauseType, 0) << "the ad service answered";
    }
    EXPECT_TRUE(box->closable());
    EXPECT_EQ(coins(), before + 30) << "only the signed day";
    box->guan();
    go(0.6);
    EXPECT_EQ(panel<box7day>(), nullptr);
    // The next case starts on a fresh ad service.
    sdk_->swallow = false;
    engine_.root().find("AD")->destroy();
    tick();
    AD::reset();
    sdk_.reset();
    GameScene::single.get()->view().destroy();
    tick();
    ShareEvent::MaskPanelset(false);
  }
}

TEST_F(OffersTest, TheStartingGiftPaysOnceAndTheReturnGiftComesOnItsDate) {
  content(kLevels);
  prefs().deleteKey("GiftDay1_0");
  Daily::isdadly();
  // The first completed level brings the starting gift (no home screen opens it at start).
  completeLevel(0);
  giftPanl* gift = panel<giftPanl>();
  ASSERT_NE(gift, nullptr);
  EXPECT_TRUE(giftPanl::startcoin);
  const long today = WallClock::dayNumber(WallClock::now());
  EXPECT_FALSE(prefs().hasKey("GiftDay1_0")) << "nothing moves before it is paid: closed now, it comes again";
  go(0.5);
  EXPECT_EQ(text(gift->content), "Welcome! Here is a little gift to light your way.");
  tap(gift->getBtn);
  EXPECT_EQ(coins(), NewCelue::single.GetInitCoins());
  EXPECT_EQ(WallClock::parseShortDate(prefs().getString("GiftDay1_0")), today + 7);
  EXPECT_EQ(text(gift->jibiText), "x " + std::to_string(NewCelue::single.GetInitCoins()));
  go(2.6);
  EXPECT_EQ(panel<giftPanl>(), nullptr) << "it closes by itself 2 s after the box opens";
  EXPECT_FALSE(ShareClass::MaskPanel()->activeSelf());
  const int start = coins();

  // Not again before its date: the next six days bring no gift.
  for (int day = 1; day <= 6; ++day) {
    WallClock::advance(kDay);
    EXPECT_FALSE(giftPanl::giftday()) << "day " << day;
  }
  EXPECT_EQ(coins(), start);
  // On the seventh day the return gift: 200 coins; no sign-in offer with it.
  WallClock::advance(kDay);
  Daily::isdadly();
  ASSERT_GT(Daily::dailytype, 0);
  ASSERT_TRUE(giftPanl::giftday());
  EXPECT_FALSE(giftPanl::startcoin);
  EXPECT_EQ(Daily::dailytype, 0);
  EXPECT_EQ(WallClock::parseShortDate(prefs().getString("GiftDay1_0")), today + 7);
  gift = panel<giftPanl>();
  ASSERT_NE(gift, nullptr);
  go(0.5);
  EXPECT_EQ(text(gift->content), "Welcome back! We kept a gift for you.");
  // Closed without taking it: paid all the same.
  input_.backPressed();
  tick();
  EXPECT_EQ(coins(), start + 200);
  EXPECT_EQ(WallClock::parseShortDate(prefs().getString("GiftDay1_0")), today + 14) << "moved as it paid";
  go(0.6);
  EXPECT_EQ(panel<giftPanl>(), nullptr);
  EXPECT_FALSE(giftPanl::giftday());
  EXPECT_EQ(coins(), start + 200);
}

TEST_F(OffersTest, AGiftDateThatIsNoDateCountsAsAbsent) {
  content(kLevels);
  open();
  for (const char* bad : {"", "soon", "13/13/2027", "03/10/2027 10:00"}) {
    SCOPED_TRACE(bad);
    prefs().setString("GiftDay1_0", bad);
    ASSERT_TRUE(giftPanl::giftday());
    EXPECT_TRUE(giftPanl::startcoin) << "absent: the first launch's path";
    panel<giftPanl>()->guan();
    go(0.6);
    EXPECT_EQ(WallClock::parseShortDate(prefs().getString("GiftDay1_0")),
              WallClock::dayNumber(WallClock::now()) + 7);
  }
}

TEST_F(OffersTest, TheFreeCoinVideoPaysThenRestsWithACountdownUntilItsLimit) {
  content(kLevels);
  chelue::freecoin = 20;
  chelue::freetime = 60;
  chelue::freenumb = 2;
  ShareClass::level = 0;
  open();
  View* button = screenView("freevideo/button");
  ASSERT_NE(button, nullptr);
  go(2.5);
  EXPECT_FALSE(button->activeSelf()) << "no video loaded: hidden";
  ads();
  go(2.1);
  ASSERT_TRUE(button->activeSelf()) << "the check every 2 s finds the video";
  auto* offer = screenView("freevideo")->getComponent<Adbtn>();
  Text* label = screenView("freevideo/button/time")->getComponent<Text>();
  EXPECT_TRUE(offer->adzt());
  EXPECT_EQ(label->text(), "    +20");
  // Its look: pressed while held, resting again when let go.
  Diamondbtn* look = offer->dia;
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->state(), 0);
  look->Down();
  EXPECT_EQ(look->state(), 1);
  look->Up();
  EXPECT_EQ(look->state(), 0);

  offer->jili();
  tick();
  EXPECT_EQ(ShareClass::jiliADStartType, 5);
  EXPECT_EQ(look->state(), 2) << "greyed while the video is asked for";
  look->Down();
  EXPECT_EQ(look->state(), 2) << "a greyed button shows no press";
  EXPECT_FALSE(button->activeSelf()) << "a video was requested: the button looks again";
  go(0.3);
  const int before = coins();
  endVideo(true);
  EXPECT_EQ(prefs().getInt("IncentiveNum1_0"), 1);
  EXPECT_EQ(coins(), before + 20) << "saved with the video's count, before its panel shows them";
  jilijiangli* reward = panel<jilijiangli>();
  ASSERT_NE(reward, nullptr) << "the paid video opens the reward panel";
  scjinbi* counter = scjinbi::single.get();
  ASSERT_NE(counter, nullptr);
  go(0.5);
  EXPECT_EQ(counter->coin, before) << "the counter shows the coins when they are claimed";
  EXPECT_EQ(text(reward->cointext), "20");
  EXPECT_TRUE(reward->conten1->view().activeSelf());
  EXPECT_EQ(text(reward->conten1), "More free coins in 1 hour.");
  tap(reward->btn);
  EXPECT_EQ(coins(), before + 20) << "claiming saves nothing more";
  go(2.0);
  EXPECT_EQ(panel<jilijiangli>(), nullptr);
  EXPECT_EQ(counter->coin, before + 20);
  EXPECT_EQ(coins(), before + 20);

  // The rest: from 59:59 (3599 s left) down to 00:01, one step a second, then the reward label.
  go(0.5);
  prefs().setString("Freetime", WallClock::dateTime(WallClock::now() + std::chrono::hours(9)));
  offer->jianc();
  EXPECT_FALSE(button->activeSelf());
  prefs().setString("Freetime", WallClock::dateTime(WallClock::now() + std::chrono::hours(1)));
  offer->jianc();
  ASSERT_TRUE(button->activeSelf());
  EXPECT_FALSE(offer->adzt());
  EXPECT_EQ(label->text(), "59:59");
  go(1.0);
  EXPECT_EQ(label->text(), "59:58");
  // A tap while it rests opens the info panel with the countdown.
  offer->jili();
  tick();
  VideoWatch* info = panel<VideoWatch>();
  ASSERT_NE(info, nullptr);
  go(0.5);
  EXPECT_FALSE(info->jilibtn->isInteractable());
  EXPECT_EQ(text(info->content).rfind("The next free video is ready in 59:5", 0), 0u) << text(info->content);
  info->guan();
  go(0.6);
  int seconds = 2;
  while (label->text() != "00:01" && seconds < 4000) {
    fastForward(1.0);
    ++seconds;
  }
  EXPECT_EQ(label->text(), "00:01");
  EXPECT_NEAR(seconds, 3599, 2);
  EXPECT_FALSE(offer->adzt());
  fastForward(1.0);
  EXPECT_TRUE(offer->adzt());
  EXPECT_EQ(label->text(), "    +20");

  // The second and last video: after it the button stays hidden though a video is loaded.
  offer->jili();
  go(0.3);
  endVideo(true);
  panel<jilijiangli>()->getjilicoin();
  go(2.0);
  EXPECT_EQ(prefs().getInt("IncentiveNum1_0"), 2);
  fastForward(3600 + 5);
  EXPECT_TRUE(AD::ad.Hascash(true)) << "a video is loaded";
  EXPECT_FALSE(button->activeSelf()) << "the limit is reached";
  EXPECT_FALSE(Adbtn::AboutJili());
}

TEST_F(OffersTest, ARestEndFarAheadHidesTheButtonAndBeyondFourHoursStartsANormalRest) {
  content(kLevels);
  ads();
  chelue::freetime = 45;
  const auto now = WallClock::now();
  struct Case {
    const char* name;
    std::string freetime;
    bool offered;
    int jilitime;
    bool rewritten;
  };
  const Case cases[] = {
      {"none", "", true, 0, false},
      {"not a time", "tomorrow at noon", true, 0, false},
      {"impossible", "2027-02-30 10:00:00", true, 0, false},
      {"over", WallClock::dateTime(now - std::chrono::minutes(5)), true, 0, false},
      {"resting", WallClock::dateTime(now + std::chrono::minutes(30)), true, 1800, false},
      {"clock set back 2 h", WallClock::dateTime(now + std::chrono::hours(2)), false, 7200, false},
      {"clock set back 5 h", WallClock::dateTime(now + std::chrono::hours(5)), false, 18000, true},
      {"year 9999", "9999-12-31 23:59:59", false, 2000000000, true},
      {"year 2150", "2150-01-01 00:00:00", false, 2000000000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs().setString("Freetime", c.freetime);
    EXPECT_EQ(Adbtn::AboutJili(), c.offered);
    EXPECT_NEAR(Adbtn::jilitime, c.jilitime, 2);
    if (c.rewritten) {
      EXPECT_EQ(prefs().getString("Freetime"), WallClock::dateTime(WallClock::now() + std::chrono::minutes(45)));
      EXPECT_TRUE(Adbtn::AboutJili()) << "a normal rest now";
      EXPECT_NEAR(Adbtn::jilitime, 45 * 60, 2);
    } else {
      EXPECT_EQ(prefs().getString("Freetime"), c.freetime);
    }
  }
}

TEST_F(OffersTest, TheCoinBarOpensTheFreeCoinPanelAndItsVideoPays) {
  FlurryManager::analyticsReady = true;
  content(kLevels);
  ShareClass::level = 0;
  open();
  ads();
  Button* plus = screenView("coins/plus")->getComponent<Button>();
  tap(plus);
  VideoWatch* info = panel<VideoWatch>();
  ASSERT_NE(info, nullptr);
  go(0.5);
  EXPECT_EQ(text(info->content), "Watch a short video to get 20 free coins.");
  EXPECT_EQ(text(info->Freet), "Get It");
  tap(info->jilibtn);
  EXPECT_EQ(panel<VideoWatch>(), nullptr) << "the panel goes as the video starts";
  EXPECT_EQ(ShareClass::jiliADStartType, 0);
  go(0.3);
  const int before = coins();
  endVideo(true);
  EXPECT_EQ(coins(), before + 20) << "saved when the video paid";
  jilijiangli* reward = panel<jilijiangli>();
  ASSERT_NE(reward, nullptr);
  go(0.8);
  // Claim and watch another: the coins shown now, the next video at once. The button says what
  // that video pays.
  ASSERT_TRUE(reward->claimAndWatch->isInteractable());
  EXPECT_EQ(text(reward->claimAndWatch->view().find("pays")->getComponent<Text>()),
            "+20 for the video");
  tap(reward->claimAndWatch);
  EXPECT_EQ(coins(), before + 20);
  ASSERT_NE(scjinbi::single.get(), nullptr);
  EXPECT_EQ(scjinbi::single.get()->coin, before + 20);
  EXPECT_EQ(panel<jilijiangli>(), nullptr);
  go(0.3);
  endVideo(true);
  reward = panel<jilijiangli>();
  ASSERT_NE(reward, nullptr);
  go(0.5);
  EXPECT_EQ(coins(), before + 40) << "the second video's coins saved as it paid";
  // Leaving without claiming: the counter shows them, nothing more is saved.
  input_.backPressed();
  tick();
  EXPECT_EQ(coins(), before + 40);
  EXPECT_EQ(scjinbi::single.get()->coin, before + 40);
  go(0.6);
  EXPECT_EQ(panel<jilijiangli>(), nullptr);
  EXPECT_EQ(prefs().getInt("IncentiveNum1_0"), 2);
  // The panel's watch button reported the click of the free-coin video.
  const auto events = sentLines("zTest_V1.2_TestVideo");
  EXPECT_NE(std::find(events.begin(), events.end(), "zTest_V1.2_TestVideo Others=Other_Click"), events.end());
}

TEST_F(OffersTest, TheRatingRequestComesAtItsLevelsAndNeverAfterRating) {
  content(kLevels);
  prefs().deleteKey("rted");
  ASSERT_TRUE(NewCelue::single.config);
  NewCelue::single.Rtype = 0;
  auto& types = NewCelue::single.config->Strategies.Review.TypeArr;
  ASSERT_FALSE(types.empty());
  types[0].Level = "2,3,5,6";
  types[0].Type = "1,0,2,2";
  RecordingDeviceServices device;
  platform().device = &device;
  // Level 2 (index 1): a request of kind 1, which pays nothing.
  completeLevel(0);
  rate* request = panel<rate>();
  ASSERT_NE(request, nullptr) << "asked as level 2 starts";
  EXPECT_EQ(prefs().getInt(ShareClass::RateLevel.str()), 1);
  go(0.5);
  EXPECT_FALSE(rate::willrate) << "the panel has started";
  EXPECT_EQ(text(request->contenttext), NewCelue::single.getRcontent(0));
  const int before = coins();
  tap(request->closeButton);
  go(0.6);
  EXPECT_EQ(panel<rate>(), nullptr);
  // Level 3: kind 0 asks nothing.
  completeLevel(1);
  EXPECT_EQ(panel<rate>(), nullptr);
  completeLevel(2);
  EXPECT_EQ(panel<rate>(), nullptr);
  // Level 5: kind 2, but no browser opens the page: no coins, not rated, asked again.
  device.opensPages = false;
  completeLevel(3);
  request = panel<rate>();
  ASSERT_NE(request, nullptr);
  go(0.5);
  tap(request->rateButton);
  EXPECT_FALSE(prefs().hasKey("rted"));
  EXPECT_EQ(coins(), before);
  go(0.6);
  EXPECT_EQ(panel<rate>(), nullptr);
  // Level 6: the page opens; rating pays 200 coins and marks the game rated.
  device.opensPages = true;
  completeLevel(4);
  request = panel<rate>();
  ASSERT_NE(request, nullptr);
  go(0.5);
  tap(request->rateButton);
  EXPECT_EQ(prefs().getInt("rted"), 1);
  EXPECT_EQ(coins(), before + 200);
  EXPECT_EQ(device.openedUrls, (std::vector<std::string>{LANTERN_GAME_PAGE_URL, LANTERN_GAME_PAGE_URL}));
  go(0.6);
  // Never again once rated, even at a listed level.
  types[0].Level = "7,8";
  types[0].Type = "2,2";
  completeLevel(5);
  completeLevel(6);
  EXPECT_EQ(panel<rate>(), nullptr);
  EXPECT_EQ(coins(), before + 200);
  platform().device = nullptr;
}

}  // namespace
}  // namespace lantern::testing
