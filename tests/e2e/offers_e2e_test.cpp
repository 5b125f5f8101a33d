// Eight days of play on one data folder, a start of the game each morning through the home
// screen, with the desktop ad simulator filling rewarded videos: the starting gift on the first
// day, the sign-in every day (after the fourth level on the install day, after the first level
// later; its video taken every other day), one free-coin video a day, and the return gift on the
// seventh day after the first, when no sign-in is offered. Every coin that these offers pay is
// found in "TotalCoin" exactly when and as much as they pay, and everything else that changed the
// balance in between were level rewards (never a loss).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kDays = 8;

struct Offer {
  std::string kind;
  int before = -1;
  int after = -1;
};

// "KEY=VALUE" lines (the value's last word), in order; offers are the markers "offer.KIND"
// between two "TotalCoin" lines.
struct Output {
  std::vector<Offer> offers;
  std::vector<int> balances;
  std::map<std::string, std::string> strategy;
};

Output readOutput(const std::string& out) {
  Output r;
  std::istringstream in(out);
  std::string line;
  std::string pending;
  int last = -1;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    if (const std::size_t sp = value.rfind(' '); sp != std::string::npos) value = value.substr(sp + 1);
    if (key == "TotalCoin") {
      const int coins = value == "<absent>" ? 0 : std::stoi(value);
      if (!pending.empty()) {
        r.offers.push_back({pending, last, coins});
        pending.clear();
      }
      r.balances.push_back(coins);
      last = coins;
    } else if (key.rfind("offer.", 0) == 0) {
      pending = key.substr(6);
    } else {
      r.strategy[key] = value;
    }
  }
  return r;
}

// Solves the level on screen and leaves its panel with the back key (Next).
std::string playLevel() { return "solve\nwait 13\nback\nwait 1.5\n"; }

std::string offer(const std::string& kind, const std::string& steps) {
  return "pref TotalCoin\npref offer." + kind + "\n" + steps + "pref TotalCoin\n";
}

std::string dayScript(int day) {
  std::string s = "clock at 2027-03-0" + std::to_string(1 + day) + " 09:00:00\n";
  if (day == 0) {
    // A new player who has seen the guides and has rated (the rating has its own tests).
    s += "setpref KeyGuide1_0 int -1\nsetpref PlayGuide int 1\nsetpref HintGuide1_0 int 1\n"
         "setpref MulHintLevel1_0 int -1\nsetpref rted int 1\n";
    // Reminders off: with them on, every day's leaving moves the come-back gift a week ahead, so a
    // player who comes daily never gets it; this run counts the gifts of a fixed calendar.
    s += "setpref NoticeState int 0\n";
  }
  s += "wait screen Start_0 10\nwait 1.5\n";
  s += "strategy\npref TotalCoin\n";
  if (day == 0 || day == 7) {
    s += "expect view MaskPanel/Theme_GiftPanl active\n";
    s += offer(day == 0 ? "startgift" : "returngift", "tap MaskPanel/Theme_GiftPanl/get\nwait 3\n");
  } else {
    s += "expect view MaskPanel inactive\n";
  }
  s += "expect view MaskPanel inactive\n";
  s += "tap main/playbtn\nwait screen Game_0 3\nwait 1\n";
  const int levels = day == 0 ? 4 : 2;
  for (int i = 0; i < levels; ++i) {
    s += playLevel();
    const bool signInNow = day != 7 && i == (day == 0 ? 3 : 0);
    if (signInNow) {
      s += "expect view MaskPanel/Theme_box7 active\n";
      s += offer("signin", "tap MaskPanel/Theme_box7/sign\nwait 1.5\n");
      if (day % 2 == 0) {
        s += "expect view MaskPanel/Theme_box7/video active\n";
        s += offer("double", "tap MaskPanel/Theme_box7/video\nwait 1\nad finish\nwait 2.5\n");
      } else {
        s += "wait 1.5\n";
      }
      s += "tap MaskPanel/Theme_box7/guan\nwait 1\n";
    }
    s += "expect view MaskPanel inactive\n";
  }
  // The day's free-coin video from the button on the level screen.
  s += "wait 2.5\nexpect view freevideo/button active\n";
  s += offer("video",
             "tap freevideo/button\nwait 1\nad finish\nwait 1.5\n"
             "expect view MaskPanel/Theme_jianglipanl active\n"
             "tap MaskPanel/Theme_jianglipanl/claim\nwait 2.5\n");
  s += "expect view MaskPanel inactive\n";
  s += "pref IncentiveNum1_0\npref SignInDate\npref GiftDay1_0\npref TotalCoin\n";
  return s;
}

TEST(OffersE2e, EightDaysOfPlayEveryOfferedCoinIsInTheBalance) {
  const fs::path work = fs::temp_directory_path() / ("offers_e2e_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  const fs::path fills = work / "fills.txt";
  // Rewarded videos fill half a second after each show; no interstitial ever fills.
  std::ofstream(fills) << "mediation 0\nreward fill 0.5\n";

  int offered = 0;        // what the offers should have paid, by the rules
  int paidByOffers = 0;   // what the balance rose by across the offers
  int betweenOffers = 0;  // what it rose by otherwise (level rewards)
  int lastBalance = 0;
  for (int day = 0; day < kDays; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    const GameRunResult r = runGameScript(work, "day" + std::to_string(day), dayScript(day),
                                          {"--start", "Splash", "--ads", "test", "--ads-script", fills.string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const Output o = readOutput(r.out);
    const int freecoin = std::stoi(o.strategy.at("chelue.freecoin"));
    const int initCoins = std::stoi(o.strategy.at("Init_Coins"));
    std::map<std::string, int> expected = {{"startgift", initCoins}, {"returngift", 200}, {"signin", 30},
                                           {"double", 30},           {"video", freecoin}};
    std::vector<std::string> kinds;
    for (const Offer& f : o.offers) {
      SCOPED_TRACE(f.kind);
      kinds.push_back(f.kind);
      EXPECT_EQ(f.after - f.before, expected.at(f.kind));
      offered += expected.at(f.kind);
      paidByOffers += f.after - f.before;
    }
    std::vector<std::string> want;
    if (day == 0) want.push_back("startgift");
    if (day == 7) want.push_back("returngift");
    if (day != 7) want.push_back("signin");
    if (day != 7 && day % 2 == 0) want.push_back("double");
    want.push_back("video");
    EXPECT_EQ(kinds, want);
    // The balance from one morning to the next, and within the day, never drops; what the offers
    // did not pay, levels did.
    ASSERT_FALSE(o.balances.empty());
    EXPECT_EQ(o.balances.front(), lastBalance) << "the morning's balance is last night's";
    for (std::size_t i = 1; i < o.balances.size(); ++i) EXPECT_GE(o.balances[i], o.balances[i - 1]);
    lastBalance = o.balances.back();
    EXPECT_NE(r.out.find("IncentiveNum1_0=" + std::to_string(day + 1) + "\n"), std::string::npos)
        << r.out;
  }
  betweenOffers = lastBalance - paidByOffers;
  EXPECT_EQ(paidByOffers, offered);
  EXPECT_GE(betweenOffers, 0);
  // Install day: 200 + 30 + 30 + video; six more sign-ins (three doubled); 200 on day 7; 8 videos.
  std::printf("offers e2e: offers paid %d coins over %d days (level rewards %d); balance %d\n", paidByOffers, kDays,
              betweenOffers, lastBalance);
  fs::remove_all(work);
}

TEST(OffersE2e, AGameClosedWithTheStartingGiftOpenOffersItAgain) {
  const fs::path work = fs::temp_directory_path() / ("offers_gift_e2e_" + std::to_string(::getpid()));
  fs::remove_all(work);
  const std::string arrive = "wait screen Start_0 10\nwait 1.5\nexpect view MaskPanel/Theme_GiftPanl active\n";
  const GameRunResult first = runGameScript(work, "first", arrive + "expect pref TotalCoin == 0\n", {"--start", "Splash"});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const GameRunResult second =
      runGameScript(work, "second",
                    arrive + "tap MaskPanel/Theme_GiftPanl/get\nwait 3\nexpect pref TotalCoin == 200\n"
                             "expect pref GiftDay1_0 present\n",
                    {"--start", "Splash"});
  EXPECT_EQ(second.exitCode, 0) << second.out << second.err;
  fs::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
